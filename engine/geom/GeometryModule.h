#pragma once
// The geometry base module (index 16 of the module table): the null height map
// and null terrain classes, the four geometry singletons, and the
// GeometryTemplate console commands.
#include "engine/core/Hook.h"
#include "engine/core/ModuleBase.h"

namespace orka::tes2::geom {

constexpr InterfaceId IID_ITreeRenderer = 0xb80b79fc;
constexpr ClassId CLSID_TreeRenderer = 0xa18554fc;
constexpr InterfaceId IID_IStandardMeshRenderer = 0x822b03ff;
constexpr ClassId CLSID_StandardMeshRenderer = 0x044c881c;

// The "TreeRenderer" and "StandardMeshRenderer" singletons.
extern Hook<IBase*> g_treeRenderer;
extern Hook<IBase*> g_standardMeshRenderer;

class GeometryModule final : public RefCountedModule {
 public:
  void getClassList(std::vector<ClassEntry>& list) override;
  void getSingletonList(std::vector<SingletonEntry>& list) override;
  bool init() override;
  bool shutdown() override;
};

IModule* createGeometryModule();

}  // namespace orka::tes2::geom
