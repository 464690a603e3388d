#include "engine/geom/Skeleton.h"

#include <new>

#include "engine/core/Debug.h"
#include "engine/geom/BoneNames.h"
#include "engine/geom/ByteCursor.h"
#include "engine/geom/SkeletonPools.h"
#include "engine/io/StreamHolder.h"

namespace orka::tes2::geom {

namespace {

// 80 bones of a version 1 file with names of 256 bytes stay well below this.
constexpr size_t c_maxSkeletonFileBytes = 1 << 20;

Mat4 zeroMatrix() {
  Mat4 m;
  for (float& v : m.m) v = 0.0f;
  return m;
}

}  // namespace

void setRotationRows(Mat4& matrix, const Quat& q) {
  Mat4 r = q.toMatrix();
  for (int i = 0; i < 12; ++i) matrix.m[i] = r.m[i];
}

Skeleton::Skeleton() = default;

Skeleton::Skeleton(const std::string& fileName, bool& ok, io::IStream* stream) {
  ok = false;
  io::StreamHolder holder;
  if (!stream) {
    if (!holder.open(fileName, 2, 0, 0)) return;
    stream = holder.get();
  }
  m_fileName = fileName;
  if (!read(fileName, stream)) {
    freeBones();
    return;
  }
  updateBoneMatrices(nullptr, -1);
  ok = true;
}

Skeleton::~Skeleton() { freeBones(); }

bool Skeleton::read(const std::string& fileName, io::IStream* stream) {
  std::vector<uint8_t> data;
  if (!readRemaining(stream, data, c_maxSkeletonFileBytes)) {
    ORKA_LOG(DTError) << "Skeleton file " << fileName << " is too large\n";
    return false;
  }
  ByteCursor in(data.data(), data.size());
  int32_t version = in.i32();
  if (in.ok() && version != 1 && version != 2) {
    ORKA_LOG(DTError) << "Skeleton file " << fileName << " wrong file version " << version << "\n";
    return false;
  }
  int32_t count = in.i32();
  if (!in.ok()) {
    ORKA_LOG(DTError) << "Skeleton file " << fileName << " is truncated\n";
    return false;
  }
  if (count < 0 || count > c_maxBones) {
    ORKA_LOG(DTError) << "Skeleton file " << fileName << " has " << count << " bones, at most "
                      << c_maxBones << " are allowed\n";
    return false;
  }
  allocateBones(count);
  BoneNames& names = BoneNames::instance();
  for (int i = 0; i < count; ++i) {
    Bone& b = m_bones[i];
    uint16_t nameLength = in.u16();
    std::string name;
    const uint8_t* nameBytes = in.bytes(nameLength);
    if (in.ok() && !readBoneName(nameBytes, nameLength, name)) {
      ORKA_LOG(DTError) << "Skeleton file " << fileName << " bone " << i
                        << " has a name over 255 bytes or without its end\n";
      return false;
    }
    uint16_t parent = in.u16();
    float f[12] = {};
    if (version == 1) {
      for (float& v : f) v = in.f32();
    } else {
      for (int k = 0; k < 7; ++k) f[k] = in.f32();
    }
    if (!in.ok()) {
      ORKA_LOG(DTError) << "Skeleton file " << fileName << " is truncated\n";
      return false;
    }
    if (parent != 0xFFFF && parent >= i) {
      ORKA_LOG(DTError) << "Skeleton file " << fileName << " bone " << i << " has parent " << parent
                        << ", which does not come before it\n";
      return false;
    }
    b.id = names.findOrAdd(name);
    b.parent = parent == 0xFFFF ? nullptr : &m_bones[parent];
    Mat4& m = b.localMatrix;
    if (version == 1) {
      // The file holds the rotation's columns, each line of four ending in one
      // translation component.
      m = Mat4(Vec4(f[0], f[4], f[8], 0), Vec4(f[1], f[5], f[9], 0), Vec4(f[2], f[6], f[10], 0),
               Vec4(f[3], f[7], f[11], 1));
    } else {
      m = Quat(f[0], f[1], f[2], f[3]).toMatrix();
      m.setRow(3, Vec3(f[4], f[5], f[6]), 1.0f);
    }
  }
  for (int i = 0; i < count; ++i) {
    int depth = 0;
    for (const Bone* p = m_bones[i].parent; p; p = p->parent) ++depth;
    m_bones[i].depth = depth;
  }
  return true;
}

bool Skeleton::allocateBones(int32_t count) {
  freeBones();
  if (count <= 0) return true;
  void* block = allocateBoneBlock(count, m_bonePool);
  m_bones = static_cast<Bone*>(block);
  for (int i = 0; i < count; ++i) {
    Bone* b = new (&m_bones[i]) Bone();
    b->localMatrix = b->worldMatrix = b->overrideMatrix = zeroMatrix();
  }
  m_boneCount = count;
  return true;
}

void Skeleton::freeBones() {
  if (m_bones) {
    for (int i = 0; i < m_boneCount; ++i) m_bones[i].~Bone();
    freeBoneBlock(m_bones, m_bonePool);
  }
  m_bones = nullptr;
  m_boneCount = 0;
  m_bonePool = BonePool::None;
  m_ikTargets.clear();
  m_collapseRoot = -1;
}

void Skeleton::copyFrom(const Skeleton& source) {
  if (&source == this) return;
  allocateBones(source.m_boneCount);
  for (int i = 0; i < m_boneCount; ++i) {
    const Bone& from = source.m_bones[i];
    Bone& to = m_bones[i];
    to = from;
    to.parent = from.parent ? &m_bones[from.parent - source.m_bones] : nullptr;
    to.override = from.override ? &to.overrideMatrix : nullptr;
    // The targets stay with the source; the copy sets its own each frame.
    to.ikTarget = -1;
  }
  m_collisionBones = source.m_collisionBones;
  m_collapseRoot = source.m_collapseRoot;
}

uint16_t Skeleton::findBone(uint16_t id) const {
  for (int i = 0; i < m_boneCount; ++i)
    if (m_bones[i].id == id) return static_cast<uint16_t>(i);
  return c_noBone;
}

void Skeleton::setRootBone(int boneIndex) {
  if (boneIndex < 0 || boneIndex >= m_boneCount) return;
  m_bones[boneIndex].parent = nullptr;
  // Parents come before their children, so one pass renews every depth.
  for (int i = 0; i < m_boneCount; ++i) m_bones[i].depth = m_bones[i].parent ? m_bones[i].parent->depth + 1 : 0;
}

void Skeleton::updateBoneMatrices(const Mat4* rootMatrix, int lodDepth) {
  for (int i = 0; i < m_boneCount; ++i) {
    Bone& b = m_bones[i];
    if (b.collapseTo >= 0) {
      b.worldMatrix = m_bones[b.collapseTo].worldMatrix;
      continue;
    }
    if (lodDepth >= 0 && lodDepth < b.depth && b.parent) {
      b.worldMatrix.setRow(3, b.parent->worldMatrix.row(3), 1.0f);
      continue;
    }
    const IkTarget* ik = nullptr;
    // An end bone without its chain right before it gets no IK at all.
    if (b.ikTarget >= 0 && b.ikTarget < static_cast<int>(m_ikTargets.size()) && hasIkChain(i)) {
      ik = &m_ikTargets[b.ikTarget];
      solveIk(i, *ik);
    }
    if (!b.parent) {
      if (rootMatrix)
        b.worldMatrix.multiply(b.localMatrix, *rootMatrix);
      else
        b.worldMatrix = b.localMatrix;
      if (b.override) b.worldMatrix.multiplyFull(b.worldMatrix, *b.override);
    } else {
      b.worldMatrix.multiply(b.localMatrix, b.parent->worldMatrix);
      // The override turns the bone in place: its translation is not used.
      if (b.override) b.worldMatrix.multiplyRotation(b.worldMatrix, *b.override);
    }
    if (ik) {
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) b.worldMatrix.at(r, c) = ik->orientation.at(r, c);
    }
  }
}

