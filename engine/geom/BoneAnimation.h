#pragma once
// One animation clip: for each animated bone seven compressed channels
// (rotation x, y, z, w and translation x, y, z) over a fixed number of frames.
// Values stay run-length coded 16-bit fixed point and are decoded per sampling.
// Bones are matched to a skeleton by BoneNames id on the first sampling. Main
// thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Quat.h"

namespace orka::tes2::io {
class IStream;
}

namespace orka::tes2::geom {

class Skeleton;

class BoneAnimation {
 public:
  static constexpr int c_channels = 7;
  static constexpr int c_maxBones = 255;
  static constexpr uint16_t c_unresolved = 0xFFFF;
  static constexpr uint16_t c_missingBone = 0xFFFE;
  // lodArg bit: sample the first key only, without interpolation or weight.
  static constexpr int c_noInterpolation = 0x10000;

  struct Channels {
    uint16_t channelEnd[6] = {};  // where channels 0..5 end, in words
    std::vector<uint16_t> words;  // the seven channels back to back
  };

  // Reads the file through the file manager; with a stream (the animation
  // cache) reads nothing and leaves the clip empty. A refused file is logged
  // with its name.
  BoneAnimation(const std::string& fileName, bool& ok, io::IStream* stream);
  ~BoneAnimation();
  BoneAnimation(const BoneAnimation&) = delete;
  BoneAnimation& operator=(const BoneAnimation&) = delete;

  // Parses a whole file held in memory; false (logged) when it is refused.
  bool parse(const uint8_t* data, size_t size);

  void setPlaybackFlags(uint8_t x, uint8_t y, uint8_t z);
  bool writeToStream(io::IStream* stream);
  void setLooping(bool looping) { m_looping = looping; }
  bool isLooping() const { return m_looping; }

  // Writes the clip at a normalised position into the skeleton, blended over
  // what it holds by weight. lodArg < 0 drives every bone, d >= 0 only bones
  // of depth d or less; c_noInterpolation may be added to a positive lodArg.
  void sample(Skeleton& skeleton, float position, float weight, int lodArg);

  // The keys and fraction of a position, as sampling takes them; false for a
  // clip without frames.
  bool computeKeys(float position, int& key0, int& key1, float& fraction) const;
  // The decoded value of a channel at a frame.
  float channelValue(int bone, int channel, int frame) const;

  const std::string& getFileName() const { return m_fileName; }
  uint16_t getFrameCount() const { return m_frameCount; }
  int getBoneCount() const { return static_cast<int>(m_channels.size()); }
  uint8_t getPrecisionBits() const { return m_precisionBits; }
  bool isResolved() const { return m_resolved; }
  const bool* getRemoveTranslation() const { return m_removeTranslation; }

 private:
  bool refuse(const char* what);
  Quat rotationAt(int bone, int frame) const;
  Vec3 translationAt(int bone, int frame) const;

  std::string m_fileName;
  std::vector<uint16_t> m_boneIds;
  std::vector<uint16_t> m_boneIndex;
  bool m_resolved = false;
  uint16_t m_frameCount = 0;
  uint8_t m_boneCount = 0;
  uint8_t m_precisionBits = 15;
  float m_scale = 1.0f / 32767.0f;
  std::vector<Channels> m_channels;
  bool m_looping = false;
  bool m_removeTranslation[3] = {false, false, false};
  std::vector<int32_t> m_accounted;  // bytes of each accounted allocation, released with the clip
};

}  // namespace orka::tes2::geom
