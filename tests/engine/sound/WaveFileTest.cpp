// The WAV reader's refusals and the sample cache's sharing.
#include <memory>

#include "engine/sound/Sound2DBuffer.h"
#include "engine/sound/SoundDevice.h"
#include "engine/sound/WaveFile.h"
#include "tests/engine/sound/SoundTestSupport.h"

namespace orka::test {
namespace {

using namespace tes2::sound;

class WaveFileTest : public SoundFixture {};

std::string chunk(const std::string& tag, const std::string& body) {
  std::string out = tag;
  uint32_t n = static_cast<uint32_t>(body.size());
  for (int i = 0; i < 4; ++i) out += static_cast<char>((n >> (8 * i)) & 0xff);
  return out + body + (n & 1 ? std::string(1, '\0') : "");
}

TEST_F(WaveFileTest, RefusesWhatTheVoicesCannotPlayAndLoadsLongerLayouts) {
  WavLayout good;
  good.samples = rampSamples(100);
  std::string canonical = makeWav(good);
  auto spoil = [&](auto change) {
    WavLayout layout = good;
    change(layout);
    return makeWav(layout);
  };
  struct Case {
    const char* name;
    std::string bytes;
    bool loads;
    const char* why;  // part of the message
    uint32_t dataBytes;
  };
  ASSERT_TRUE(runSox("-n -r 22050 -b 8 -c 1 " + temp.at("eight.wav") + " synth 0.05 sine 440"));
  ASSERT_TRUE(runSox("-n -r 22050 -b 16 -c 3 " + temp.at("three.wav") + " synth 0.05 sine 440"));
  std::vector<Case> cases = {
      {"riff-only.wav", canonical.substr(0, 4), false, "not a WAVE file", 0},
      {"no-riff.wav", "RIFX" + canonical.substr(4), false, "no RIFF header", 0},
      {"cut-header.wav", canonical.substr(0, 30), false, "fmt chunk cut short", 0},
      {"cut-before-data.wav", canonical.substr(0, 40), false, "no data chunk", 0},
      {"not-wave.wav", "RIFF\x04\0\0\0AVI ", false, "not a WAVE file", 0},
      {"eight.wav", readWholeFile(temp.at("eight.wav")), false, "not 16-bit PCM", 0},
      {"three.wav", readWholeFile(temp.at("three.wav")), false, "", 0},
      {"zero-hz.wav", spoil([](WavLayout& s) { s.rate = 0; }), false, "sample rate 0", 0},
      {"no-channels.wav", spoil([](WavLayout& s) { s.channels = 0; }), false, "not 1 or 2 channels", 0},
      {"float.wav", spoil([](WavLayout& s) { s.formatTag = 3; }), false, "not 16-bit PCM", 0},
      {"empty.wav", spoil([](WavLayout& s) { s.samples.clear(); }), false, "no sample data", 0},
      {"short-fmt.wav", spoil([](WavLayout& s) { s.fmtLength = 14; }), false, "fmt chunk too short", 0},
      {"past-end.wav", spoil([](WavLayout& s) { s.dataLength = 1000001; }), true, "", 200},
      {"past-end-no-frame.wav", canonical.substr(0, 45), false, "no sample data", 0},
      {"odd-past-end.wav", canonical + "\x01", true, "", 200},
      {"fmt40.wav", spoil([](WavLayout& s) { s.fmtLength = 40; }), true, "", 200},
      {"list.wav", spoil([](WavLayout& s) { s.between = chunk("LIST", "INFOISFT\x03\0\0\0ab"); }), true, "", 200},
      {"odd-chunk.wav", spoil([](WavLayout& s) { s.between = chunk("junk", "abc"); }), true, "", 200},
  };
  WavLayout fast = good;
  fast.channels = 2;
  fast.rate = 0x80000000u;  // bytes per second wrap to 0 in 32 bits
  fast.samples = rampSamples(200);
  cases.push_back({"huge-rate.wav", makeWav(fast), true, "", 400});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    addFile(c.name, c.bytes);
    LogRecorder log;
    WaveFile* wave = new WaveFile();
    EXPECT_EQ(wave->open(c.name), c.loads);
    if (c.loads) {
      EXPECT_EQ(wave->dataSize(), c.dataBytes);
      EXPECT_EQ(wave->format().cbSize, 18);
      if (wave->format().nChannels == 1) {
        EXPECT_EQ(wave->format().nSamplesPerSec, 22050u);
      }
      std::unique_ptr<Sound2DBuffer> buffer(create2DBuffer());
      EXPECT_TRUE(buffer->load(c.name));
    } else {
      ASSERT_FALSE(log.lines.empty());
      EXPECT_NE(log.lines.back().find(c.name), std::string::npos) << log.lines.back();
      EXPECT_NE(log.lines.back().find(c.why), std::string::npos) << log.lines.back();
      std::unique_ptr<Sound2DBuffer> buffer(create2DBuffer());
      EXPECT_FALSE(buffer->load(c.name));
    }
    wave->release();
  }
  EXPECT_TRUE(sampleCache().empty());
  EXPECT_EQ(sampleMemory(), 0u);
}

TEST_F(WaveFileTest, MissingFileIsRefusedWithItsName) {
  LogRecorder log;
  std::unique_ptr<Sound2DBuffer> buffer(create2DBuffer());
  EXPECT_FALSE(buffer->load("sounds/none.wav"));
  EXPECT_TRUE(log.contains("sounds/none.wav"));
  EXPECT_FALSE(buffer->attach(lent(makeVoice(false, 4410), false)));
}

TEST_F(WaveFileTest, TwoBuffersOfOneFileShareOneEntryFreedWithTheLast) {
  addFile("shared.wav", makeWav(rampSamples(44100)));
  auto first = std::unique_ptr<Sound2DBuffer>(create2DBuffer());
  auto second = std::unique_ptr<Sound2DBuffer>(create2DBuffer());
  ASSERT_TRUE(first->load("shared.wav"));
  int opensAfterFirst = files.opens;
  ASSERT_TRUE(second->load("shared.wav"));
  EXPECT_EQ(files.opens, opensAfterFirst) << "read once";
  ASSERT_EQ(sampleCache().size(), 1u);
  const SampleEntry& entry = sampleCache().at("shared.wav");
  EXPECT_EQ(first->sample(), second->sample());
  EXPECT_EQ(entry.refCount, 2u);
  EXPECT_EQ(entry.size, 88200u);
  EXPECT_EQ(entry.seconds, 2u);
  EXPECT_EQ(entry.rate, 22050u);
  EXPECT_EQ(sampleMemory(), 88200u);
  first.reset();
  ASSERT_EQ(sampleCache().size(), 1u);
  EXPECT_EQ(sampleCache().at("shared.wav").refCount, 1u);
  EXPECT_NE(second->sample()->data, nullptr);
  second.reset();
  EXPECT_TRUE(sampleCache().empty());
  EXPECT_EQ(sampleMemory(), 0u);
}

TEST_F(WaveFileTest, ReleasedDataIsReadAgainForTheNextLoad) {
  addFile("again.wav", makeWav(rampSamples(1000)));
  auto first = std::unique_ptr<Sound2DBuffer>(create2DBuffer());
  ASSERT_TRUE(first->load("again.wav"));
  first->releaseSampleData();
  EXPECT_EQ(sampleMemory(), 0u);
  EXPECT_FALSE(first->attach(lent(makeVoice(false, 4410), false)));
  auto second = std::unique_ptr<Sound2DBuffer>(create2DBuffer());
  ASSERT_TRUE(second->load("again.wav"));
  EXPECT_EQ(sampleCache().at("again.wav").refCount, 2u);
  EXPECT_EQ(sampleMemory(), 2000u);
  first.reset();
  second.reset();
  EXPECT_TRUE(sampleCache().empty());
  EXPECT_EQ(sampleMemory(), 0u);
}

}  // namespace
}  // namespace orka::test
