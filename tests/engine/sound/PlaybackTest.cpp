// The voice manager on the loopback device with its own thread feeding the
// rings, as the game runs it: what is played through a handle is heard.
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "tests/engine/sound/VoiceTestSupport.h"

namespace orka::test {
namespace {

using namespace tes2;
using namespace tes2::sound;
using Clock = std::chrono::steady_clock;

constexpr uint32_t c_rate = 22050;

// Calls threadStep at a fixed rate on a thread of its own while it lives.
class FeedThread {
 public:
  explicit FeedThread(int hz) : m_period(std::chrono::microseconds(1000000 / hz)) {
    m_thread = std::thread([this] {
      auto next = Clock::now();
      while (!m_stop.load()) {
        voiceManager().threadStep();
        next += m_period;
        std::this_thread::sleep_until(next);
      }
    });
  }
  ~FeedThread() {
    m_stop.store(true);
    m_thread.join();
  }

 private:
  std::chrono::microseconds m_period;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

class PlaybackTest : public VoiceFixture {
 protected:
  void SetUp() override {
    VoiceFixture::SetUp();
    SoundSettings& s = soundSettings();
    s.outputQuality = 1;
    s.soundBufferCacheSize = 300;
    s.reserve2dMonoChans = Vec3(1, 1, 1);
    vm().setVoiceSetting(3);
  }

  // Main steps at 15 Hz in real time, each rendering its stretch of the mix;
  // `act` runs before each step.
  template <typename Act>
  std::vector<float> run(int ticks, Act act) {
    FeedThread feed(20);
    std::vector<float> mix;
    const uint32_t frames = c_rate / 15;
    auto next = Clock::now();
    for (int tick = 0; tick < ticks; ++tick) {
      std::vector<float> part = render(frames);
      mix.insert(mix.end(), part.begin(), part.end());
      act(tick);
      step();
      next += std::chrono::microseconds(1000000 / 15);
      std::this_thread::sleep_until(next);
    }
    return mix;
  }

  // Plays the tone once through a handle; gives the mix and whether it has ended.
  std::vector<float> playTone(float master, bool& ended) {
    vm().setMasterVolume(master);
    uint32_t index = player("tone.wav", false, false);
    EXPECT_NE(index, 0u);
    SoundHandle handle;
    std::vector<float> mix = run(27, [&](int tick) {
      if (tick == 1) handle = playNew(index);
    });
    ended = !vm().getSamplePlayer(index)->hasPlays() && vm().activeArray().empty();
    return mix;
  }
};

size_t firstSound(const std::vector<float>& mix) {
  for (size_t i = 0; i < mix.size(); ++i)
    if (std::fabs(mix[i]) > 0.01f) return i;
  return mix.size();
}

TEST_F(PlaybackTest, ToneThroughAHandleIsHeardAndStopsAtItsEnd) {
  ASSERT_TRUE(runSox("-n -r 22050 -b 16 -c 1 " + temp.at("tone.wav") + " synth 1.0 sine 440 vol 0.5"));
  bool ended = false;
  std::vector<float> mix = playTone(1.0f, ended);
  EXPECT_TRUE(ended);
  size_t start = firstSound(mix);
  ASSERT_LT(start + c_rate + 2000, mix.size());
  // One second of tone: 880 sign changes.
  int crossings = 0;
  float peak = 0.0f;
  for (size_t i = start + 1; i < start + c_rate; ++i) {
    if ((mix[i - 1] < 0.0f) != (mix[i] < 0.0f)) ++crossings;
    peak = std::max(peak, std::fabs(mix[i]));
  }
  EXPECT_NEAR(crossings, 880, 2);
  EXPECT_NEAR(peak, 0.5f, 0.01f);
  // Then silence.
  for (size_t i = start + c_rate + 10; i < mix.size(); ++i) ASSERT_NEAR(mix[i], 0.0f, 1e-3f) << "frame " << i;

  // At master volume 0.5 the same tone comes at the device's level for 0.5.
  vm().shutdownSamplePlayers();
  std::vector<float> quiet = playTone(0.5f, ended);
  EXPECT_TRUE(ended);
  size_t quietStart = firstSound(quiet);
  ASSERT_LT(quietStart + c_rate, quiet.size());
  float quietPeak = 0.0f;
  for (size_t i = quietStart; i < quietStart + c_rate - 100; ++i) quietPeak = std::max(quietPeak, std::fabs(quiet[i]));
  EXPECT_NEAR(quietPeak / peak, 0.5017f, 0.002f);
}

// Plays, stops and voice releases on the main thread while the feed thread
// runs at 50 Hz; meant to be run under ThreadSanitizer as well.
TEST_F(PlaybackTest, FeedThreadRunsBesidePlaysStopsAndReleases) {
  addFile("blip.wav", makeWav(rampSamples(4000)));
  addFile("hum.wav", makeWav(constantSamples(5000, 3000)));
  uint32_t blip = player("blip.wav", true, false);
  uint32_t hum = player("hum.wav", false, true);
  ASSERT_TRUE(blip && hum);
  std::vector<SoundHandle> handles;
  FeedThread feed(50);
  const uint32_t frames = c_rate / 15;
  auto end = Clock::now() + std::chrono::seconds(10);
  auto next = Clock::now();
  int tick = 0;
  while (Clock::now() < end) {
    render(frames);
    switch (tick % 5) {
      case 0: handles.push_back(playNew(blip)); break;
      case 1: handles.push_back(playNew(hum, [&](SampleInstance& s) { s.setPosition(Vec3(float(tick % 7), 0, 0)); })); break;
      case 2:
        if (!handles.empty()) {
          handles.front().stop();
          handles.erase(handles.begin());
        }
        break;
      case 3: handles.push_back(playNew(blip)); break;
      default:
        if (tick % 15 == 4) vm().releaseVoices();
    }
    step();
    ++tick;
    next += std::chrono::microseconds(1000000 / 15);
    std::this_thread::sleep_until(next);
  }
  EXPECT_GT(tick, 100);
  EXPECT_LE(vm().activeArray().size(), vm().getVoiceCount());
}

// The releasing side races the voice thread: while the feed thread steps as
// fast as it can, the main thread plays and stops, takes voices back, builds
// a new pool and drops every sample player, many times over.
TEST_F(PlaybackTest, VoiceThreadRacesPoolRebuildsAndPlayerShutdowns) {
  addFile("blip.wav", makeWav(rampSamples(4000)));
  addFile("hum.wav", makeWav(constantSamples(5000, 3000)));
  FeedThread feed(2000);
  std::vector<SoundHandle> handles;
  for (int round = 0; round < 300; ++round) {
    const uint32_t blip = player("blip.wav", true, false);
    const uint32_t hum = player("hum.wav", false, true);
    ASSERT_TRUE(blip && hum) << round;
    for (int i = 0; i < 4; ++i) {
      handles.push_back(playNew(i % 2 ? hum : blip));
      step();
      render(64);
    }
    switch (round % 4) {
      case 0:
        handles.front().stop();
        handles.erase(handles.begin());
        break;
      case 1: vm().releaseVoices(); break;
      case 2: vm().setVoiceSetting(2 + uint32_t(round % 3)); break;
      default:
        handles.clear();
        vm().shutdownSamplePlayers();
    }
    step();
  }
  EXPECT_LE(vm().activeArray().size(), vm().getVoiceCount());
}

}  // namespace
}  // namespace orka::test
