#pragma once
// AnimatedBundle: the object of an animated bundle template. It owns a copy
// of the template's skeleton, moves the parts bound to bones with the
// animation, plays the animation state machine's states, scrolls its texture
// with the engine it hangs on and pulls a seated soldier's bones towards its
// handles. Fire arms and control points are built on it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/world/Bundle.h"
#include "game/templates/IAnimatedBundle.h"

namespace orka::tes2::geom {
class AnimationState;
class Skeleton;
}  // namespace orka::tes2::geom

namespace orka::tes2::world {
class BlockPool;
}

namespace orka::ks {

class AnimatedBundleTemplate;

// A part that a skeleton bone moves.
struct BoneBinding {
  tes2::world::IObject* part = nullptr;
  int32_t bone = -1;
};

class AnimatedBundleImpl : public tes2::world::BundleImpl {
 public:
  // From the animated bundle pool; null ("mem err" logged) while it does not exist.
  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* block) noexcept;

  tes2::IBase* queryInterface(tes2::InterfaceId iid) override;
  void preDraw(float dt, float arg) override;
  void frameUpdate(float) override {}
  void handleInput(const tes2::io::InputState*, float, float) override {}

  // The animated bundle interface; derived kinds may extend each.
  virtual void setBoneLocalTransform(int32_t bone, const tes2::Mat4& transform);
  virtual void setBoneOverride(int32_t bone, const tes2::Mat4& transform);
  virtual void setAnimationState(int32_t state);
  virtual void setAnimationStateByName(const std::string& name);
  virtual void setMesh(const std::string& name);

  // preDraw's last step: texture scroll, bones from parts, bone matrices and
  // the bound parts' placements.
  virtual void updateAnimations(float dt);

  AnimatedBundleTemplate* animatedTemplate() const;
  tes2::geom::Skeleton* getSkeleton() const { return m_skeleton; }
  // Null until the first setAnimationState.
  tes2::geom::AnimationState* getAnimationPlayer() const { return m_player; }
  const std::vector<BoneBinding>& getBoneBindings() const { return m_bindings; }
  const tes2::Mat4& getTextureTransform() const { return m_textureTransform; }
  IAnimatedBundle* animatedBundlePart() { return &m_part; }

 protected:
  explicit AnimatedBundleImpl(tes2::world::IObjectTemplate* objectTemplate);
  ~AnimatedBundleImpl() override;

 private:
  // Counts through the object.
  class Part final : public IAnimatedBundle {
   public:
    explicit Part(AnimatedBundleImpl& owner) : m_owner(owner) {}
    uint32_t addRef() override { return m_owner.addRef(); }
    uint32_t release() override { return m_owner.release(); }
    tes2::IBase* queryInterface(tes2::InterfaceId iid) override { return m_owner.queryInterface(iid); }
    void setBoneLocalTransform(int32_t bone, const tes2::Mat4& m) override { m_owner.setBoneLocalTransform(bone, m); }
    void setBoneOverride(int32_t bone, const tes2::Mat4& m) override { m_owner.setBoneOverride(bone, m); }
    void setAnimationState(int32_t state) override { m_owner.setAnimationState(state); }
    void setAnimationStateByName(const std::string& name) override { m_owner.setAnimationStateByName(name); }
    void setMesh(const std::string& name) override { m_owner.setMesh(name); }

   private:
    AnimatedBundleImpl& m_owner;
  };

  void bindSkins();
  void scrollTexture();
  void applyIkTargets();

  Part m_part{*this};
  tes2::geom::AnimationState* m_player = nullptr;
  tes2::geom::Skeleton* m_skeleton = nullptr;
  std::vector<BoneBinding> m_bindings;
  tes2::Mat4 m_textureTransform = tes2::Mat4::identity();
};

using AnimatedBundle = tes2::world::ObjectShell<AnimatedBundleImpl, tes2::world::CLSID_PlayerObject>;

tes2::world::BlockPool& animatedBundlePool();

}  // namespace orka::ks
