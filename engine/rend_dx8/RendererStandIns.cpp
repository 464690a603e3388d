#include "engine/rend_dx8/RendererStandIns.h"

#include "engine/rend/IRenderer.h"

namespace orka::tes2 {

namespace {

// Draws nothing: items are dropped.
class StandInSorter final : public ITranslucencySorter {
 public:
  int getBucketCount() override { return 1024; }
  void add(TranslucentItem*, float) override {}
  void draw(IRenderView*) override {}
};

}  // namespace

std::unique_ptr<ITranslucencySorter> makeStandInSorter() { return std::make_unique<StandInSorter>(); }

}  // namespace orka::tes2
