#pragma once
// The object flag word, the component ids under which objects hold their
// components, and the interface and class ids of the world object model.
#include <cstdint>

#include "engine/core/IBase.h"

namespace orka::tes2::world {

enum ObjectFlags : uint32_t {
  OFDisabled = 0x1,
  OFVisible = 0x2,
  OFMobile = 0x8,
  OFInheritedMobile = 0x10,
  OFChanged = 0x20,
  OFVisibleInEditor = 0x40,
  OFDynamicShadow = 0x80,
  OFCollision = 0x200,
  OFAlive = 0x400,
  OFInGrid = 0x800,
  OFHasUpdate = 0x1000,
  OFWantsPreDraw = 0x2000,
  OFWantsFrameUpdate = 0x4000,
  OFNamed = 0x8000,
  OFAbsolute = 0x10000,
  OFTweakMode = 0x20000,
  OFSaveable = 0x40000,
  OFRadiusDirty = 0x80000,
  OFTransformDirty = 0x100000,
  OFBoundsChanged = 0x200000,
  OFPositionChanged = 0x400000,
  OFHasGeometry = 0x800000,
  OFHasChildren = 0x1000000,
  OFRoot = 0x2000000,
  OFSimpleShape = 0x4000000,
  OFInDynamicCuller = 0x8000000,
};

constexpr uint32_t c_newObjectFlags = OFRoot | OFRadiusDirty | OFAbsolute | OFAlive;  // 0x2090400
// What a move or a new transform dirties.
constexpr uint32_t c_movedFlags = OFChanged | OFTransformDirty | OFPositionChanged;  // 0x500020
// What a new radius or geometry dirties.
constexpr uint32_t c_boundsFlags = OFChanged | OFRadiusDirty | OFBoundsChanged;  // 0x280020
constexpr uint32_t c_gridChangedFlags = OFBoundsChanged | OFPositionChanged;  // 0x600000

enum ComponentId : uint32_t {
  CIPhysicsNode = 50210,
  CIResponse = 50220,
  CIArmor = 50340,
  CIDecalEmitter = 50500,
  CIAiObject = 9990001,
  CIAiWeapon = 9990004,
  CIGeometry = 1227874558,
  CINetworkable = 1477861374,
  CIPortalPasser = 3936769275u,
  CIPortalCell = 2064630781,
};

enum TemplateFlags : uint32_t {
  TFSaveInSeparateFile = 0x1,
  TFCreateNotInGrid = 0x2,
  TFCreateInvisible = 0x4,
  TFCreateVisibleInEditor = 0x8,
  TFNotSaveable = 0x10,
  TFUsed = 0x20,
  TFPreCacheObject = 0x40,
  TFRemoveAtRestart = 0x80,
};

constexpr InterfaceId IID_IObject = 50040;
constexpr InterfaceId IID_IObjectTemplate = 50020;
constexpr InterfaceId IID_IObjectManager = 50010;
constexpr InterfaceId IID_IObjectManagerObjects = 50011;  // what objects ask for; the same table
constexpr InterfaceId IID_Culler = 50005;
constexpr InterfaceId IID_IComponentOwner = 50043;
constexpr InterfaceId IID_ILodObject = 50400;
constexpr InterfaceId IID_ILodSelector = 50402;

constexpr ClassId CLSID_ObjectManager = 50012;
constexpr ClassId CLSID_Object = 50041;
constexpr ClassId CLSID_CompositeObject = 50051;
constexpr ClassId CLSID_PlayerObject = 50061;
constexpr ClassId CLSID_QuadTreeCuller = 50006;
constexpr ClassId CLSID_BinTreeCuller = 50007;

// Template classes the world code recognises.
constexpr ClassId CLSID_EffectBundleTemplate = 38004;
constexpr ClassId CLSID_LodObjectTemplate = 38055;
constexpr ClassId CLSID_DistCompareLodSelector = 38065;
constexpr ClassId CLSID_PlayerControlObjectTemplate = 50370;

}  // namespace orka::tes2::world
