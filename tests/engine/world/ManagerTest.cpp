#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "WorldTestSupport.h"
#include "tests/engine/input/LogCapture.h"

namespace orka::tes2::world::test {
namespace {
using orka::tes2::test::LogCapture;

using Log = std::vector<std::pair<int32_t, int32_t>>;  // (object id, event)

class Recorder : public PlayerObject {
 public:
  explicit Recorder(Log* log = nullptr) : m_log(log) {}
  void handleEvent(int32_t event, intptr_t) override {
    if (m_log) m_log->emplace_back(getId(), event);
  }
  void update(float, uint32_t) override {
    ++updates;
    if (onUpdate) onUpdate();
  }
  void frameUpdate(float) override {
    ++frames;
    if (onFrame) onFrame();
  }
  void destroy() override {
    if (onDestroy) onDestroy();
    PlayerObject::destroy();
  }
  int updates = 0;
  int frames = 0;
  std::function<void()> onUpdate;
  std::function<void()> onFrame;
  std::function<void()> onDestroy;

 private:
  Log* m_log;
};

class FakeTemplateManager final : public RefCounted<IObjectTemplateManager> {
 public:
  IBase* queryInterface(InterfaceId iid) override {
    return (iid == IID_IBase || iid == IID_IObjectTemplateManager) ? this : nullptr;
  }
  IObjectTemplate* createTemplateOfType(const std::string&, const std::string& name) override {
    ++created;
    if (m_templates.count(name)) return nullptr;  // a taken name is refused
    auto* made = new FakeTemplate(name, 38013);
    m_templates[name] = made;
    return made;
  }
  IObjectTemplate* findTemplate(const std::string& name) override {
    auto it = m_templates.find(name);
    return it == m_templates.end() ? nullptr : it->second;
  }
  int created = 0;

 protected:
  ~FakeTemplateManager() override {
    for (auto& [name, t] : m_templates) t->release();
  }

