// Sound objects: their pool, entry indexes and what reaches their patch sets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ClassManager.h"
#include "engine/core/CoreModule.h"
#include "engine/core/Mat4.h"
#include "engine/core/StandardMemoryPool.h"
#include "engine/sound/SoundModule.h"
#include "engine/sound/SoundObject.h"
#include "engine/sound/SoundPatch.h"
#include "engine/sound/SoundPatchList.h"
#include "tests/common/MemoryFileManager.h"
#include "tests/engine/sound/RecordingPatchSet.h"
#include "tests/engine/sound/SoundTestSupport.h"

namespace orka::test {
namespace {

using tes2::StandardMemoryPool;
using tes2::sound::SoundObject;
using tes2::sound::SoundPatch;
using tes2::sound::SoundPatchList;

struct ObjectDeleter {
  void operator()(SoundObject* object) const { delete object; }
};
using ObjectPtr = std::unique_ptr<SoundObject, ObjectDeleter>;

// A standard pool of the object's block size, installed while the test runs.
class SoundObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pool = new StandardMemoryPool();
    const uint32_t block = tes2::sound::soundObjectBlockSize();
    m_pool->init(block, block * tes2::sound::c_soundObjectsPerChunk, false);
    tes2::sound::setSoundObjectPool(m_pool);
  }
  void TearDown() override {
    tes2::sound::setSoundObjectPool(nullptr);
    m_pool->release();
  }

  static std::unique_ptr<SoundPatchList> listOf(int patches) {
    std::unique_ptr<SoundPatchList> list(tes2::sound::newScriptLineList());
    for (int i = 0; i < patches; ++i) {
      auto* patch = new SoundPatch();
      patch->addSample("s" + std::to_string(i) + ".wav");
      list->add(patch);
    }
    return list;
  }

  StandardMemoryPool* m_pool = nullptr;
};

TEST_F(SoundObjectTest, WithoutPoolNoObjectAndMemErr) {
  tes2::sound::setSoundObjectPool(nullptr);
  LogRecorder log;
  EXPECT_EQ(SoundObject::create(), nullptr);
  EXPECT_TRUE(log.contains("mem err"));
}

TEST_F(SoundObjectTest, ObjectsComeFromThePoolAndChainASecondChunk) {
  std::vector<ObjectPtr> objects;
  for (uint32_t i = 0; i < tes2::sound::c_soundObjectsPerChunk; ++i) {
    objects.emplace_back(SoundObject::create());
    ASSERT_TRUE(objects.back());
    EXPECT_TRUE(m_pool->ownsAddress(objects.back().get()));
  }
  EXPECT_EQ(m_pool->usedCount(), tes2::sound::c_soundObjectsPerChunk);
  EXPECT_EQ(m_pool->overflowPool(), nullptr);

  objects.emplace_back(SoundObject::create());  // the 1,025th
  ASSERT_TRUE(objects.back());
  ASSERT_NE(m_pool->overflowPool(), nullptr);
  EXPECT_TRUE(m_pool->overflowPool()->ownsAddress(objects.back().get()));

  objects.clear();
  EXPECT_EQ(m_pool->usedCount(), 0u);
  EXPECT_EQ(m_pool->overflowPool()->usedCount(), 0u);
}

TEST_F(SoundObjectTest, EveryAddTakesAnIndexAndFailedLoadsLeaveEmptyEntries) {
  RecordingPatchSetFactory sets;
  ObjectPtr object(SoundObject::create());
  ASSERT_TRUE(object);
  auto empty = listOf(0);
  auto two = listOf(2);
  EXPECT_EQ(object->addPatches(nullptr), 0u);
  EXPECT_EQ(object->addPatches(empty.get()), 1u);
  EXPECT_EQ(object->addPatches(two.get()), 2u);
  EXPECT_EQ(object->getPatchSet(0), nullptr);
  EXPECT_EQ(object->getPatchSet(1), nullptr);
  EXPECT_NE(object->getPatchSet(2), nullptr);
  EXPECT_EQ(object->getPatchSet(3), nullptr) << "the entry count";
  EXPECT_EQ(object->getPatchSet(0xffffffffu), nullptr);
  // No set is made for a missing list; the set of an empty one goes at once.
  EXPECT_EQ(sets.log, (std::vector<std::string>{"set0 fill 0", "set0 destroyed", "set1 fill 2"}));
  // The list may go: the set keeps what it needs.
  two.reset();
  EXPECT_NE(object->getPatchSet(2), nullptr);
}

