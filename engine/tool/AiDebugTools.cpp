#include "engine/tool/AiDebugTools.h"

namespace orka::tes2::tool {

IBase* createToolDebugPathfinding(InterfaceId iid, IBase* outer) { return createObject<ToolDebugPathfinding>(iid, outer); }

IBase* createToolDebugSensing(InterfaceId iid, IBase* outer) { return createObject<ToolDebugSensing>(iid, outer); }

void AiToolsModule::getClassList(std::vector<ClassEntry>& list) {
  list.push_back({CLSID_ToolDebugPathfinding, "orka.ks.ai.ToolDebugPathfinding", &createToolDebugPathfinding});
  list.push_back({CLSID_ToolDebugSensing, "orka.ks.ai.ToolDebugSensing", &createToolDebugSensing});
}

IModule* createAiToolsModule() { return new AiToolsModule(); }

}  // namespace orka::tes2::tool