void Skeleton::setBoneRotation(int boneIndex, const Quat& q, const Vec3* translation, float weight) {
  if (boneIndex < 0 || boneIndex >= m_boneCount) return;
  Mat4& m = m_bones[boneIndex].localMatrix;
  if (weight >= 1.0f) {
    setRotationRows(m, q);
    if (translation) m.setRow(3, *translation, 1.0f);
    return;
  }
  Quat current;
  current.fromMatrix(m);
  Quat blended;
  blended.slerp(current, q, weight);
  setRotationRows(m, blended);
  if (translation) {
    Vec3 t = m.row(3);
    m.setRow(3, t + (*translation - t) * weight, 1.0f);
  }
}

void Skeleton::clearBoneOverrides() {
  for (int i = 0; i < m_boneCount; ++i) m_bones[i].override = nullptr;
}

void Skeleton::setCollisionBone(uint16_t id, float radius, float offset, int32_t material) {
  uint16_t index = findBone(id);
  if (index == c_noBone || !m_bones[index].parent) return;
  Bone& b = m_bones[index];
  b.collisionRadius = radius;
  b.collisionOffset = offset;
  b.collisionMaterial = material;
  m_collisionBones.push_back(index);
}

void Skeleton::setIkTarget(int boneIndex, const Vec3& target, const Mat4& orientation) {
  if (boneIndex < 0 || boneIndex >= m_boneCount) return;
  Bone& b = m_bones[boneIndex];
  if (b.ikTarget < 0) {
    IkTarget fresh;
    fresh.orientation = zeroMatrix();
    fresh.bone = boneIndex;
    b.ikTarget = static_cast<int32_t>(m_ikTargets.size());
    m_ikTargets.push_back(fresh);
  }
  m_ikTargets[b.ikTarget].target = target;
  m_ikTargets[b.ikTarget].orientation = orientation;
}

void Skeleton::clearIkTargets() {
  for (const IkTarget& t : m_ikTargets)
    if (t.bone >= 0 && t.bone < m_boneCount) m_bones[t.bone].ikTarget = -1;
  m_ikTargets.clear();
}

void Skeleton::collapseBelow(uint16_t id) {
  if (m_collapseRoot >= 0) return;
  uint16_t root = findBone(id);
  if (root == c_noBone) return;
  m_collapseRoot = root;
  for (int i = root + 1; i < m_boneCount; ++i) {
    for (const Bone* p = m_bones[i].parent; p; p = p->parent) {
      if (p == &m_bones[root]) {
        m_bones[i].collapseTo = root;
        break;
      }
    }
  }
}

void Skeleton::clearCollapse() {
  for (int i = 0; i < m_boneCount; ++i) m_bones[i].collapseTo = -1;
  m_collapseRoot = -1;
}

}  // namespace orka::tes2::geom
