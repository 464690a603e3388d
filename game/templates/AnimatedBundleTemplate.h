#pragma once
// AnimatedBundleTemplate: a bundle whose parts a skeleton moves. It loads the
// skeleton, binds parts to its bones, names the starting animation state,
// scrolls the texture with an engine and keeps inverse-kinematics entries.
// The same template builds skeleton and skin files from parts declared as
// bones. Fire arms and control points extend it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Mat4.h"
#include "engine/core/Vec.h"
#include "engine/world/BundleTemplate.h"
#include "game/templates/GameTemplateKinds.h"

namespace orka::tes2::geom {
class Skeleton;
}

namespace orka::ks {

struct SkeletonIkEntry {
  uint16_t boneId = 0xFFFF;  // 0xFFFF: the name is not a known bone
  int32_t childIndex = -1;
  int32_t boneIndex = -1;    // resolved by the object
  tes2::Vec3 position;
  tes2::Mat4 rotation = tes2::Mat4::identity();
};

struct AnimatedBone {
  int32_t childIndex = -1;
  int32_t boneIndex = -1;  // resolved by the object
  tes2::Vec3 offset;
  tes2::Vec3 originOffset;
};

struct SkeletonPartBinding {
  int32_t childIndex = -1;
  int32_t boneIndex = -1;
};

class AnimatedBundleTemplate : public tes2::world::BundleTemplate {
 public:
  AnimatedBundleTemplate() = default;

  tes2::ClassId getClassId() override { return CLSID_AnimatedBundleTemplate; }
  tes2::world::IObjectTemplate* queryTemplateInterface(uint32_t family) override;
  // An AnimatedBundle from the class's pool; null ("mem err") without it.
  tes2::world::IObject* createObject() override;
  // The kinds built on this one call it first and add their own lines after.
  bool writeScript(tes2::io::IBasicStream* out) override;

  // A second skeleton returns the first to its pool; the path is kept even
  // when the load fails.
  void createSkeleton(const std::string& path);
  void bindToSkeletonPart(const std::string& boneName);
  void useSkeletonPartAsMain() { skeletonPartAsMain = true; }
  void useAsBone(const tes2::Vec3& offset);
  void setBoneOriginOffset(const tes2::Vec3& offset);
  void addSkeletonIK(const std::string& boneName, const tes2::Vec3& position, const tes2::Vec3& angles);
  // Both write only inside the game's folders; false when nothing was written.
  bool buildSkeleton(const std::string& path);
  bool buildSkin(const std::string& meshName, const std::string& path);
  // The skin of those vertices (in mesh order) bound to the declared bones.
  bool writeSkin(const std::vector<tes2::Vec3>& vertices, const std::string& path);

  // The index the part commands address: the last added child, -1 before any.
  int32_t lastChildIndex() { return getChildCount() - 1; }
  tes2::geom::Skeleton* skeleton() const { return m_skeleton; }

  std::vector<SkeletonIkEntry> ikEntries;
  std::string animationState;
  std::vector<AnimatedBone> bones;
  float checkBoneDistance = 0.5f;
  tes2::Vec2 animatedTextureSpeed;
  std::vector<SkeletonPartBinding> partBindings;
  std::string skeletonFile;
  bool skeletonPartAsMain = false;

 protected:
  ~AnimatedBundleTemplate() override;

 private:
  tes2::geom::Skeleton* m_skeleton = nullptr;
};

}  // namespace orka::ks
