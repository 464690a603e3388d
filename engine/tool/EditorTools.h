#pragma once
// The editor's in-game tools as the class registry makes them, each in the
// module of its own name: "orka.tes2.tool." followed by the tool's name, the
// class the tool handler looks a tool up by.
#include "engine/core/ClassManager.h"
#include "engine/core/ModuleBase.h"
#include "engine/core/RefCounted.h"
#include "engine/tool/ITool.h"

namespace orka::tes2::tool {

constexpr ClassId CLSID_ToolObjectEditor = 0x5e0d17fc;
constexpr ClassId CLSID_ToolBenchmark = 0x5e0d17fd;
constexpr ClassId CLSID_ToolObjectAssembler = 0x5e0d17fe;

class EditorTool : public RefCounted<ITool> {
 public:
  IBase* queryInterface(InterfaceId iid) override {
    return iid == IID_IBase || iid == IID_ITool ? static_cast<ITool*>(this) : nullptr;
  }
};

class ToolObjectEditor final : public EditorTool {};
class ToolBenchmark final : public EditorTool {};
class ToolObjectAssembler final : public EditorTool {};

IModule* createBenchmarkModule();
IModule* createObjectAssemblerModule();
IModule* createObjectEditorModule();

}  // namespace orka::tes2::tool
