#pragma once
// The bone hierarchy of an animated object. A skeleton read from a file is the
// template; every animated object holds its own copy (copyFrom), into which
// bone animations write local transforms each frame before the world-matrix
// pass. Bone arrays and skeleton objects come from the animation module's
// fixed-block pools. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Mat4.h"
#include "engine/core/Quat.h"

namespace orka::tes2::io {
class IStream;
}

namespace orka::tes2::geom {

struct Bone {
  uint16_t id = 0;           // BoneNames id
  Bone* parent = nullptr;    // in the same array; null for a root
  Mat4 localMatrix;          // relative to the parent
  Mat4 worldMatrix;
  Mat4* override = nullptr;  // points at overrideMatrix while an override rotation is on
  Mat4 overrideMatrix;
  int32_t depth = 0;         // number of ancestors
  float collisionOffset = 0.0f;
  float collisionRadius = -1.0f;
  int32_t collisionMaterial = 0;
  int32_t collapseTo = -1;   // bone whose world matrix this one copies
  int32_t ikTarget = -1;     // index into the IK target list
};

struct IkTarget {
  Vec3 target;       // world position to reach
  Mat4 orientation;  // rows 0..2 become the end bone's rotation rows
  int32_t bone = 0;
};

// Where a bone array came from.
enum class BonePool : uint8_t { None, Small, Large, Heap };

class Skeleton {
 public:
  static constexpr int c_maxBones = 80;
  static constexpr int c_smallPoolBones = 10;
  static constexpr uint16_t c_noBone = 0xFFFF;

  Skeleton();
  // Reads a skeleton file from the stream, or opens fileName through the file
  // manager when stream is null. ok is true only when the whole file was read;
  // a refused file is logged with its name.
  Skeleton(const std::string& fileName, bool& ok, io::IStream* stream);
  ~Skeleton();
  Skeleton(const Skeleton&) = delete;
  Skeleton& operator=(const Skeleton&) = delete;

  // Skeleton objects live in the module's skeleton pool.
  static void* operator new(size_t size);
  static void operator delete(void* block);

  void copyFrom(const Skeleton& source);

  int32_t getBoneCount() const { return m_boneCount; }
  Bone* getBones() { return m_bones; }
  const Bone* getBones() const { return m_bones; }
  Bone& bone(int index) { return m_bones[index]; }
  const Bone& bone(int index) const { return m_bones[index]; }
  BonePool getBonePool() const { return m_bonePool; }
  const std::string& getFileName() const { return m_fileName; }
  const std::vector<int32_t>& getCollisionBones() const { return m_collisionBones; }
  const std::vector<IkTarget>& getIkTargets() const { return m_ikTargets; }
  int32_t getCollapseRoot() const { return m_collapseRoot; }

  // Index of the first bone with that name id; c_noBone when none.
  uint16_t findBone(uint16_t id) const;

  // The bone becomes a root of this copy: it takes the root matrix itself and
  // the bones above it no longer move it. copyFrom brings the parent back.
  void setRootBone(int boneIndex);

  // Recomputes every world matrix; lodDepth >= 0 only moves bones deeper than it.
  void updateBoneMatrices(const Mat4* rootMatrix, int lodDepth);

  // The write of animation sampling: weight 1 or more sets, less blends from
  // the current local transform. A null translation keeps the current one.
  void setBoneRotation(int boneIndex, const Quat& q, const Vec3* translation, float weight);

  void clearBoneOverrides();
  void setCollisionBone(uint16_t id, float radius, float offset, int32_t material);
  void setIkTarget(int boneIndex, const Vec3& target, const Mat4& orientation);
  void clearIkTargets();
  void collapseBelow(uint16_t id);
  void clearCollapse();

 private:
  bool read(const std::string& fileName, io::IStream* stream);
  bool allocateBones(int32_t count);
  void freeBones();
  // Whether the end bone's parent and grandparent are the two bones before it.
  bool hasIkChain(int endIndex) const;
  void solveIk(int endIndex, const IkTarget& target);

  Bone* m_bones = nullptr;
  int32_t m_boneCount = 0;
  BonePool m_bonePool = BonePool::None;
  std::vector<IkTarget> m_ikTargets;
  std::vector<int32_t> m_collisionBones;
  std::string m_fileName;
  int32_t m_collapseRoot = -1;
};

// The three pools of the animation module: bone arrays of up to 10 and of up to
// 80 bones, and skeleton objects. Without them skeletons use the general heap
// (logged as "mem err").
bool createSkeletonPools();
void releaseSkeletonPools();

// The rotation part of q written into rows 0..2; row 3 is kept.
void setRotationRows(Mat4& matrix, const Quat& q);

}  // namespace orka::tes2::geom
