#include "game/objects/AnimatedBundle.h"

#include "engine/core/Debug.h"
#include "engine/geom/AnimationState.h"
#include "engine/geom/Skeleton.h"
#include "engine/world/BlockPool.h"
#include "engine/world/IObjectTemplate.h"
#include "game/templates/AnimatedBundleTemplate.h"

namespace orka::ks {

using namespace tes2::world;
using tes2::Mat4;

BlockPool& animatedBundlePool() {
  static BlockPool pool(sizeof(AnimatedBundle), 256);
  return pool;
}

void* AnimatedBundleImpl::operator new(std::size_t size) noexcept {
  if (!animatedBundlePool().exists()) {
    ORKA_LOG_AT(tes2::DTError, "", 0, "") << "mem err";
    return nullptr;
  }
  return animatedBundlePool().allocate(size);
}

void AnimatedBundleImpl::operator delete(void* block) noexcept { animatedBundlePool().free(block); }

AnimatedBundleImpl::AnimatedBundleImpl(IObjectTemplate* objectTemplate) : BundleImpl(objectTemplate) {}

AnimatedBundleImpl::~AnimatedBundleImpl() {
  delete m_skeleton;
  delete m_player;
}

AnimatedBundleTemplate* AnimatedBundleImpl::animatedTemplate() const {
  return m_template ? static_cast<AnimatedBundleTemplate*>(m_template->queryTemplateInterface(CLSID_AnimatedBundleTemplate))
                    : nullptr;
}

tes2::IBase* AnimatedBundleImpl::queryInterface(tes2::InterfaceId iid) {
  if (iid == IID_IAnimatedBundle) return &m_part;
  return BundleImpl::queryInterface(iid);
}

void AnimatedBundleImpl::preDraw(float dt, float) { updateAnimations(dt); }
void AnimatedBundleImpl::setBoneLocalTransform(int32_t, const Mat4&) {}
void AnimatedBundleImpl::setBoneOverride(int32_t, const Mat4&) {}
void AnimatedBundleImpl::setAnimationState(int32_t) {}
void AnimatedBundleImpl::setAnimationStateByName(const std::string&) {}
void AnimatedBundleImpl::setMesh(const std::string&) {}
void AnimatedBundleImpl::updateAnimations(float) {}
void AnimatedBundleImpl::bindSkins() {}
void AnimatedBundleImpl::scrollTexture() {}
void AnimatedBundleImpl::applyIkTargets() {}

}  // namespace orka::ks