TEST_F(SoundObjectTest, OperationsReachEverySetInOrderAndSkipEmptyEntries) {
  RecordingPatchSetFactory sets;
  ObjectPtr object(SoundObject::create());
  auto one = listOf(1);
  object->addPatches(one.get());
  object->addPatches(nullptr);
  object->addPatches(one.get());
  sets.log.clear();

  tes2::Mat4 matrix;
  object->playAll();
  object->releaseAll();
  object->setExtern(3, 0.5f);
  object->setTransform(&matrix);
  object->setOwner(nullptr);
  object->setAtListener(true);
  EXPECT_EQ(sets.log, (std::vector<std::string>{
                          "set0 startAll", "set1 startAll", "set0 stopAll", "set1 stopAll",
                          "set0 setExternAll 3 0.5", "set1 setExternAll 3 0.5", "set0 setTransformAll matrix",
                          "set1 setTransformAll matrix", "set0 setOwnerAll null", "set1 setOwnerAll null",
                          "set0 setAttachedToListenerAll 1", "set1 setAttachedToListenerAll 1"}));
  sets.log.clear();
  object.reset();
  EXPECT_EQ(sets.log, (std::vector<std::string>{"set0 destroyed", "set1 destroyed"}));
  EXPECT_EQ(m_pool->usedCount(), 0u);
}

TEST_F(SoundObjectTest, PlayAllOnAnObjectWhoseLoadsAllFailedDoesNothing) {
  RecordingPatchSetFactory sets;
  ObjectPtr object(SoundObject::create());
  object->addPatches(nullptr);
  object->loadScript("missing.ssc");
  sets.log.clear();
  object->playAll();
  object->releaseAll();
  EXPECT_TRUE(sets.log.empty());
}

// Two script loads, the first of a missing file: indexes 0 and 1, and only
// the second holds a set.
TEST_F(SoundObjectTest, LoadScriptIndexesSurviveAMissingFirstFile) {
  MemoryFileManager files;
  files.add("Sound/one.ssc", "newPatch\nload a.wav\n");
  RecordingPatchSetFactory sets;
  ObjectPtr object(SoundObject::create());
  EXPECT_EQ(object->loadScript("Sound/missing.ssc"), 0u);
  EXPECT_EQ(object->loadScript("Sound/one.ssc"), 1u);
  EXPECT_EQ(object->getPatchSet(0), nullptr);
  EXPECT_NE(object->getPatchSet(1), nullptr);
  EXPECT_EQ(object->entryCount(), 2u);
}

// The module's init makes the pool through the class registry, once.
TEST(SoundModuleTest, InitMakesTheObjectPool) {
  tes2::IClassManager* previous = tes2::g_classManager;
  tes2::IClassManager* registry = tes2::createClassManager();
  tes2::g_classManager = registry;
  tes2::IModule* core = tes2::createCoreModule();
  registry->registerModule(core);
  core->release();
  registry->setDefaultClass(tes2::IID_IMemoryPool, tes2::CLSID_StandardMemoryPool);
  tes2::IMemoryPool* before = tes2::sound::soundObjectPool();
  tes2::sound::setSoundObjectPool(nullptr);
  tes2::IModule* module = tes2::sound::createSoundModule();
  EXPECT_TRUE(module->init());
  tes2::IMemoryPool* made = tes2::sound::soundObjectPool();
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(module->init());
  EXPECT_EQ(tes2::sound::soundObjectPool(), made) << "a second init keeps the pool";
  ObjectPtr object(SoundObject::create());
  EXPECT_TRUE(object);
  object.reset();
  module->release();
  made->release();
  tes2::sound::setSoundObjectPool(before);
  registry->release();
  tes2::g_classManager = previous;
}

}  // namespace
}  // namespace orka::test
