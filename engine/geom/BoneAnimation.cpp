#include "engine/geom/BoneAnimation.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/MemoryAccounting.h"
#include "engine/geom/BoneNames.h"
#include "engine/geom/ByteCursor.h"
#include "engine/geom/Skeleton.h"
#include "engine/io/StreamHolder.h"

namespace orka::tes2::geom {

namespace {

// 255 bones of 65,535 words each stay below this.
constexpr size_t c_maxAnimationFileBytes = 64u << 20;

constexpr int c_fileVersion = 3;

}  // namespace

BoneAnimation::BoneAnimation(const std::string& fileName, bool& ok, io::IStream* stream)
    : m_fileName(fileName) {
  ok = false;
  if (stream) {
    // Clips primed from the cache carry no data of their own.
    ok = true;
    return;
  }
  io::StreamHolder holder;
  if (!holder.open(fileName, 2, 0, 0)) return;
  std::vector<uint8_t> data;
  if (!readRemaining(holder.get(), data, c_maxAnimationFileBytes)) {
    refuse("is too large");
    return;
  }
  ok = parse(data.data(), data.size());
}

BoneAnimation::~BoneAnimation() {
  for (int32_t bytes : m_accounted) memoryAccounting().remove("Animation", "", "", bytes);
}

bool BoneAnimation::refuse(const char* what) {
  ORKA_LOG(DTError) << "BoneAnimation file " << m_fileName << " " << what << "\n";
  m_channels.clear();
  m_boneIds.clear();
  m_boneIndex.clear();
  m_frameCount = 0;
  m_boneCount = 0;
  return false;
}

bool BoneAnimation::parse(const uint8_t* data, size_t size) {
  ByteCursor in(data, size);
  int32_t version = in.i32();
  if (!in.ok()) return refuse("is truncated");
  if (version != c_fileVersion) {
    ORKA_LOG(DTError) << "BoneAnimation file " << m_fileName << " wrong file version " << version << "\n";
    return false;
  }
  uint16_t boneCount = in.u16();
  if (boneCount > c_maxBones) return refuse("has more than 255 bones");
  BoneNames& names = BoneNames::instance();
  for (int i = 0; i < boneCount; ++i) {
    uint16_t length = in.u16();
    const uint8_t* bytes = in.bytes(length);
    if (!in.ok()) return refuse("is truncated");
    std::string name;
    if (!readBoneName(bytes, length, name)) return refuse("has a bone name over 255 bytes or without its end");
    m_boneIndex.push_back(c_unresolved);
    m_boneIds.push_back(names.findOrAdd(name));
  }
  int32_t frames = in.i32();
  m_frameCount = static_cast<uint16_t>(frames);
  m_precisionBits = in.u8();
  if (!in.ok()) return refuse("is truncated");
  if (m_precisionBits == 0) return refuse("has precision bits 0");
  m_scale = static_cast<float>(1.0 / (std::ldexp(1.0, m_precisionBits) - 1.0));
  m_boneCount = static_cast<uint8_t>(boneCount);
  m_channels.resize(boneCount);
  MemoryAccounting& accounting = memoryAccounting();
  auto account = [&](int32_t bytes) {
    accounting.add("Animation", "", "", bytes);
    m_accounted.push_back(bytes);
  };
  account(static_cast<int32_t>(boneCount * sizeof(Channels) + 4));

  for (int b = 0; b < boneCount; ++b) {
    Channels& bone = m_channels[b];
    uint16_t wordCount = in.u16();
    bone.words.reserve(wordCount);
    account(wordCount * 2 + 4);
    for (int c = 0; c < c_channels; ++c) {
      uint16_t channelWords = in.u16();
      if (!in.ok()) return refuse("is truncated");
      if (bone.words.size() + channelWords > wordCount) return refuse("has channel words past the bone's count");
      const uint8_t* bytes = in.bytes(size_t{channelWords} * 2);
      if (!in.ok()) return refuse("is truncated");
      size_t start = bone.words.size();
      for (int w = 0; w < channelWords; ++w) bone.words.push_back(getLE16(bytes + 2 * w));
      // Every run must stay inside its channel, and the runs must cover the clip.
      size_t end = bone.words.size(), at = start;
      int covered = 0;
      while (at < end && covered < m_frameCount) {
        uint16_t header = bone.words[at];
        int frames = header & 0x7f;
        size_t length = header >> 8;
        size_t needed = (header & 0x80) ? 2 : 1 + static_cast<size_t>(frames);
        if (length < needed || at + length > end) return refuse("has a run that leaves its channel");
        covered += frames;
        at += length;
      }
      if (covered < m_frameCount) return refuse("has runs that cover fewer frames than the clip");
      if (c < 6) bone.channelEnd[c] = static_cast<uint16_t>(end);
    }
  }
  return true;
}

void BoneAnimation::setPlaybackFlags(uint8_t x, uint8_t y, uint8_t z) {
  m_removeTranslation[0] = x != 0;
  m_removeTranslation[1] = y != 0;
  m_removeTranslation[2] = z != 0;
}

bool BoneAnimation::writeToStream(io::IStream*) { return true; }

float BoneAnimation::channelValue(int bone, int channel, int frame) const {
  if (bone < 0 || bone >= getBoneCount() || channel < 0 || channel >= c_channels) return 0.0f;
  const Channels& c = m_channels[bone];
  size_t at = channel == 0 ? 0 : c.channelEnd[channel - 1];
  size_t end = channel < 6 ? c.channelEnd[channel] : c.words.size();
  while (at < end) {
    uint16_t header = c.words[at];
    int frames = header & 0x7f;
    size_t length = header >> 8;
    if (frame >= frames) {
      frame -= frames;
      if (length == 0) break;
      at += length;
      continue;
    }
    size_t index = at + 1 + ((header & 0x80) ? 0 : static_cast<size_t>(frame));
    if (index >= end) break;
    return static_cast<float>(static_cast<int16_t>(c.words[index])) * m_scale;
  }
  return 0.0f;
}

bool BoneAnimation::computeKeys(float position, int& key0, int& key1, float& fraction) const {
  int n = m_frameCount;
  if (n == 0) return false;
  if (!std::isfinite(position)) position = 0.0f;
  int scale = n;
  if (!m_looping) {
    if (position >= 1.0f && n >= 2) {
      key0 = n - 2;
      key1 = n - 1;
      fraction = 1.0f;
      return true;
    }
    if (position < 0.0f) {
      key0 = key1 = 0;
      fraction = 0.0f;
      return true;
    }
    scale = n - 1;
  }
  float u = position - std::trunc(position);
  if (u < 0.0f) u += 1.0f;
  float x = u * static_cast<float>(scale);
  int k = static_cast<int>(x);
  fraction = x - static_cast<float>(k);
  key0 = k % n;
  key1 = (key0 + 1) % n;
  return true;
}

Quat BoneAnimation::rotationAt(int bone, int frame) const {
  return Quat(channelValue(bone, 0, frame), channelValue(bone, 1, frame), channelValue(bone, 2, frame),
              channelValue(bone, 3, frame));
}

Vec3 BoneAnimation::translationAt(int bone, int frame) const {
  return Vec3(channelValue(bone, 4, frame), channelValue(bone, 5, frame), channelValue(bone, 6, frame));
}

void BoneAnimation::sample(Skeleton& skeleton, float position, float weight, int lodArg) {
  if (!m_resolved) {
    for (size_t b = 0; b < m_boneIndex.size(); ++b) {
      if (m_boneIndex[b] != c_unresolved) continue;
      uint16_t index = skeleton.findBone(m_boneIds[b]);
      m_boneIndex[b] = index == Skeleton::c_noBone ? c_missingBone : index;
    }
    m_boneIds.clear();
    m_resolved = true;
  }
  bool interpolate = true;
  if (lodArg > 0 && (lodArg & c_noInterpolation)) {
    lodArg &= ~c_noInterpolation;
    interpolate = false;
  }
  int key0, key1;
  float fraction;
  if (!computeKeys(position, key0, key1, fraction)) return;

  for (int b = 0; b < getBoneCount(); ++b) {
    uint16_t index = m_boneIndex[b];
    // A clip resolved against a skeleton with more bones than this one skips them.
    if (index >= c_missingBone || index >= skeleton.getBoneCount()) continue;
    Bone& bone = skeleton.bone(index);
    if (lodArg >= 0 && bone.depth > lodArg) continue;
    Quat q0 = rotationAt(b, key0);
    Vec3 t0 = translationAt(b, key0);
    if (!interpolate) {
      setRotationRows(bone.localMatrix, q0);
      bone.localMatrix.setRow(3, t0, 1.0f);
      continue;
    }
    Quat q;
    q.slerp(q0, rotationAt(b, key1), fraction);
    Vec3 t1 = translationAt(b, key1);
    if (t0 == t1) {
      skeleton.setBoneRotation(index, q, &t0, weight);
      continue;
    }
    Vec3 t = t0 + (t1 - t0) * fraction;
    if (weight >= 1.0f) {
      setRotationRows(bone.localMatrix, q);
      bone.localMatrix.setRow(3, t, 1.0f);
      continue;
    }
    Quat current, blended;
    current.fromMatrix(bone.localMatrix);
    blended.slerp(current, q, weight);
    setRotationRows(bone.localMatrix, blended);
    Vec3 now = bone.localMatrix.row(3);
    bone.localMatrix.setRow(3, now + (t - now) * weight, 1.0f);
  }
}

}  // namespace orka::tes2::geom