 private:
  std::map<std::string, FakeTemplate*> m_templates;
};

class ManagerTest : public ::testing::Test {
 protected:
  WorldEnvironment world;
  IObjectManager* manager() { return world.manager(); }
};

TEST_F(ManagerTest, IdsRestartAtOneAfterRemoveAllObjects) {
  IObject* first = new PlayerObject();
  IObject* second = new PlayerObject();
  EXPECT_EQ(first->getId(), 1);
  EXPECT_EQ(second->getId(), 2);
  manager()->removeAllObjects();
  EXPECT_TRUE(manager()->getAllObjects().empty());
  IObject* again = new PlayerObject();
  EXPECT_EQ(again->getId(), 1);
}

// The lookup by id answers what the all-objects map holds: an object still
// held after the world was cleared keeps no claim on the id a new object took.
TEST_F(ManagerTest, TheRegisteredObjectOfAnIdFollowsTheAllObjectsMap) {
  auto* held = new PlayerObject();
  held->addRef();
  EXPECT_EQ(manager()->findRegisteredObject(held->getId()), held);
  manager()->removeAllObjects();
  auto* again = new PlayerObject();
  ASSERT_EQ(again->getId(), held->getId());
  EXPECT_EQ(manager()->findRegisteredObject(1), again);
  held->release();  // its destructor unregisters it
  EXPECT_EQ(manager()->findRegisteredObject(1), again);
  EXPECT_EQ(manager()->findRegisteredObject(2), nullptr);
  again->destroy();  // the creator's reference goes: it is freed
  EXPECT_EQ(manager()->findRegisteredObject(1), nullptr);
}

TEST_F(ManagerTest, DelayedEventsKeepOrderAndSkipStoppedObjects) {
  Log log;
  auto* a = new Recorder(&log);
  auto* b = new Recorder(&log);
  auto* c = new Recorder(&log);
  manager()->postMessage(a, 1, 0.5f);
  manager()->postMessage(b, 2, 0.5f);  // same due time: after a's
  manager()->postMessage(a, 3, 0.2f);
  manager()->postMessage(c, 4, 0.5f);
  c->stop();  // stopped before the tick in which its event falls due
  manager()->updateTick(0.25f, 0, 3);
  EXPECT_EQ(log, (Log{{a->getId(), 3}}));

  // Posted during a tick with delay 0: due at the clock before the tick
  // advances it, so delivered at the end of that tick, ahead of later dues.
  a->onUpdate = [&] { manager()->postMessage(b, 5, 0.0f); };
  a->setFlags(OFHasUpdate, 0);
  manager()->updateTick(0.25f, 0, 3);
  EXPECT_EQ(log, (Log{{a->getId(), 3}, {b->getId(), 5}, {a->getId(), 1}, {b->getId(), 2}}));

  log.clear();
  a->onUpdate = nullptr;
  b->stop();
  manager()->postMessage(b, 6, 0.0f);  // a stopped object gets nothing
  manager()->postMessage(nullptr, 7, 0.0f);
  manager()->updateTick(0.25f, 0, 3);
  EXPECT_TRUE(log.empty());
}

// Records each delivered event with its value.
class ValueRecorder : public PlayerObject {
 public:
  void handleEvent(int32_t event, intptr_t value) override { events.emplace_back(event, value); }
  std::vector<std::pair<int32_t, intptr_t>> events;
};

TEST_F(ManagerTest, DelayedEventsCarryTheirValueAndFallDueOnWholeFixedSteps) {
  auto* a = new ValueRecorder();
  manager()->postMessage(a, 21, 2.5f, 7);
  const float tick = 1.0f / 30.0f;
  for (int i = 0; i < 74; ++i) manager()->updateTick(tick, 0, 3);
  EXPECT_TRUE(a->events.empty());
  manager()->updateTick(tick, 0, 3);  // 75 steps are 2.5 s
  EXPECT_EQ(a->events, (std::vector<std::pair<int32_t, intptr_t>>{{21, 7}}));

  // Posted to again after its removal note, an object keeps the new event and loses the older ones.
  a->events.clear();
  manager()->postMessage(a, 21, 1.0f, 1);
  manager()->noteRemovedObject(a);
  manager()->postMessage(a, 23, 0.5f, 2);
  for (int i = 0; i < 45; ++i) manager()->updateTick(tick, 0, 3);
  EXPECT_EQ(a->events, (std::vector<std::pair<int32_t, intptr_t>>{{23, 2}}));
}

TEST_F(ManagerTest, PostingToNothingIsLogged) {
  LogCapture capture;
  manager()->postMessage(nullptr, 7, 0.0f);
  ASSERT_EQ(capture.texts().size(), 1u);
  EXPECT_EQ(capture.texts()[0], "trying to postMessage to NULL object");
}

TEST_F(ManagerTest, AStopInsideDestroyIsHandledInTheSameBatch) {
  auto* victim = new Recorder();
  auto* killer = new Recorder();
  victim->addRef();
  killer->onDestroy = [victim] { victim->stop(); };
  killer->stop();
  manager()->destroyStoppedObjects();
  EXPECT_FALSE(victim->getFlags() & OFAlive);
  manager()->destroyStoppedObjects();  // never twice
  victim->release();
}

TEST_F(ManagerTest, UpdateWalkVisitsAnObjectRemovedDuringIt) {
  auto* a = new Recorder();
  auto* b = new Recorder();
  a->setFlags(OFHasUpdate, 0);
  b->setFlags(OFHasUpdate, 0);
  a->onUpdate = [b] { b->setFlags(0, OFHasUpdate); };
  manager()->updateTick(0.1f, 0, 3);
  EXPECT_EQ(b->updates, 1);
  manager()->updateTick(0.1f, 0, 3);
  EXPECT_EQ(b->updates, 1);
  EXPECT_EQ(a->updates, 2);
}

// Taken off and put back on the update list within one walk (a weapon whose
// keep-alive ran out, fired again in the same tick): it is updated on.
TEST_F(ManagerTest, AnObjectTakenOffAndPutBackInOneWalkStaysOnTheUpdateList) {
  auto* a = new Recorder();
  auto* b = new Recorder();
  a->setFlags(OFHasUpdate, 0);
  b->setFlags(OFHasUpdate, 0);
  a->onUpdate = [b] {
    b->setFlags(0, OFHasUpdate);
    b->setFlags(OFHasUpdate, 0);
  };
  manager()->updateTick(0.1f, 0, 3);
  a->onUpdate = nullptr;
  manager()->updateTick(0.1f, 0, 3);
  EXPECT_EQ(b->updates, 2);
}

// The reset after a map restart makes the list the objects whose flags say
// so: one taken off behind its flag's back is back, one put on without the
// flag is gone.
TEST_F(ManagerTest, ResettingTheUpdateListsFollowsTheObjectsFlags) {
  auto* flagged = new Recorder();
  auto* unflagged = new Recorder();
  flagged->setFlags(OFHasUpdate, 0);
  manager()->removeFromUpdateList(flagged);
  manager()->addToUpdateList(unflagged);
  manager()->updateTick(0.1f, 0, 3);
  ASSERT_EQ(flagged->updates, 0);
  ASSERT_EQ(unflagged->updates, 1);
  manager()->resetUpdateLists();
  manager()->updateTick(0.1f, 0, 3);
  EXPECT_EQ(flagged->updates, 1);
  EXPECT_EQ(unflagged->updates, 1);
}

// Objects put on the list during a walk: the walk has taken the following
// entry, so one that sorts before it waits for the next walk, one after it
// is reached now, and one put on while the last entry runs waits.
TEST_F(ManagerTest, AnObjectAddedDuringTheWalkIsReachedWhenItSortsAfterTheFollowingEntry) {
  auto* first = new Recorder();
  auto* between = new Recorder();  // its id between first's and following's
  auto* following = new Recorder();
  first->setFlags(OFHasUpdate, 0);
  following->setFlags(OFHasUpdate, 0);
  Recorder* later = nullptr;
  Recorder* afterLast = nullptr;
  first->onUpdate = [&] {
    between->setFlags(OFHasUpdate, 0);
    later = new Recorder();
    later->setFlags(OFHasUpdate, 0);
  };
  // Runs last in the first walk (it holds the highest id then).
  auto addAfterLast = [&] {
    afterLast = new Recorder();
    afterLast->setFlags(OFHasUpdate, 0);
  };
  following->onUpdate = [&] {
    if (later) later->onUpdate = addAfterLast;
  };
  manager()->updateTick(0.1f, 0, 3);
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(between->updates, 0);
  EXPECT_EQ(following->updates, 1);
  EXPECT_EQ(later->updates, 1);
  ASSERT_NE(afterLast, nullptr);
  EXPECT_EQ(afterLast->updates, 0);

  first->onUpdate = nullptr;
  later->onUpdate = nullptr;
  manager()->updateTick(0.1f, 0, 3);
  EXPECT_EQ(between->updates, 1);
  EXPECT_EQ(later->updates, 2);
  EXPECT_EQ(afterLast->updates, 1);
}

TEST_F(ManagerTest, AnObjectReleasedDuringTheWalkIsNotVisited) {
  auto* a = new Recorder();
  auto* b = new Recorder();
  a->setFlags(OFHasUpdate, 0);
  b->setFlags(OFHasUpdate, 0);
  a->onUpdate = [&b] {
    if (b) b->destroy();  // the creator's reference goes: b is freed
    b = nullptr;
  };
  manager()->updateTick(0.1f, 0, 3);
  EXPECT_EQ(a->updates, 1);
}

// The frame's walk reaches an object while it is on the update list, wants
// a frame update and is not disabled, however its flags came and went.
TEST_F(ManagerTest, TheFrameWalkFollowsTheUpdateListAndTheFrameWant) {
  struct Case {
    const char* name;
    uint32_t flags;           // set first
    uint32_t clear;           // then cleared
    bool byHand;              // put on the update list without its flag
    int frames;               // frame updates in two walks
  };
  const Case cases[] = {
      {"both flags", OFHasUpdate | OFWantsFrameUpdate, 0, false, 2},
      {"no frame want", OFHasUpdate, 0, false, 0},
      {"frame want alone", OFWantsFrameUpdate, 0, false, 0},
      {"frame want on the list by hand", OFWantsFrameUpdate, 0, true, 2},
      {"want dropped", OFHasUpdate | OFWantsFrameUpdate, OFWantsFrameUpdate, false, 0},
      {"update dropped", OFHasUpdate | OFWantsFrameUpdate, OFHasUpdate, false, 0},
      {"disabled", OFHasUpdate | OFWantsFrameUpdate | OFDisabled, 0, false, 0},
      {"enabled again", OFHasUpdate | OFWantsFrameUpdate | OFDisabled, OFDisabled, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* object = new Recorder();
    object->setFlags(c.flags, 0);
    if (c.byHand) manager()->addToUpdateList(object);
    object->setFlags(0, c.clear);
    manager()->updateFrame(0.01f);
    manager()->updateFrame(0.01f);
    EXPECT_EQ(object->frames, c.frames);
    object->destroy();
  }
}

TEST_F(ManagerTest, AFrameWantComingBackIsWalkedAgain) {
  auto* object = new Recorder();
  object->setFlags(OFHasUpdate | OFWantsFrameUpdate, 0);
  manager()->updateFrame(0.01f);
  object->setFlags(0, OFWantsFrameUpdate);
  manager()->updateFrame(0.01f);
  object->setFlags(OFWantsFrameUpdate, 0);
  manager()->updateFrame(0.01f);
  object->setFlags(0, OFHasUpdate);
  manager()->updateFrame(0.01f);
  object->setFlags(OFHasUpdate, 0);
  manager()->updateFrame(0.01f);
  EXPECT_EQ(object->frames, 3);
}

// Changes made by a visit: a want dropped skips the object at once; one taken
// off the update list is still walked this time, as the tick's walk does;
// one taken off and put back, or dropping and taking its want again, stays;
// one freed is not reached.
TEST_F(ManagerTest, TheFrameWalkSeesTheChangesItsVisitsMake) {
  auto* first = new Recorder();
  auto* dropsWant = new Recorder();
  auto* leaves = new Recorder();
  auto* comesBack = new Recorder();
  auto* wantsAgain = new Recorder();
  auto* freed = new Recorder();
  for (Recorder* r : {first, dropsWant, leaves, comesBack, wantsAgain, freed})
    r->setFlags(OFHasUpdate | OFWantsFrameUpdate, 0);
  first->onFrame = [&] {
    dropsWant->setFlags(0, OFWantsFrameUpdate);
    leaves->setFlags(0, OFHasUpdate);
    comesBack->setFlags(0, OFHasUpdate);
    comesBack->setFlags(OFHasUpdate, 0);
    wantsAgain->setFlags(0, OFWantsFrameUpdate);
    wantsAgain->setFlags(OFWantsFrameUpdate, 0);
    if (freed) freed->destroy();
    freed = nullptr;
  };
  manager()->updateFrame(0.01f);
  EXPECT_EQ(dropsWant->frames, 0);
  EXPECT_EQ(leaves->frames, 1);
  EXPECT_EQ(comesBack->frames, 1);
  EXPECT_EQ(wantsAgain->frames, 1);
  first->onFrame = nullptr;
  manager()->updateFrame(0.01f);
  EXPECT_EQ(first->frames, 2);
  EXPECT_EQ(dropsWant->frames, 0);
  EXPECT_EQ(leaves->frames, 1);
  EXPECT_EQ(comesBack->frames, 2);
  EXPECT_EQ(wantsAgain->frames, 2);
}

// A tick's walk changing what wants a frame: the next frame follows it.
TEST_F(ManagerTest, FrameWantsChangedInATickHoldForTheFrame) {
  auto* ticker = new Recorder();
  auto* joins = new Recorder();
  auto* goes = new Recorder();
  ticker->setFlags(OFHasUpdate, 0);
  joins->setFlags(OFHasUpdate, 0);
  goes->setFlags(OFHasUpdate | OFWantsFrameUpdate, 0);
  ticker->onUpdate = [&] {
    joins->setFlags(OFWantsFrameUpdate, 0);
    goes->setFlags(0, OFHasUpdate | OFWantsFrameUpdate);
  };
  manager()->updateTick(0.1f, 0, 3);
  manager()->updateFrame(0.01f);
  EXPECT_EQ(joins->frames, 1);
  EXPECT_EQ(goes->frames, 0);
  EXPECT_EQ(ticker->frames, 0);
}

TEST_F(ManagerTest, ResettingTheUpdateListsRebuildsTheFrameWalk) {
  auto* flagged = new Recorder();
  auto* unflagged = new Recorder();
  flagged->setFlags(OFHasUpdate | OFWantsFrameUpdate, 0);
  unflagged->setFlags(OFWantsFrameUpdate, 0);
  manager()->removeFromUpdateList(flagged);
  manager()->addToUpdateList(unflagged);
  manager()->updateFrame(0.01f);
  ASSERT_EQ(flagged->frames, 0);
  ASSERT_EQ(unflagged->frames, 1);
  manager()->resetUpdateLists();
  manager()->updateFrame(0.01f);
  EXPECT_EQ(flagged->frames, 1);
  EXPECT_EQ(unflagged->frames, 1);
}

TEST_F(ManagerTest, FirstSpellingOfANameKeepsIt) {
  IObject* tank = new PlayerObject();
  IObject* other = new PlayerObject();
  tank->setName("Tank");
  other->setName("tank");
  for (const char* text : {"Tank", "tank", "TANK"}) EXPECT_EQ(manager()->findObjectByName(text), tank) << text;
  other->setFlags(0, OFNamed);  // removes only an entry holding that object
  EXPECT_EQ(manager()->findObjectByName("tank"), tank);
  tank->setName("Jeep");
  EXPECT_EQ(manager()->findObjectByName("tank"), nullptr);
  EXPECT_EQ(manager()->findObjectByName("jeep"), tank);
}

TEST_F(ManagerTest, EmptyNameEntryLeavesWithTheObject) {
  IObject* object = new PlayerObject();
  object->setName("");
  EXPECT_TRUE(object->getFlags() & OFNamed);
  EXPECT_EQ(manager()->findObjectByName(""), object);
  object->setName("Crate");
  EXPECT_EQ(manager()->findObjectByName(""), nullptr);
  object->destroy();
  EXPECT_EQ(manager()->findObjectByName("Crate"), nullptr);
}

TEST_F(ManagerTest, EventPendingAtRemoveAllObjectsNeverArrives) {
  Log log;
  auto* freed = new Recorder(&log);
  auto* held = new Recorder(&log);
  held->addRef();
  manager()->postMessage(freed, 1, 1.0f);
  manager()->postMessage(held, 2, 1.0f);
  manager()->removeAllObjects();
  EXPECT_FALSE(manager()->hasPendingMessage(held, 0));
  manager()->updateTick(2.0f, 0, 3);
  EXPECT_TRUE(log.empty());
  held->release();
}

TEST_F(ManagerTest, ComponentMapKeepsTheFirstAndCountsOnlyIt) {
  IObject* object = new PlayerObject();
  auto* first = new FakeGeometry(1.0f);
  auto* second = new FakeGeometry(2.0f);
  EXPECT_TRUE(object->setComponent(CIArmor, first->base()));
  EXPECT_TRUE(object->setComponent(CIArmor, second->base()));
  EXPECT_EQ(object->getComponent(CIArmor, CIArmor), first->base());
  EXPECT_EQ(second->release(), 0u);  // the refused one was not counted
  EXPECT_EQ(first->addRef(), 3u);    // the test's, the object's, this one
  first->release();
  object->setComponent(CIArmor, nullptr);
  EXPECT_EQ(object->getComponent(CIArmor, CIArmor), nullptr);
  EXPECT_EQ(first->release(), 0u);
}

// The armour has a place of its own beside the map's components; it goes
// with its object as they do.
TEST_F(ManagerTest, AnObjectsArmourAndItsOtherComponentsGoWithIt) {
  IObject* object = new PlayerObject();
  auto* armor = new FakeGeometry(1.0f);
  auto* decals = new FakeGeometry(2.0f);
  object->setComponent(CIArmor, armor->base());
  object->setComponent(CIDecalEmitter, decals->base());
  EXPECT_EQ(object->getComponent(CIArmor, CIArmor), armor->base());
  EXPECT_EQ(object->getComponent(CIDecalEmitter, CIDecalEmitter), decals->base());
  object->destroy();
  EXPECT_EQ(armor->release(), 0u);
  EXPECT_EQ(decals->release(), 0u);
}

// While the count stands, what was found by id is still registered under it:
// new objects take new ids and leave it, an object leaving or an id given to
// another object moves it.
TEST_F(ManagerTest, TheRegistrysChangeCountMovesWhenAnObjectLeavesOrItsIdGoesToAnother) {
  const uint64_t start = manager()->getRegistryChanges();
  EXPECT_NE(start, 0u);
  auto* first = new PlayerObject();
  auto* second = new PlayerObject();
  EXPECT_EQ(manager()->getRegistryChanges(), start);
  first->destroy();
  const uint64_t afterLeave = manager()->getRegistryChanges();
  EXPECT_NE(afterLeave, start);
  EXPECT_EQ(manager()->findRegisteredObject(second->getId()), second);
  // Held through the reset, the second keeps its entry until its id comes again.
  second->addRef();
  manager()->removeAllObjects();
  ASSERT_EQ(manager()->findRegisteredObject(2), second);
  const uint64_t afterReset = manager()->getRegistryChanges();
  auto* again = new PlayerObject();
  EXPECT_EQ(manager()->getRegistryChanges(), afterReset);
  auto* third = new PlayerObject();
  ASSERT_EQ(third->getId(), 2);
  EXPECT_NE(manager()->getRegistryChanges(), afterReset);
  EXPECT_EQ(manager()->findRegisteredObject(2), third);
  second->release();
  again->destroy();
  third->destroy();
}

TEST_F(ManagerTest, CameraIsMadeOnceAndItsTemplateServesAgain) {
  auto* templates = new FakeTemplateManager();
  g_objectTemplateManager = templates;
  IObject* camera = manager()->getCamera();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(manager()->getCamera(), camera);
  EXPECT_EQ(camera->getName(), "Camera");
  IObjectTemplate* cameraTemplate = camera->getTemplate();
  EXPECT_EQ(cameraTemplate->getName(), "ObjectManagerCamera");
  EXPECT_TRUE(cameraTemplate->getFlags() & TFNotSaveable);

  manager()->removeAllObjects();
  IObject* again = manager()->getCamera();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->getTemplate(), cameraTemplate);
  EXPECT_EQ(templates->created, 1);
  manager()->removeAllObjects();
  g_objectTemplateManager = nullptr;
  templates->release();
}

TEST_F(ManagerTest, CameraWithoutTemplateManagerIsLoggedAndNull) {
  LogCapture capture;
  EXPECT_EQ(manager()->getCamera(), nullptr);
  EXPECT_EQ(capture.texts(), std::vector<std::string>{"can't create camera object template!"});
}

}  // namespace
}  // namespace orka::tes2::world::test
