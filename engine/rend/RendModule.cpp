#include "engine/rend/RendModule.h"

#include "engine/core/ConsoleDictionary.h"
#include "engine/core/ModuleBase.h"
#include "engine/rend/MemoryBlocks.h"
#include "engine/rend/RenderView.h"
#include "engine/rend/SimpleGraphLines.h"

namespace orka::tes2 {

namespace {

class RendModule final : public RefCountedModule {
 public:
  void getClassList(std::vector<ClassEntry>& list) override {
    list.push_back({CLSID_RenderView, "orka.tes2.rend.RenderView.Standard", &createObject<RenderView>});
    list.push_back({CLSID_MemoryVertexBlock, "orka.tes2.rend.VertexBlock.Memory", &createObject<MemoryVertexBlock>});
    list.push_back({CLSID_MemoryIndexBlock, "orka.tes2.rend.IndexBlock.Memory", &createObject<MemoryIndexBlock>});
  }
  // The profiler's graphs draw through the renderer from here on.
  bool init() override {
    setGraphFactory(&makeSimpleGraphLines);
    return true;
  }
  bool shutdown() override {
    setGraphFactory(nullptr);
    return true;
  }
};

class MathModule final : public RefCountedModule {
 public:
  void getClassList(std::vector<ClassEntry>&) override {}
  // Each vector name is registered three times, as the console expects;
  // repeats of a registered name change nothing.
  bool init() override {
    ConsoleDictionary& dictionary = consoleDictionary();
    for (int round = 0; round < 3; ++round) {
      dictionary.addTypeName("Vec2", "vec2");
      dictionary.addTypeName("Vec3", "vec3");
      dictionary.addTypeName("Vec4", "vec4");
    }
    return true;
  }
};

}  // namespace

IModule* createRendModule() { return new RendModule(); }
IModule* createMathModule() { return new MathModule(); }

}  // namespace orka::tes2
