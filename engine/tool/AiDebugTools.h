#pragma once
// The two AI debugging tools as the class registry makes them, and the module
// that lists them. Each class counts its live objects.
#include <cstdint>

#include "engine/core/ClassManager.h"
#include "engine/core/ModuleBase.h"
#include "engine/core/RefCounted.h"
#include "engine/tool/ITool.h"

namespace orka::tes2::tool {

constexpr ClassId CLSID_ToolDebugPathfinding = 0xbc8179fc;
constexpr ClassId CLSID_ToolDebugSensing = 0x07c1c300;

template <class Derived>
class CountedTool : public RefCounted<ITool> {
 public:
  IBase* queryInterface(InterfaceId iid) override {
    return iid == IID_IBase || iid == IID_ITool ? static_cast<ITool*>(this) : nullptr;
  }
  static int32_t liveCount() { return s_live; }

 protected:
  CountedTool() { ++s_live; }
  ~CountedTool() override { --s_live; }

 private:
  static inline int32_t s_live = 0;
};

class ToolDebugPathfinding final : public CountedTool<ToolDebugPathfinding> {};
class ToolDebugSensing final : public CountedTool<ToolDebugSensing> {};

IBase* createToolDebugPathfinding(InterfaceId iid, IBase* outer);
IBase* createToolDebugSensing(InterfaceId iid, IBase* outer);

class AiToolsModule final : public RefCountedModule {
 public:
  void getClassList(std::vector<ClassEntry>& list) override;
};

IModule* createAiToolsModule();

}  // namespace orka::tes2::tool
