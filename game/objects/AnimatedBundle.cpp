#include "game/objects/AnimatedBundle.h"

#include "engine/core/Debug.h"
#include "engine/geom/AnimatedMeshInterfaces.h"
#include "engine/geom/AnimationState.h"
#include "engine/geom/AnimationStateMachine.h"
#include "engine/geom/Skeleton.h"
#include "engine/world/BlockPool.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPlayerControlObject.h"
#include "engine/world/ISoundObject.h"
#include "engine/world/WorldFunctions.h"
#include "engine/world/physics/EnginePhysicsNode.h"
#include "engine/world/physics/EngineTypes.h"
#include "game/objects/SoldierSkeleton.h"
#include "game/templates/AnimatedBundleTemplate.h"
#include "game/templates/GameObjectPools.h"

namespace orka::ks {

using namespace tes2::world;
using tes2::Mat4;
using tes2::Vec3;
using tes2::geom::Skeleton;

tes2::Hook<tes2::geom::Skeleton* (*)(tes2::world::IObject* soldier)> g_soldierSkeletonOf{"g_soldierSkeletonOf"};

namespace {

// Skeleton space to object space: x and z turned round.
const Mat4& skeletonToObject() {
  static const Mat4 d({-1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1});
  return d;
}

Mat4 product(const Mat4& a, const Mat4& b) {
  Mat4 r;
  r.multiply(a, b);
  return r;
}

tes2::geom::IAnimatedGeometry* skinOf(IObject* object) {
  return static_cast<tes2::geom::IAnimatedGeometry*>(
      object->getComponent(CIGeometry, tes2::geom::IID_IAnimatedGeometry));
}

IObject* childAt(IObject* parent, int32_t position) {
  IObject* child = parent->getFirstChild();
  for (int32_t i = 0; child && i < position; ++i) child = child->getNextSibling();
  return child;
}

}  // namespace

BlockPool& animatedBundlePool() {
  static BlockPool pool(sizeof(AnimatedBundle), 256);
  return pool;
}

void* AnimatedBundleImpl::operator new(std::size_t size) noexcept {
  return allocateGameObject(animatedBundlePool(), size);
}

void AnimatedBundleImpl::operator delete(void* block) noexcept { animatedBundlePool().free(block); }

AnimatedBundleImpl::AnimatedBundleImpl(IObjectTemplate* objectTemplate) : BundleImpl(objectTemplate) {
  AnimatedBundleTemplate* t = animatedTemplate();
  if (!t) return;
  if (Skeleton* source = t->skeleton()) {
    m_skeleton = new Skeleton();
    m_skeleton->copyFrom(*source);
    setFlags(OFWantsPreDraw, 0);
  }
  bindSkins();
  if (m_bindings.size() != t->partBindings.size())
    ORKA_LOG(tes2::DTError) << "animatedBundle() bindToSkeleton, all parts not found. sz=" << m_bindings.size()
                            << " != " << t->partBindings.size();
  if (ISoundObject* sound = getSoundObject()) sound->start();
  if (!t->ikEntries.empty()) setFlags(OFWantsPreDraw, 0);
  if (!t->animationState.empty()) {
    auto* machine = tes2::geom::getAnimationStateMachine();
    const int32_t state = machine ? machine->findStateIndex(t->animationState) : -1;
    if (state >= 0) setAnimationState(state);
  }
}

AnimatedBundleImpl::~AnimatedBundleImpl() {
  delete m_skeleton;
  delete m_player;
}

AnimatedBundleTemplate* AnimatedBundleImpl::animatedTemplate() const {
  return m_template
             ? static_cast<AnimatedBundleTemplate*>(m_template->queryTemplateInterface(CLSID_AnimatedBundleTemplate))
             : nullptr;
}

tes2::IBase* AnimatedBundleImpl::queryInterface(tes2::InterfaceId iid) {
  if (iid == IID_IAnimatedBundle) return &m_part;
  return BundleImpl::queryInterface(iid);
}

// Level by level along the first object's chain: skins get the skeleton, and
// the parts on the first level their bones.
void AnimatedBundleImpl::bindSkins() {
  AnimatedBundleTemplate* t = animatedTemplate();
  IObject* level = this;
  for (int depth = 0; level; ++depth, level = level->getFirstChild()) {
    int32_t position = 0;
    for (IObject* object = level; object; object = object->getNextSibling(), ++position) {
      if (m_skeleton)
        if (tes2::geom::IAnimatedGeometry* skin = skinOf(object)) skin->setSkeleton(m_skeleton);
      if (depth != 1) continue;
      for (const SkeletonPartBinding& binding : t->partBindings) {
        if (binding.childIndex != position) continue;
        m_bindings.push_back({object, binding.boneIndex});
        break;
      }
    }
  }
}

void AnimatedBundleImpl::setBoneLocalTransform(int32_t bone, const Mat4& transform) {
  if (!m_skeleton || bone < 0 || bone >= m_skeleton->getBoneCount()) return;
  m_skeleton->bone(bone).localMatrix = transform;
}

void AnimatedBundleImpl::setBoneOverride(int32_t bone, const Mat4& transform) {
  if (!m_skeleton || bone < 0 || bone >= m_skeleton->getBoneCount()) return;
  tes2::geom::Bone& b = m_skeleton->bone(bone);
  b.overrideMatrix = transform;
  b.override = &b.overrideMatrix;
}

void AnimatedBundleImpl::setAnimationState(int32_t state) {
  AnimatedBundleTemplate* t = animatedTemplate();
  if (t && t->skeletonPartAsMain) {
    IObject* child = getFirstChild();
    IObject* main = child ? child->getFirstChild() : nullptr;
    if (main && templateClassOf(main) == CLSID_AnimatedBundleTemplate)
      if (auto* bundle = tes2::queryAs<IAnimatedBundle>(main, IID_IAnimatedBundle)) bundle->setAnimationState(state);
    return;
  }
  if (!m_player) {
    m_player = new tes2::geom::AnimationState();
    setFlags(OFWantsPreDraw, 0);
  }
  if (m_player->setState(state)) preDraw(0.0f, 0.0f);
}

void AnimatedBundleImpl::setAnimationStateByName(const std::string& name) {
  auto* machine = tes2::geom::getAnimationStateMachine();
  const int32_t state = machine ? machine->findStateIndex(name) : -1;
  if (state >= 0) setAnimationState(state);
}

void AnimatedBundleImpl::setMesh(const std::string& name) {
  if (name.empty()) {
    setFlags(OFDisabled, 0);
    return;
  }
  setFlags(0, OFDisabled);
  attachGeometry(this, name);
  if (m_skeleton)
    if (tes2::geom::IAnimatedGeometry* skin = skinOf(this)) skin->setSkeleton(m_skeleton);
}

void AnimatedBundleImpl::preDraw(float dt, float arg) {
  AnimatedBundleTemplate* t = animatedTemplate();
  if (m_player && t && m_player->update(dt, 0, t->getName()) && m_skeleton && t->skeleton()) {
    const Skeleton& source = *t->skeleton();
    const int32_t count = std::min(m_skeleton->getBoneCount(), source.getBoneCount());
    for (int32_t i = 0; i < count; ++i) m_skeleton->bone(i).localMatrix = source.bone(i).localMatrix;
  }
  // The main part below draws along with the bundle, not on its own.
  IObject* child = getFirstChild();
  if (IObject* main = child ? child->getFirstChild() : nullptr) {
    if (main->getFlags() & OFWantsPreDraw) main->setFlags(0, OFWantsPreDraw);
    main->preDraw(dt, arg);
  }
  if (t && !t->ikEntries.empty()) applyIkTargets();
  updateAnimations(dt);
}

void AnimatedBundleImpl::applyIkTargets() {
  if (!g_soldierSkeletonOf) return;
  IPlayerControlObject* pco = nullptr;
  for (IObject* o = this; o && !pco; o = o->getParent())
    pco = tes2::queryAs<IPlayerControlObject>(o, IID_IPlayerControlObject);
  if (!pco || !pco->getPlayer()) return;
  IObject* soldier = pco->getOccupant();
  if (!soldier || templateClassOf(soldier) != CLSID_KsSoldierTemplate) return;
  Skeleton* skeleton = g_soldierSkeletonOf(soldier);
  if (!skeleton) return;
  Mat4 toSoldier;
  toSoldier.setInverseOrthonormal(soldier->getTransform());
  for (SkeletonIkEntry& target : animatedTemplate()->ikEntries) {
    if (target.boneIndex < -1) continue;
    if (target.boneIndex == -1) {
      const uint16_t bone = skeleton->findBone(target.boneId);
      target.boneIndex = bone == Skeleton::c_noBone ? -2 : bone;
      if (target.boneIndex < 0) continue;
    }
    IObject* frame = target.childIndex >= 0 ? childAt(this, target.childIndex) : this;
    if (!frame) continue;
    const Vec3 point = toSoldier.transformPoint(frame->getTransform().transformPoint(target.position));
    const Mat4 orientation = product(product(target.rotation, frame->getTransform()), toSoldier);
    skeleton->setIkTarget(target.boneIndex, point, orientation);
  }
}

void AnimatedBundleImpl::scrollTexture() {
  AnimatedBundleTemplate* t = animatedTemplate();
  IObject* parent = getParent();
  if (!parent || (t->animatedTextureSpeed.x == 0.0f && t->animatedTextureSpeed.y == 0.0f)) return;
  float factor = 0.0f;
  auto* node = static_cast<IPhysicsNode*>(parent->getComponent(CIPhysicsNode, IID_IPhysicsNode));
  if (node && templateClassOf(node->getOwner()) == CLSID_EngineTemplate)
    if (auto* engine = dynamic_cast<EnginePhysicsNode*>(node))
      factor = engine->getTrackInput(getRelativePosition().x) * engine->getDriveRatio();
  m_textureTransform.at(3, 0) += factor * t->animatedTextureSpeed.x;
  m_textureTransform.at(3, 1) += factor * t->animatedTextureSpeed.y;
  if (tes2::geom::IAnimatedGeometry* skin = skinOf(this)) skin->setTextureMatrix(m_textureTransform);
}

void AnimatedBundleImpl::updateAnimations(float) {
  AnimatedBundleTemplate* t = animatedTemplate();
  if (!t) return;
  scrollTexture();
  if (!m_skeleton) return;
  if (m_player) m_player->applyToSkeleton(*m_skeleton, 0, -1);
  const auto boneCount = static_cast<int32_t>(t->bones.size());
  if (m_skeleton->getBoneCount() == boneCount && boneCount > 0) {
    int32_t k = 0;
    int32_t position = 0;
    for (IObject* child = getFirstChild(); child && k < boneCount; child = child->getNextSibling(), ++position) {
      if (position != t->bones[static_cast<size_t>(k)].childIndex) continue;
      Mat4 local = child->getRelativeTransform();
      local.setRotationIdentity();
      m_skeleton->bone(k).localMatrix = local;
      ++k;
    }
    if (k < boneCount) ORKA_LOG(tes2::DTError) << "updateAnimations:" << k << "!=" << boneCount;
  }
  const Mat4& d = skeletonToObject();
  if (t->skeletonPartAsMain) {
    // Two bones make the placement; a skeleton with fewer leaves the bundle where it is.
    if (m_skeleton->getBoneCount() >= 2) {
      setRelativeTransform(product(d, product(m_skeleton->bone(1).localMatrix, m_skeleton->bone(0).localMatrix)));
      updateGeometryTransform();
    }
  } else {
    m_skeleton->updateBoneMatrices(nullptr, -1);
  }
  for (const BoneBinding& binding : m_bindings) {
    const uint32_t flags = binding.part->getFlags();
    if (!(flags & OFVisible) || (flags & OFDisabled)) continue;
    if (binding.bone < 0 || binding.bone >= m_skeleton->getBoneCount()) continue;
    binding.part->setRelativeTransform(product(d, product(m_skeleton->bone(binding.bone).localMatrix, d)));
    binding.part->updateGeometryTransform();
  }
}

tes2::world::IObject* AnimatedBundleTemplate::createObject() { return new AnimatedBundle(this); }

}  // namespace orka::ks
