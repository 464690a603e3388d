// Buffers streaming samples into loopback voices: the mix is read back and
// compared with the file, update by update.
#include <cmath>
#include <memory>

#include "engine/sound/Sound2DBuffer.h"
#include "tests/engine/sound/SoundTestSupport.h"

namespace orka::test {
namespace {

using namespace tes2::sound;
using namespace platform;

constexpr uint32_t c_ring = 4410;     // bytes: 0.1 s of mono 16-bit at 22050 Hz
constexpr uint32_t c_stepFrames = 1102;

class StreamingTest : public SoundFixture {
 protected:
  // Renders and updates until the buffer stops (or the step limit), then one more step.
  std::vector<float> playOut(SoundBuffer& buffer, int maxSteps, int* stepsTaken = nullptr,
                             uint32_t stepFrames = c_stepFrames) {
    std::vector<float> mix;
    int steps = 0;
    while (buffer.isActive() && steps < maxSteps) {
      std::vector<float> part = render(stepFrames);
      mix.insert(mix.end(), part.begin(), part.end());
      buffer.update();
      ++steps;
    }
    if (stepsTaken) *stepsTaken = steps;
    std::vector<float> tail = render(stepFrames);
    mix.insert(mix.end(), tail.begin(), tail.end());
    return mix;
  }
};

TEST_F(StreamingTest, ToneFromSoxPlaysInOrderThenSilenceAndStopsAtItsLength) {
  ASSERT_TRUE(runSox("-n -r 22050 -b 16 -c 1 " + temp.at("t.wav") + " synth 1.3 sine 440 vol 0.5"));
  std::vector<int16_t> samples = wavSamples(readWholeFile(temp.at("t.wav")));
  ASSERT_EQ(samples.size(), 28665u);

  std::unique_ptr<Sound2DBuffer> buffer(create2DBuffer());
  ASSERT_TRUE(buffer->load("t.wav"));
  buffer->setVolume(1.0f);
  Voice* voice = makeVoice(false, c_ring);
  render(500);  // the voice has been looping in silence for a while
  ASSERT_TRUE(buffer->attach(lent(voice, false)));

  std::vector<float> mix;
  uint64_t playedBeforeStop = 0;
  int steps = 0;
  while (buffer->isActive() && steps < 100) {
    std::vector<float> part = render(c_stepFrames);
    mix.insert(mix.end(), part.begin(), part.end());
    playedBeforeStop = buffer->playedBytes();
    buffer->update();
    ++steps;
  }
  ASSERT_FALSE(buffer->isActive());
  // It stops at the first update at which 57,330 bytes have played.
  EXPECT_GE(buffer->playedBytes(), 57330u);
  EXPECT_LT(playedBeforeStop, 57330u);
  EXPECT_EQ(steps, 27);
  std::vector<float> tail = render(c_stepFrames);
  mix.insert(mix.end(), tail.begin(), tail.end());

  ASSERT_GT(mix.size(), samples.size());
  for (size_t i = 0; i < samples.size(); ++i)
    ASSERT_NEAR(mix[i], samples[i] / 32768.0f, 0.01f) << "frame " << i;
  for (size_t i = samples.size(); i < mix.size(); ++i) ASSERT_NEAR(mix[i], 0.0f, 1e-4f) << "frame " << i;
}

TEST_F(StreamingTest, SampleShorterThanTheFreeSpanIsFollowedByZerosAndStopsAtItsEnd) {
  addFile("short.wav", makeWav(rampSamples(300)));
  std::unique_ptr<Sound2DBuffer> buffer(create2DBuffer());
  ASSERT_TRUE(buffer->load("short.wav"));
  buffer->setVolume(1.0f);
  Voice* voice = makeVoice(false, c_ring);
  render(300);
  ASSERT_TRUE(buffer->attach(lent(voice, false)));
  int steps = 0;
  std::vector<float> mix = playOut(*buffer, 10, &steps);
  EXPECT_EQ(steps, 1);
  EXPECT_FALSE(buffer->isActive());
  std::vector<int16_t> ramp = rampSamples(300);
  for (size_t i = 0; i < ramp.size(); ++i) ASSERT_NEAR(mix[i], ramp[i] / 32768.0f, 1e-4f) << "frame " << i;
  for (size_t i = ramp.size(); i < mix.size(); ++i) ASSERT_NEAR(mix[i], 0.0f, 1e-4f) << "frame " << i;
}

// Looping buffers told to end (attach with no voice): the pass that plays ends,
// and data of the next pass already in the ring is replaced by zeros.
TEST_F(StreamingTest, LoopingBufferStopsExactlyAtTheEndOfThePlayingPass) {
  struct Case {
    uint32_t frames;  // of the sample
    int stepsBeforeEnd;
    uint32_t stepFrames;
  };
  // Samples shorter and longer than the ring. The short one always has the
  // next pass written ahead, so the write position steps back; with short
  // steps it steps back past the ring's start.
  for (Case c : {Case{700, 3, c_stepFrames}, Case{700, 4, c_stepFrames}, Case{3000, 2, c_stepFrames},
                 Case{3000, 5, c_stepFrames}, Case{700, 5, 300}, Case{700, 6, 300}, Case{700, 7, 300}, Case{700, 8, 300}}) {
    SCOPED_TRACE(testing::Message() << c.frames << " frames, " << c.stepsBeforeEnd << " steps of " << c.stepFrames);
    std::string name = "loop" + std::to_string(c.frames) + ".wav";
    addFile(name, makeWav(rampSamples(c.frames)));
    std::unique_ptr<Sound2DBuffer> buffer(create2DBuffer());
    ASSERT_TRUE(buffer->load(name));
    buffer->setVolume(1.0f);
    Voice* voice = makeVoice(false, c_ring);
    render(123);
    ASSERT_TRUE(buffer->attach(lent(voice, true)));
    std::vector<float> mix;
    for (int i = 0; i < c.stepsBeforeEnd; ++i) {
      std::vector<float> part = render(c.stepFrames);
      mix.insert(mix.end(), part.begin(), part.end());
      buffer->update();
    }
    ASSERT_TRUE(buffer->isActiveLooping());
    ASSERT_TRUE(buffer->attach(nullptr));
    std::vector<float> rest = playOut(*buffer, 40, nullptr, c.stepFrames);
    mix.insert(mix.end(), rest.begin(), rest.end());
    EXPECT_FALSE(buffer->isActive());

    // Whole passes, then nothing but silence.
    std::vector<int16_t> ramp = rampSamples(c.frames);
    size_t end = 0;
    while (end < mix.size() && std::fabs(mix[end]) > 1e-4f) ++end;
    ASSERT_EQ(end % c.frames, 0u) << "silence begins at frame " << end;
    EXPECT_GE(end, static_cast<size_t>(c.stepsBeforeEnd) * c.stepFrames);
    for (size_t i = 0; i < end; ++i) ASSERT_NEAR(mix[i], ramp[i % c.frames] / 32768.0f, 1e-4f) << "frame " << i;
    for (size_t i = end; i < mix.size(); ++i) ASSERT_NEAR(mix[i], 0.0f, 1e-4f) << "frame " << i;
  }
}

TEST_F(StreamingTest, AttachWithoutSampleIsRefusedAndStopWithoutVoiceIsFalse) {
  LogRecorder log;
  std::unique_ptr<Sound2DBuffer> buffer(create2DBuffer());
  EXPECT_FALSE(buffer->attach(lent(makeVoice(false, c_ring), false)));
  EXPECT_FALSE(buffer->isActive());
  EXPECT_FALSE(buffer->stop());
  buffer->update();  // nothing attached: nothing happens
  EXPECT_FALSE(log.contains("Messed up states"));
}

}  // namespace
}  // namespace orka::test
