#pragma once
// What the program tests read of the sound a player hears: the program
// started with the sound library's file writer as its sound device (a real
// output that mixes in real time, as a card does), and the power of one
// frequency in what it wrote.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/common/BuildPaths.h"
#include "tests/common/TempDir.h"

namespace orka::ks {

// The power of one frequency in 16-bit samples at the given rate (Goertzel),
// the samples weighed by a Hann window, so that a strong tone a few hertz
// away leaks little into it.
inline double powerAt(const std::vector<int16_t>& samples, double rate, double frequency) {
  const double coefficient = 2.0 * std::cos(2.0 * M_PI * frequency / rate);
  const double step = samples.size() > 1 ? 2.0 * M_PI / double(samples.size() - 1) : 0.0;
  double before = 0, last = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    const double weight = 0.5 - 0.5 * std::cos(step * double(i));
    const double now = weight * samples[i] / 32768.0 + coefficient * last - before;
    before = last;
    last = now;
  }
  if (samples.empty()) return 0;
  return (last * last + before * before - coefficient * last * before) / double(samples.size());
}

// The most power of one frequency in any quarter second of the samples, a
// twentieth of a second apart. A short sound near either end of a long
// window counts for little under its Hann weights: a strike's tick of 0.15 s
// that came just after the press measured 60 times fainter in one run than
// in another over the 1.5 s after it.
inline double peakPowerAt(const std::vector<int16_t>& samples, double rate, double frequency) {
  const size_t block = size_t(0.25 * rate), hop = std::max<size_t>(1, size_t(0.05 * rate));
  if (samples.size() <= block) return powerAt(samples, rate, frequency);
  double most = 0;
  for (size_t at = 0; at + block <= samples.size(); at += hop)
    most = std::max(most, powerAt(std::vector<int16_t>(samples.begin() + long(at), samples.begin() + long(at + block)),
                                  rate, frequency));
  return most;
}

// The most power of any frequency from low to high in the samples, for a
// tone whose pitch the mix may move a little (the motion of its source and
// of the listener): the frequencies are a quarter of the window's resolution
// apart, so the tone's own is never missed by more than a decibel.
inline double bandPowerAt(const std::vector<int16_t>& samples, double rate, double low, double high) {
  if (samples.size() < 2) return 0;
  const double step = 0.5 * rate / double(samples.size());
  double most = 0;
  for (double frequency = low; frequency <= high; frequency += step)
    most = std::max(most, powerAt(samples, rate, frequency));
  return most;
}

// Writes "kestal-wave.sh" into the folder: the program as the README starts
// it, its sound going into the folder's "output.wav". Its path.
inline std::string writeWaveOutputProgram(const orka::test::TempDir& dir) {
  dir.write("alsoft.conf", "[wave]\nfile = " + dir.at("output.wav") + "\n");
  dir.write("kestal-wave.sh", "#!/bin/sh\nALSOFT_DRIVERS=wave ALSOFT_CONF='" + dir.at("alsoft.conf") + "' exec '" +
                                  ORKA_KESTAL_PATH + "' \"$@\"\n");
  std::system(("chmod +x '" + dir.at("kestal-wave.sh") + "'").c_str());
  return dir.at("kestal-wave.sh");
}

// Where a wave file's samples start and how many bytes a frame of them takes,
// read from its "fmt " and "data" chunks; zero when it is none.
struct WaveLayout {
  size_t dataOffset = 0;
  uint32_t rate = 0;
  uint32_t frameBytes = 0;
};

inline WaveLayout waveLayout(const std::string& bytes) {
  auto word = [&](size_t at) {
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
           uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
  };
  WaveLayout layout;
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return {};
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id = bytes.substr(at, 4);
    const uint32_t size = word(at + 4);
    if (id == "fmt " && at + 24 <= bytes.size()) {
      layout.rate = word(at + 12);
      layout.frameBytes = uint32_t(uint8_t(bytes[at + 20])) | uint32_t(uint8_t(bytes[at + 21])) << 8;
    } else if (id == "data") {
      layout.dataOffset = at + 8;
      return layout.rate && layout.frameBytes ? layout : WaveLayout{};
    }
    // The writer may leave a chunk's size open until it closes the file.
    if (size == 0 || size > bytes.size()) return {};
    at += 8 + size + (size & 1);
  }
  return {};
}

// The sample number that a size of the output file (as a drive noted it
// while the program wrote it) marks in the output converted to mono at the rate.
inline size_t sampleAtSize(const WaveLayout& layout, double bytes, double rate) {
  if (layout.frameBytes == 0 || bytes <= double(layout.dataOffset)) return 0;
  return size_t((bytes - double(layout.dataOffset)) / layout.frameBytes * rate / layout.rate);
}

// 16-bit mono samples from raw bytes (as sox writes them with "-t raw -b 16").
inline std::vector<int16_t> samplesOf(const std::string& raw) {
  std::vector<int16_t> samples(raw.size() / 2);
  std::memcpy(samples.data(), raw.data(), samples.size() * 2);
  return samples;
}

}  // namespace orka::ks
