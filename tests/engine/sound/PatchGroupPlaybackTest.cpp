// A patch group heard on the loopback device: a looping tone, its stop (cut
// or faded by a release controller) and the "Release" sample after it.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/sound/PatchGroupSupport.h"

namespace orka::test {
namespace {

using namespace tes2::sound;

// The tone's swing about the window's mean, and the mean (the release sample
// is a constant, so it shows as the mean).
struct Window {
  float swing = 0.0f;
  float mean = 0.0f;
};

Window measure(const std::vector<float>& mix, size_t from, size_t count) {
  Window w;
  if (from + count > mix.size()) {
    ADD_FAILURE() << "window past the mix";
    return w;
  }
  auto first = mix.begin() + static_cast<std::ptrdiff_t>(from);
  auto last = first + static_cast<std::ptrdiff_t>(count);
  auto [low, high] = std::minmax_element(first, last);
  w.swing = (*high - *low) / 2.0f;
  double sum = 0.0;
  for (auto it = first; it != last; ++it) sum += *it;
  w.mean = static_cast<float>(sum / double(count));
  return w;
}

int signChanges(const std::vector<float>& mix, size_t from, size_t count) {
  int changes = 0;
  for (size_t i = from + 1; i < from + count && i < mix.size(); ++i)
    if ((mix[i - 1] < 0.0f) != (mix[i] < 0.0f)) ++changes;
  return changes;
}

class PatchGroupPlaybackTest : public PatchGroupFixture {
 protected:
  void SetUp() override {
    PatchGroupFixture::SetUp();
    addFile("tone.wav", sineWav(440.0f, 0.5f));
    addFile("release.wav", makeWav(constantSamples(c_rate * 2, 8192)));  // 0.25 for 2 s
    addFile("blip.wav", sineWav(440.0f, 0.5f, 0.1f));
  }
  static constexpr size_t c_window = c_rate / 30;  // 15 periods of the tone
};

constexpr const char* c_releaseLines = "load release.wav\nstereo\ntrigger Release\n";
// Volume 1 while no stop runs, falling to 0 over the first 0.5 s of the stop.
constexpr const char* c_fadeLines =
    "beginEffect\ncontrolDestination Volume\ncontrolSource TimeRelease\nenvelope Ramp\n"
    "param 0\nparam 0.5\nparam 1\nparam -1\nparam 0\nparam 1\nendEffect\n";

TEST_F(PatchGroupPlaybackTest, LoopSoundsUntilStopThenTheReleaseSampleIsHeard) {
  struct Case {
    const char* name;
    bool fades;
  } cases[] = {{"cut", false}, {"faded", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string script = std::string("newPatch\nload tone.wav\nstereo\nloop\n") + (c.fades ? c_fadeLines : "") +
                         c_releaseLines;
    auto set = load(script);
    ASSERT_TRUE(set);
    SoundPatchGroupImpl* g = group(*set);
    g->start();
    std::vector<float> before = passes(6);
    Window playing = measure(before, before.size() - c_window, c_window);
    EXPECT_NEAR(playing.swing, 0.5f, 0.02f);
    EXPECT_NEAR(playing.mean, 0.0f, 0.01f);
    // 440 Hz: 176 sign changes in the last 0.2 s.
    EXPECT_NEAR(signChanges(before, before.size() - c_rate / 5, c_rate / 5), 176, 2);

    // A second start leaves the running loop alone.
    SoundHandle voice = *g->voice(0);
    g->start();
    std::vector<float> again = passes(2);
    EXPECT_EQ(*g->voice(0), voice);
    EXPECT_NEAR(measure(again, again.size() - c_window, c_window).swing, 0.5f, 0.02f);

    g->stop();
    std::vector<float> after = passes(15);  // one second
    const size_t perPass = c_passFrames / 2 * 2;
    if (!c.fades) {
      // Silent from the pass after the stop on; only the release constant remains.
      Window cut = measure(after, perPass, c_window);
      EXPECT_LT(cut.swing, 0.01f);
    } else {
      // About half-way down at 0.25 s, gone by 0.6 s.
      Window half = measure(after, c_rate / 4 - c_window / 2, c_window);
      EXPECT_GT(half.swing, 0.15f);
      EXPECT_LT(half.swing, 0.35f);
      Window gone = measure(after, c_rate * 6 / 10, c_window);
      EXPECT_LT(gone.swing, 0.01f);
    }
    Window release = measure(after, c_rate * 7 / 10, c_window);
    EXPECT_NEAR(release.mean, 0.25f, 0.02f);
    EXPECT_TRUE(g->isRegistered());
    set.reset();
    vm().shutdownSamplePlayers();
  }
}

// The environment sound gives its answer every sound frame (start while the
// player hears it, stop while not): the loop starts and ends only when the
// answer changes.
TEST_F(PatchGroupPlaybackTest, AnAnswerRepeatedEveryFrameStartsAndEndsTheLoopOnce) {
  auto set = load("newPatch\nload tone.wav\nstereo\nloop\n");
  ASSERT_TRUE(set);
  SoundPatchGroupImpl* g = group(*set);
  set->startAll();
  passes(1);
  ASSERT_NE(g->voice(0), nullptr);
  const SoundHandle voice = *g->voice(0);
  std::vector<float> hearing;
  for (int frame = 0; frame < 5; ++frame) {
    set->startAll();
    hearing = passes(1);
    ASSERT_NE(g->voice(0), nullptr);
    EXPECT_EQ(*g->voice(0), voice) << "frame " << frame;
  }
  EXPECT_NEAR(measure(hearing, hearing.size() - c_window, c_window).swing, 0.5f, 0.02f);

  std::vector<float> deaf;
  for (int frame = 0; frame < 5; ++frame) {
    set->stopAll();
    deaf = passes(1);
  }
  EXPECT_LT(measure(deaf, deaf.size() - c_window, c_window).swing, 0.01f);

  set->startAll();
  std::vector<float> again = passes(2);
  EXPECT_NEAR(measure(again, again.size() - c_window, c_window).swing, 0.5f, 0.02f);
  set.reset();
  vm().shutdownSamplePlayers();
}

TEST_F(PatchGroupPlaybackTest, ReleaseSampleFollowsAnEndedOneShot) {
  auto set = load(std::string("newPatch\nload blip.wav\nstereo\n") + c_releaseLines);
  ASSERT_TRUE(set);
  SoundPatchGroupImpl* g = group(*set);
  g->start();
  passes(6);
  EXPECT_FALSE(g->isRegistered());  // the blip has ended
  g->stop();
  EXPECT_TRUE(g->isRegistered());
  std::vector<float> after = passes(6);
  EXPECT_NEAR(measure(after, after.size() - c_window, c_window).mean, 0.25f, 0.02f);
  // A second stop during the stop phase changes nothing.
  g->stop();
  EXPECT_TRUE(g->isRegistered());
}

TEST_F(PatchGroupPlaybackTest, StopWithoutStartIsSilent) {
  auto set = load(std::string("newPatch\nload tone.wav\nstereo\nloop\n") + c_releaseLines);
  ASSERT_TRUE(set);
  group(*set)->stop();
  EXPECT_FALSE(group(*set)->isRegistered());
  std::vector<float> mix = passes(6);
  EXPECT_EQ(*std::max_element(mix.begin(), mix.end()), 0.0f);
  EXPECT_EQ(*std::min_element(mix.begin(), mix.end()), 0.0f);
}

TEST_F(PatchGroupPlaybackTest, DeletingTheSetStopsItsLoop) {
  auto set = load("newPatch\nload tone.wav\nstereo\nloop\n");
  ASSERT_TRUE(set);
  set->startAll();
  passes(4);
  set.reset();
  EXPECT_EQ(vm().activePatches().countActivePatches(), 0u);
  std::vector<float> after = passes(4);
  EXPECT_LT(measure(after, after.size() - c_window, c_window).swing, 0.01f);
}

}  // namespace
}  // namespace orka::test
