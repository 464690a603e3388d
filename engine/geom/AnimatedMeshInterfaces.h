#pragma once
// The views the animated mesh classes add: the skin name of a template and the
// skeleton and texture scroll of a geometry, plus the two settings the game
// layer's "Renderer" object writes for animated meshes.
#include <string>

#include "engine/core/IBase.h"
#include "engine/core/Vec.h"

namespace orka::tes2 {
class Mat4;
}

namespace orka::tes2::geom {

class Skeleton;

constexpr ClassId CLSID_AnimatedMeshTemplate = 0x870ca650;
constexpr InterfaceId IID_ISkinnedTemplate = 0x0d73939f;
constexpr InterfaceId IID_IAnimatedGeometry = 0x1f246123;

class ISkinnedTemplate : public IBase {
 public:
  virtual void setSkin(const std::string& file) = 0;
};

class IAnimatedGeometry : public IBase {
 public:
  virtual void setSkeleton(Skeleton* skeleton) = 0;
  virtual void setTextureMatrix(const Mat4& matrix) = 0;
};

// Read by the animated geometry every frame.
extern float g_animatedMeshDiffuseFactor;  // default 1
extern Vec3 g_animatedMeshAmbientColor;    // default (0.3, 0.3, 0.3)

}  // namespace orka::tes2::geom
