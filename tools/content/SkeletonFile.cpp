#include "tools/content/SkeletonFile.h"

#include <algorithm>
#include <cmath>

namespace orka::content {

void writeBoneName(LittleEndianWriter& out, const std::string& name) {
  out.u16(static_cast<uint16_t>(name.size() + 1)).bytes(name).u8(0);
}

std::string writeSkeletonFile(int32_t version, const std::vector<SkeletonBoneDef>& bones) {
  LittleEndianWriter out;
  out.i32(version).i32(static_cast<int32_t>(bones.size()));
  for (const SkeletonBoneDef& bone : bones) {
    writeBoneName(out, bone.name);
    out.u16(bone.parent);
    if (version == 1) {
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

std::vector<uint16_t> constantRun(int frames, int16_t value) {
  return {static_cast<uint16_t>(frames | 0x80 | (2 << 8)), static_cast<uint16_t>(value)};
}

std::vector<uint16_t> framesRun(const std::vector<int16_t>& values) {
  std::vector<uint16_t> run = {static_cast<uint16_t>(values.size() | ((values.size() + 1) << 8))};
  for (int16_t v : values) run.push_back(static_cast<uint16_t>(v));
  return run;
}

std::vector<uint16_t> joinRuns(std::initializer_list<std::vector<uint16_t>> runs) {
  std::vector<uint16_t> words;
  for (const auto& run : runs) words.insert(words.end(), run.begin(), run.end());
  return words;
}

std::vector<uint16_t> channelOf(const std::vector<int16_t>& values) {
  std::vector<uint16_t> words;
  for (size_t at = 0; at < values.size(); at += 127) {
    const size_t n = std::min<size_t>(127, values.size() - at);
    const auto first = values.begin() + static_cast<std::ptrdiff_t>(at);
    const bool constant = std::all_of(first, first + static_cast<std::ptrdiff_t>(n), [&](int16_t v) { return v == *first; });
    auto run = constant ? constantRun(static_cast<int>(n), *first)
                        : framesRun(std::vector<int16_t>(first, first + static_cast<std::ptrdiff_t>(n)));
    words.insert(words.end(), run.begin(), run.end());
  }
  return words;
}

std::string writeBoneAnimationFile(const std::vector<AnimationBoneDef>& bones, int32_t frames, uint8_t precisionBits,
                                   int32_t version) {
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

int16_t fixedPoint(float value, uint8_t precisionBits) {
  const float scale = static_cast<float>((1 << precisionBits) - 1);
  const float scaled = std::clamp(value * scale + (value < 0 ? -0.5f : 0.5f), -32768.0f, 32767.0f);
  return static_cast<int16_t>(scaled);
}

AnimationBoneDef constantBone(const std::string& name, const tes2::Quat& q, const tes2::Vec3& t, int frames) {
  AnimationBoneDef bone;
  bone.name = name;
  const float values[7] = {q.x, q.y, q.z, q.w, t.x, t.y, t.z};
  for (int c = 0; c < 7; ++c) bone.channels[c] = channelOf(std::vector<int16_t>(size_t(frames), fixed15(values[c])));
  return bone;
}

AnimationBoneDef sampledBone(const std::string& name, const std::vector<tes2::Quat>& rotations,
                             const std::vector<tes2::Vec3>& translations, uint8_t precisionBits) {
  AnimationBoneDef bone;
  bone.name = name;
  std::vector<int16_t> values[7];
  for (size_t f = 0; f < rotations.size(); ++f) {
    const tes2::Quat& q = rotations[f];
    const tes2::Vec3& t = translations[f];
    const float v[7] = {q.x, q.y, q.z, q.w, t.x, t.y, t.z};
    for (int c = 0; c < 7; ++c) values[c].push_back(fixedPoint(v[c], precisionBits));
  }
  for (int c = 0; c < 7; ++c) bone.channels[c] = channelOf(values[c]);
  return bone;
}

}  // namespace orka::content
