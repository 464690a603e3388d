#pragma once
// Skeleton files (".ske", versions 1 and 2) and bone animation files (".baf",
// version 3), field by field as the engine's readers take them.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Mat4.h"
#include "engine/core/Quat.h"
#include "tools/content/ByteWriter.h"

namespace orka::content {

struct SkeletonBoneDef {
  std::string name;
  uint16_t parent = 0xFFFF;  // none: a root
  tes2::Mat4 local;          // relative to the parent
  SkeletonBoneDef() = default;
  SkeletonBoneDef(std::string name_, uint16_t parent_, const tes2::Mat4& local_ = tes2::Mat4())
      : name(std::move(name_)), parent(parent_), local(local_) {}
};

// The name field as the game's tools store it: the text and its NUL.
void writeBoneName(LittleEndianWriter& out, const std::string& name);

// Version 1 stores each bone's matrix (rotation columns with the translation),
// version 2 a rotation quaternion and the translation.
std::string writeSkeletonFile(int32_t version, const std::vector<SkeletonBoneDef>& bones);

// Channel runs: a header word (frames in bits 0-6, bit 7 constant, high byte
// the run's words with the header) and its values.
std::vector<uint16_t> constantRun(int frames, int16_t value);
std::vector<uint16_t> framesRun(const std::vector<int16_t>& values);
std::vector<uint16_t> joinRuns(std::initializer_list<std::vector<uint16_t>> runs);
// A channel holding the values frame by frame, in runs of up to 127 frames
// (constant runs where every value of a run is the same).
std::vector<uint16_t> channelOf(const std::vector<int16_t>& values);

// Seven channels a bone: rotation x, y, z, w, then translation x, y, z.
struct AnimationBoneDef {
  std::string name;
  std::vector<uint16_t> channels[7];
  int32_t wordCountExtra = 0;  // added to the true word count (negative to make it short)
};

std::string writeBoneAnimationFile(const std::vector<AnimationBoneDef>& bones, int32_t frames,
                                   uint8_t precisionBits = 15, int32_t version = 3);

// A value in fixed point of the given precision (15 bits is the default).
int16_t fixedPoint(float value, uint8_t precisionBits = 15);
inline int16_t fixed15(float value) { return fixedPoint(value, 15); }

// A bone whose rotation and translation are constant over the clip.
AnimationBoneDef constantBone(const std::string& name, const tes2::Quat& q, const tes2::Vec3& t, int frames);
// A bone keyed frame by frame (rotations and translations of the same length);
// translations must lie within one unit at 15 bits of precision.
AnimationBoneDef sampledBone(const std::string& name, const std::vector<tes2::Quat>& rotations,
                             const std::vector<tes2::Vec3>& translations, uint8_t precisionBits = 15);

}  // namespace orka::content
