#pragma once
// Writers of skeleton files (versions 1 and 2) and bone animation files
// (version 3), field by field, little-endian; the tests, benchmarks and fuzz
// seeds make their fixtures with them.
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Mat4.h"
#include "engine/core/Quat.h"

namespace orka::test {

class LittleEndianWriter {
 public:
  LittleEndianWriter& u8(uint8_t v) {
    m_bytes.push_back(static_cast<char>(v));
    return *this;
  }
  LittleEndianWriter& u16(uint16_t v) { return u8(v & 0xff).u8(v >> 8); }
  LittleEndianWriter& i32(int32_t v) {
    auto u = static_cast<uint32_t>(v);
    return u16(u & 0xffff).u16(u >> 16);
  }
  LittleEndianWriter& f32(float v) {
    int32_t bits;
    std::memcpy(&bits, &v, 4);
    return i32(bits);
  }
  LittleEndianWriter& bytes(const std::string& s) {
    m_bytes += s;
    return *this;
  }
  const std::string& str() const { return m_bytes; }

 private:
  std::string m_bytes;
};

struct SkeletonBoneDef {
  std::string name;
  uint16_t parent = 0xFFFF;
  tes2::Mat4 local;
  SkeletonBoneDef() = default;
  SkeletonBoneDef(std::string name_, uint16_t parent_, const tes2::Mat4& local_ = tes2::Mat4())
      : name(std::move(name_)), parent(parent_), local(local_) {}
};

// The name field as the writers of the game's tools store it: the text and its NUL.
inline void writeBoneName(LittleEndianWriter& out, const std::string& name) {
  out.u16(static_cast<uint16_t>(name.size() + 1)).bytes(name).u8(0);
}

inline std::string writeSkeletonFile(int32_t version, const std::vector<SkeletonBoneDef>& bones) {
  LittleEndianWriter out;
  out.i32(version).i32(static_cast<int32_t>(bones.size()));
  for (const SkeletonBoneDef& bone : bones) {
    writeBoneName(out, bone.name);
    out.u16(bone.parent);
    if (version == 1) {
      // Columns of the rotation, each line of four ending in a translation component.
      for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 4; ++r) out.f32(bone.local.at(r, c));
    } else {
      tes2::Quat q;
      q.fromMatrix(bone.local);
      out.f32(q.x).f32(q.y).f32(q.z).f32(q.w);
      for (int c = 0; c < 3; ++c) out.f32(bone.local.at(3, c));
    }
  }
  return out.str();
}

// Channel runs: a header word (frames in bits 0-6, bit 7 constant, high byte
// the run's words with the header) and its values.
inline std::vector<uint16_t> constantRun(int frames, int16_t value) {
  return {static_cast<uint16_t>(frames | 0x80 | (2 << 8)), static_cast<uint16_t>(value)};
}
inline std::vector<uint16_t> framesRun(const std::vector<int16_t>& values) {
  std::vector<uint16_t> run = {static_cast<uint16_t>(values.size() | ((values.size() + 1) << 8))};
  for (int16_t v : values) run.push_back(static_cast<uint16_t>(v));
  return run;
}
inline std::vector<uint16_t> joinRuns(std::initializer_list<std::vector<uint16_t>> runs) {
  std::vector<uint16_t> words;
  for (const auto& run : runs) words.insert(words.end(), run.begin(), run.end());
  return words;
}
// A channel holding the values frame by frame, in runs of up to 127 frames
// (one constant run when every value is the same).
inline std::vector<uint16_t> channelOf(const std::vector<int16_t>& values) {
  bool constant = !values.empty();
  for (int16_t v : values) constant = constant && v == values[0];
  std::vector<uint16_t> words;
  for (size_t at = 0; at < values.size(); at += 127) {
    size_t n = std::min<size_t>(127, values.size() - at);
    auto run = constant ? constantRun(static_cast<int>(n), values[0])
                        : framesRun(std::vector<int16_t>(values.begin() + at, values.begin() + at + n));
    words.insert(words.end(), run.begin(), run.end());
  }
  return words;
}

struct AnimationBoneDef {
  std::string name;
  std::vector<uint16_t> channels[7];
  int32_t wordCountExtra = 0;  // added to the true word count (negative to make it short)
};

inline std::string writeBoneAnimationFile(const std::vector<AnimationBoneDef>& bones, int32_t frames,
                                          uint8_t precisionBits = 15, int32_t version = 3) {
  LittleEndianWriter out;
  out.i32(version).u16(static_cast<uint16_t>(bones.size()));
  for (const auto& bone : bones) writeBoneName(out, bone.name);
  out.i32(frames).u8(precisionBits);
  for (const auto& bone : bones) {
    int32_t words = bone.wordCountExtra;
    for (const auto& channel : bone.channels) words += static_cast<int32_t>(channel.size());
    out.u16(static_cast<uint16_t>(words));
    for (const auto& channel : bone.channels) {
      out.u16(static_cast<uint16_t>(channel.size()));
      for (uint16_t w : channel) out.u16(w);
    }
  }
  return out.str();
}

// A fixed-point value at the default precision of 15 bits.
inline int16_t fixed15(float value) { return static_cast<int16_t>(value * 32767.0f + (value < 0 ? -0.5f : 0.5f)); }

// A bone whose rotation and translation are constant over the clip.
inline AnimationBoneDef constantBone(const std::string& name, const tes2::Quat& q, const tes2::Vec3& t,
                                      int frames) {
  AnimationBoneDef bone;
  bone.name = name;
  const float values[7] = {q.x, q.y, q.z, q.w, t.x, t.y, t.z};
  for (int c = 0; c < 7; ++c) bone.channels[c] = channelOf(std::vector<int16_t>(frames, fixed15(values[c])));
  return bone;
}

}  // namespace orka::test
