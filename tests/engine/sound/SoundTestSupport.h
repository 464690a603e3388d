#pragma once
// What the sound tests share: WAV files written field by field (and by sox),
// a loopback device installed as the process's sound device, voices made as
// the voice pool makes them, and a log recorder.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/sound/SoundBuffer.h"
#include "engine/sound/SoundFileReader.h"
#include "engine/sound/Voice.h"
#include "platform/sound/SoundApi.h"
#include "tests/common/MemoryFileManager.h"
#include "tests/common/TempDir.h"

namespace orka::test {

// The parts of a WAV file, each of which a test may spoil.
struct WavLayout {
  std::vector<int16_t> samples;
  uint16_t formatTag = 1;
  uint16_t channels = 1;
  uint32_t rate = 22050;
  uint16_t bits = 16;
  uint32_t fmtLength = 16;  // 16 or more; bytes past 16 are zeros
  std::string between;      // whole chunks between "fmt " and "data"
  int64_t dataLength = -1;  // the data chunk's stated length; -1: the samples' size
};
std::string makeWav(const WavLayout& layout);
// A canonical mono 22050 Hz file of the samples.
std::string makeWav(std::vector<int16_t> samples);
std::vector<int16_t> constantSamples(size_t count, int16_t value);
std::vector<int16_t> rampSamples(size_t count);

// Runs sox with the arguments (the output path last); false when sox fails.
bool runSox(const std::string& arguments);
// The 16-bit samples of a WAV file's data chunk (the canonical layout sox writes).
std::vector<int16_t> wavSamples(const std::string& bytes);

// Collects log lines of the levels DTError and DTLog while it lives.
class LogRecorder {
 public:
  LogRecorder();
  ~LogRecorder();
  std::vector<std::string> lines;
  bool contains(const std::string& part) const;
};

// A loopback device (mono floats unless told otherwise) as the process's sound
// device, with the listener, a file manager serving memory and a temp folder.
class SoundFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Sets up the device with a format other than the default.
  void openDevice(const platform::LoopbackFormat& format);

  // A voice as the pool makes one: silent ring, playing looped, muted.
  tes2::sound::Voice* makeVoice(bool positioned, uint32_t bytes, uint32_t channels = 1, uint32_t rate = 22050);
  // The voice lent with that loop flag.
  static tes2::sound::Voice* lent(tes2::sound::Voice* voice, bool looping) {
    voice->loop = looping;
    return voice;
  }
  // Renders frames of the mix (mono floats).
  std::vector<float> render(uint32_t frames);
  void addFile(const std::string& name, const std::string& bytes) { files.add(name, bytes); }

  MemoryFileManager files;
  TempDir temp{"sound"};
  tes2::sound::SoundFileReader reader;
  platform::ISoundLoopback* loopback = nullptr;
  std::vector<std::unique_ptr<tes2::sound::Voice>> voices;
};

}  // namespace orka::test
