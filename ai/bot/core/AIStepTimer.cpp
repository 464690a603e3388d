#include "ai/bot/core/AIStepTimer.h"

#include "platform/sys/Time.h"

namespace orka::ks::ai {

namespace {
class SystemCounter final : public IHighResCounter {
 public:
  int64_t count() override { return platform::queryCounter(); }
  int64_t frequency() override { return platform::counterFrequency(); }
};
}  // namespace

IHighResCounter& systemCounter() {
  static SystemCounter counter;
  return counter;
}

}  // namespace orka::ks::ai
