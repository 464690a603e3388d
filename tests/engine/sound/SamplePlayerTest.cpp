// Sample players through the voice manager: the three-step play, slots and
// the spare copy, the copy limit and the take-over orders.
#include "tests/engine/sound/VoiceTestSupport.h"

namespace orka::test {
namespace {

using namespace tes2;
using namespace tes2::sound;

class SamplePlayerTest : public VoiceFixture {
 protected:
  void SetUp() override {
    VoiceFixture::SetUp();
    addFile("tone.wav", makeWav(constantSamples(22050, 1000)));
    vm().setVoiceSetting(12);
  }
};

TEST_F(SamplePlayerTest, PlaysTakeSlotsAndSwapTheSpareCopy) {
  uint32_t index = player("tone.wav", true, false);
  ASSERT_NE(index, 0u);
  SamplePlayer* p = vm().getSamplePlayer(index);
  SampleInstance* loadedFirst = p->getInstanceAt(0);
  SampleInstance* spare = p->spare();
  ASSERT_TRUE(loadedFirst && spare);
  EXPECT_EQ(p->getInstanceAt(1), nullptr);

  SoundHandle first = playNew(index, [&](SampleInstance& copy) { EXPECT_EQ(&copy, spare); });
  EXPECT_EQ(first.handle, 1u);
  step();
  EXPECT_EQ(p->getInstanceAt(0), spare);
  EXPECT_EQ(p->spare(), loadedFirst);
  EXPECT_EQ(p->slotOf(1), 0);
  EXPECT_TRUE(spare->isPlaying());
  EXPECT_EQ(p->copyCount(), 1u);

  SoundHandle second = playNew(index);
  step();
  EXPECT_EQ(p->copyCount(), 2u);
  EXPECT_EQ(p->slotOf(second.handle), 1);
  EXPECT_EQ(p->countPlaying(), 2u);

  // Given out and never committed: dropped by the next play.
  uint32_t loose = p->play();
  EXPECT_EQ(loose, 3u);
  EXPECT_EQ(p->play(), 4u);
  EXPECT_EQ(p->getInstance(loose), nullptr);
  p->start(loose);  // no longer held: ignored
  p->update();
  EXPECT_EQ(p->slotOf(loose), -1);
  EXPECT_EQ(p->slotOf(4), -1);  // 4 was not committed either
  EXPECT_EQ(p->countPlaying(), 2u);

  // The present maximum changes nothing; another stops every play.
  p->setMaxCopies(8);
  EXPECT_EQ(p->countPlaying(), 2u);
  p->setMaxCopies(0);  // the default, 8
  EXPECT_EQ(p->countPlaying(), 2u);
  p->setMaxCopies(1);
  EXPECT_EQ(p->countPlaying(), 0u);
  EXPECT_FALSE(p->hasPlays());
  EXPECT_EQ(p->maxCopies(), 1u);
  // Both old slots stay usable under the smaller maximum.
  playNew(index);
  step();
  EXPECT_EQ(p->countPlaying(), 1u);
}

TEST_F(SamplePlayerTest, HandlesEndWithTheirPlayAndUnknownSamplesGiveNoPlayer) {
  uint32_t index = player("tone.wav", true, false);
  SoundHandle h = playNew(index);
  step();
  SoundHandle copy = h;
  ASSERT_TRUE(copy.acquire());  // still held: its own copy, no new play
  EXPECT_EQ(copy.handle, h.handle);
  h.stop();
  EXPECT_EQ(h.index, 0u);
  EXPECT_FALSE(copy.acquire());  // the one-shot play has ended
  EXPECT_EQ(copy, SoundHandle{});

  LogRecorder log;
  EXPECT_EQ(player("missing.wav", true, false), 0u);
  SoundHandle none = vm().makeSoundHandle(0);
  EXPECT_FALSE(none.acquire());
  SoundHandle outside = vm().makeSoundHandle(99);
  EXPECT_FALSE(outside.acquire());
  outside.start();
  outside.stop();
  // The same key finds the same player.
  EXPECT_EQ(player("tone.wav", true, false), index);
  EXPECT_NE(player("tone.wav", true, true), index);
}

TEST_F(SamplePlayerTest, LoopedTakeOverTakesTheFarthestOnlyForANearerPlay) {
  uint32_t index = player("tone.wav", true, true);
  SamplePlayer* p = vm().getSamplePlayer(index);
  std::vector<uint32_t> handles;
  for (int i = 1; i <= 8; ++i) {
    SoundHandle h = playNew(index, [i](SampleInstance& c) { c.setPosition(Vec3(10.0f * i, 0, 0)); });
    handles.push_back(h.handle);
  }
  step();
  ASSERT_EQ(p->copyCount(), 8u);
  ASSERT_EQ(p->countPlaying(), 8u);
  int32_t farthestSlot = p->slotOf(handles[7]);

  SoundHandle nearer = playNew(index, [](SampleInstance& c) { c.setPosition(Vec3(45, 0, 0)); });
  step();
  EXPECT_EQ(p->slotOf(nearer.handle), farthestSlot);
  EXPECT_EQ(p->slotOf(handles[7]), -1);
  EXPECT_EQ(p->copyCount(), 8u);
  EXPECT_EQ(p->countPlaying(), 8u);
  EXPECT_EQ(p->getInstanceAt(uint32_t(farthestSlot))->getPosition().x, 45.0f);

  SoundHandle farther = playNew(index, [](SampleInstance& c) { c.setPosition(Vec3(100, 0, 0)); });
  step();
  EXPECT_EQ(p->slotOf(farther.handle), -1);
  EXPECT_EQ(p->countPlaying(), 8u);
  for (int i = 0; i < 7; ++i) EXPECT_GE(p->slotOf(handles[size_t(i)]), 0) << i;
}

TEST_F(SamplePlayerTest, OneShotTakeOverTakesTheOldestPlay) {
  uint32_t index = player("tone.wav", true, false);
  SamplePlayer* p = vm().getSamplePlayer(index);
  std::vector<uint32_t> handles;
  for (int i = 0; i < 8; ++i) {
    handles.push_back(playNew(index).handle);
    step();
  }
  ASSERT_EQ(p->countPlaying(), 8u);
  int32_t oldestSlot = p->slotOf(handles[0]);
  SoundHandle next = playNew(index);
  step();
  EXPECT_EQ(p->slotOf(next.handle), oldestSlot);
  EXPECT_EQ(p->slotOf(handles[0]), -1);
  EXPECT_GE(p->slotOf(handles[1]), 0);
  // And the next one the second oldest.
  SoundHandle after = playNew(index);
  step();
  EXPECT_EQ(p->slotOf(handles[1]), -1);
  EXPECT_GE(p->slotOf(after.handle), 0);
}

TEST_F(SamplePlayerTest, PlayModesReachEveryCopyAndReleaseTheVoices) {
  uint32_t index = player("tone.wav", true, false);
  SamplePlayer* p = vm().getSamplePlayer(index);
  SampleInstance* copy = nullptr;
  playNew(index, [&](SampleInstance& s) { copy = &s; });
  step();
  ASSERT_TRUE(copy->isPlaying());
  EXPECT_EQ(copy->voiceModeA(), 0x20u);
  EXPECT_EQ(copy->voiceModeB(), 0u);
  struct Case {
    void (VoiceManager::*command)();
    uint32_t modeB;
  };
  for (Case c : {Case{&VoiceManager::playInHardware, 2}, Case{&VoiceManager::playInSoftware, 4},
                 Case{&VoiceManager::playInAvailable, 0}}) {
    (vm().*c.command)();
    EXPECT_EQ(copy->voiceModeB(), c.modeB);
    EXPECT_EQ(p->spare()->voiceModeB(), c.modeB);
    EXPECT_FALSE(copy->isPlaying());  // the active voices were released
    playNew(index, [&](SampleInstance& s) { copy = &s; });
    step();
    ASSERT_TRUE(copy->isPlaying());
  }
  // A player made while a mode is on starts in it.
  vm().playInSoftware();
  addFile("other.wav", makeWav(constantSamples(100, 1)));
  EXPECT_EQ(vm().getSamplePlayer(player("other.wav", true, false))->getInstanceAt(0)->voiceModeB(), 4u);
}

TEST(PlayHeapTest, TopIsTheLargestValueThenTheLargestHandle) {
  PlayHeap heap;
  heap.setCapacity(3);
  heap.push(1, 5.0f);
  heap.push(2, 7.0f);
  heap.push(3, 7.0f);
  EXPECT_EQ(heap.top().handle, 3u);
  heap.push(4, 1.0f);  // full: the top goes first
  EXPECT_EQ(heap.size(), 3u);
  EXPECT_EQ(heap.top().handle, 2u);
  heap.pop();
  heap.pop();
  heap.pop();
  heap.pop();  // popping an empty heap is harmless
  EXPECT_TRUE(heap.empty());
}

}  // namespace
}  // namespace orka::test
