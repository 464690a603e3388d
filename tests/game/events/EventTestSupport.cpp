#include "EventTestSupport.h"

#include <cstdio>

#include "engine/core/ClassManager.h"
#include "engine/core/CoreModule.h"
#include "engine/core/Debug.h"
#include "engine/core/IMemoryPool.h"
#include "game/events/GameEventTypes.h"

namespace orka::ks::test {
namespace {

std::vector<std::string> g_errors;

void collectError(int, const std::string&, const std::string&, int, const std::string&, const std::string& message,
                  const std::string&) {
  g_errors.push_back(message);
}

// The core module stays registered for the whole run: the event pool it made lives as long.
void registerPoolClasses() {
  static bool done = [] {
    tes2::g_classManager->registerModule(tes2::createCoreModule());
    tes2::g_classManager->setDefaultClass(tes2::IID_IMemoryPool, tes2::CLSID_StandardMemoryPool);
    return true;
  }();
  (void)done;
}

}  // namespace

void EventTest::SetUp() {
  registerPoolClasses();
  if (!tes2::net::gameEventPool()) registerAllTypes();
  g_errors.clear();
  tes2::setDebugHandler(tes2::DTError, &collectError);
}

void EventTest::TearDown() { tes2::setDebugHandler(tes2::DTError, nullptr); }

std::vector<std::string> EventTest::errorLog() const { return g_errors; }
void EventTest::clearLog() { g_errors.clear(); }

std::string hexOf(const tes2::net::BitStream& stream) {
  std::string out;
  char byte[3];
  for (uint32_t i = 0; i < stream.sizeInBytes(); ++i) {
    std::snprintf(byte, sizeof byte, "%02x", stream.data()[i]);
    out += byte;
  }
  return out;
}

void loadInto(tes2::net::BitStream& in, const tes2::net::BitStream& out) {
  std::vector<uint8_t> bytes(out.data(), out.data() + out.sizeInBytes());
  ASSERT_TRUE(in.loadForReading(bytes.data(), uint32_t(bytes.size())));
}

}  // namespace orka::ks::test
