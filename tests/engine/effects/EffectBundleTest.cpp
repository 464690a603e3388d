// Effect bundles with real emitters and nested bundles, listener children
// that record the events they get, a water terrain and a recording sound object.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "EffectsTestSupport.h"
#include "engine/core/ModuleBase.h"
#include "engine/core/RefCounted.h"
#include "engine/effects/EffectBundle.h"
#include "engine/effects/EffectBundleObject.h"
#include "engine/effects/Emitter.h"
#include "engine/effects/EmitterObject.h"
#include "engine/effects/Light.h"
#include "engine/geom/NullTerrain.h"
#include "engine/io/InputState.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/OldConsole.h"
#include "engine/world/ISoundObject.h"
#include "engine/world/IObject.h"
#include "engine/world/SimpleObject.h"
#include "engine/world/WorldPools.h"
#include "engine/world/BlockPool.h"
#include "engine/world/physics/Spring.h"
#include "tests/common/TempDir.h"
#include "tests/engine/input/LogCapture.h"
#include "tests/common/BuildPaths.h"

namespace orka::tes2::effects::test {
namespace {

using namespace world;

constexpr ClassId c_listenerClass = 99101;

struct Received {
  int child;
  int event;
  intptr_t value;
  bool operator==(const Received&) const = default;
};
std::vector<Received> s_received;

// A child that records the events it gets under its entry index.
class ListenerImpl : public SimpleObjectImpl {
 public:
  void handleEvent(int32_t event, intptr_t value) override {
    s_received.push_back({getTemplateChildIndex(), event, value});
  }

 protected:
  explicit ListenerImpl(IObjectTemplate* t) : SimpleObjectImpl(t) {}
};
using Listener = ObjectShell<ListenerImpl, CLSID_PlayerObject>;

// An emitter template whose objects only listen, so isSpawnEffect can be set on it.
class ListenerTemplate final : public Emitter {
 public:
  ClassId getClassId() override { return c_listenerClass; }
  IObject* createObject() override { return new Listener(this); }
};

IBase* makeListenerTemplate(InterfaceId iid, IBase* outer) {
  if (outer) return nullptr;
  auto* made = new ListenerTemplate();
  IBase* answer = made->queryInterface(iid);
  if (!answer) made->release();
  return answer;
}

class ListenerModule final : public RefCountedModule {
 public:
  void getClassList(std::vector<ClassEntry>& list) override {
    list.push_back({c_listenerClass, "test.Listener", &makeListenerTemplate});
  }
};

std::vector<std::string> s_sound;

class RecordingSound final : public ISoundObject {
 public:
  ~RecordingSound() override { s_sound.push_back("destroyed"); }
  void addScript(const ScriptLines& lines) override {
    s_sound.push_back(lines.empty() ? "empty script" : "script " + lines.front());
  }
  void setOwner(IObject*) override {}
  void start() override { s_sound.push_back("start"); }
  void stop() override { s_sound.push_back("stop"); }
  void setParameter(int index, float value) override {
    s_sound.push_back("controller " + std::to_string(index) + " " + numberText(value));
  }
  void setAttachedToListener(bool) override {}
};

// A script named "unreadable..." cannot be read.
bool readScript(const std::string& path, ScriptLines& lines) {
  const std::string name = path.substr(path.rfind('/') + 1);
  if (name.starts_with("unreadable")) return false;
  lines.push_back(name);
  return true;
}

class WaterAt10 final : public RefCounted<geom::TerrainDefaults> {
 public:
  IBase* queryInterface(InterfaceId iid) override {
    return (iid == IID_IBase || iid == geom::IID_ITerrain) ? this : nullptr;
  }
  float getWaterLevel(float, float) override { return 10.0f; }
};

EffectBundleObjectImpl* asBundle(IObject* object) { return dynamic_cast<EffectBundleObjectImpl*>(object); }
EmitterObjectImpl* asEmitter(IObject* object) { return dynamic_cast<EmitterObjectImpl*>(object); }
bool disabled(IObject* object) { return (object->getFlags() & OFDisabled) != 0; }

class EffectBundleTest : public EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    installEffectBundleHooks();
    IModule* module = new ListenerModule();
    g_classManager->registerModule(module);
    module->release();
    g_objectTemplateManager->registerTemplateType(c_listenerClass, "Listener");
    s_received.clear();
    s_sound.clear();
    g_createSoundObject = []() -> std::unique_ptr<ISoundObject> { return std::make_unique<RecordingSound>(); };
    setSoundScriptReader(&readScript);
    run("ObjectTemplate.create Particle spark\n"
        "ObjectTemplate.create Emitter em\nObjectTemplate.template spark\n"
        "ObjectTemplate.create Listener a\nObjectTemplate.create Listener b\nObjectTemplate.create Listener c\n");
  }
  void TearDown() override {
    // A destroy drops the creator's reference and takes the children along;
    // stopped objects are the world's to destroy. Our own reference goes last.
    for (IObject* object : m_objects) {
      if (object->getFlags() & OFAlive) object->destroy();
      object->release();
    }
    g_createSoundObject = nullptr;
    setSoundScriptReader(nullptr);
    g_effectBundleOf = nullptr;
    EffectsTest::TearDown();
  }

  // A started object of the template.
  IObject* make(const std::string& name) {
    IObject* object = keep(findTemplate(name)->createObject());
    object->start();
    return object;
  }
  IObject* keep(IObject* object) {
    object->addRef();
    m_objects.push_back(object);
    return object;
  }
  EffectBundle* bundleTemplate(const std::string& name) {
    return static_cast<EffectBundle*>(findTemplate(name)->queryTemplateInterface(CLSID_EffectBundleTemplate));
  }

  std::vector<IObject*> m_objects;
};

TEST_F(EffectBundleTest, DefaultLifeIsOneSecond) {
  run("ObjectTemplate.create EffectBundle plain\n");
  IObject* bundle = make("plain");
  EXPECT_TRUE(bundle->getFlags() & OFHasUpdate);
  EXPECT_FALSE(disabled(bundle));
  for (int step = 1; step <= 4; ++step) {
    bundle->update(0.25f, 0);
    EXPECT_FALSE(bundle->isStopped()) << step;  // at exactly 0 it still lives
  }
  bundle->update(0.25f, 0);
  EXPECT_TRUE(bundle->isStopped());

  // A root bundle whose drawn life is negative lives half a second.
  run("ObjectTemplate.create EffectBundle brief\nObjectTemplate.timeToLive CRD_NONE/-1/0/0\n");
  IObject* brief = make("brief");
  EXPECT_FALSE(disabled(brief));
  EXPECT_EQ(asBundle(brief)->remainingLife(), 0.5f);
  brief->update(0.3f, 0);
  EXPECT_FALSE(brief->isStopped());
  brief->update(0.3f, 0);
  EXPECT_TRUE(brief->isStopped());
  // The update phase with bit 4 is skipped.
  IObject* skipped = make("plain");
  skipped->update(5.0f, 0x4);
  EXPECT_FALSE(skipped->isStopped());
}

TEST_F(EffectBundleTest, WithoutLifeTheBundlesFollowTheirEmitters) {
  run("ObjectTemplate.create EffectBundle inner\nObjectTemplate.timeToLive CRD_NONE/0/0/0\n"
      "ObjectTemplate.addTemplate em\n"
      "ObjectTemplate.create EffectBundle outer\nObjectTemplate.timeToLive CRD_NONE/0/0/0\n"
      "ObjectTemplate.addTemplate inner\n");
  IObject* outer = make("outer");
  IObject* inner = outer->getFirstChild();
  ASSERT_NE(asBundle(inner), nullptr);
  IObject* emitter = inner->getFirstChild();
  ASSERT_NE(asEmitter(emitter), nullptr);
  EXPECT_TRUE(disabled(outer));
  EXPECT_TRUE(disabled(inner));
  EXPECT_FALSE(outer->getFlags() & OFHasUpdate);

  emitter->handleEvent(0, 0);
  EXPECT_FALSE(disabled(inner));
  EXPECT_FALSE(disabled(outer));
  EXPECT_EQ(asBundle(inner)->activeChildren(), 1);
  EXPECT_EQ(asBundle(outer)->activeChildren(), 1);
  emitter->handleEvent(1, 0);
  EXPECT_TRUE(disabled(inner));
  EXPECT_EQ(asBundle(outer)->activeChildren(), 0);
  EXPECT_FALSE(emitter->isStopped());  // inside a bundle it waits for the next start
  // A stop too many keeps the count at 0.
  asBundle(inner)->removeActiveChild(emitter);
  EXPECT_EQ(asBundle(outer)->activeChildren(), 0);
  // The top-level bundle has played out: it ends 5 s later, its sounds played.
  EXPECT_FALSE(disabled(outer));
  EXPECT_EQ(asBundle(outer)->remainingLife(), 5.0f);
  outer->update(4.9f, 0);
  EXPECT_FALSE(outer->isStopped());
  outer->update(0.2f, 0);
  EXPECT_TRUE(outer->isStopped());

  // A parent with a life of its own is not counted; the walk ends there.
  run("ObjectTemplate.create EffectBundle timed\nObjectTemplate.timeToLive CRD_NONE/3/0/0\n"
      "ObjectTemplate.addTemplate inner\n");
  IObject* timed = make("timed");
  timed->getFirstChild()->getFirstChild()->handleEvent(0, 0);
  EXPECT_EQ(asBundle(timed)->activeChildren(), 0);
  EXPECT_EQ(asBundle(timed->getFirstChild())->activeChildren(), 1);
}

TEST_F(EffectBundleTest, StartAtCreationEmitterStartsItsBundleAndSetsTheCullDistance) {
  run("ObjectTemplate.create Emitter auto\nObjectTemplate.template spark\nObjectTemplate.startAtCreation 1\n"
      "ObjectTemplate.lodDistance 120\n"
      "ObjectTemplate.create EffectBundle lit\nObjectTemplate.timeToLive CRD_NONE/0/0/0\n"
      "ObjectTemplate.addTemplate auto\n");
  EXPECT_EQ(bundleTemplate("lit")->cullDistance, 501.0f);
  IObject* lit = make("lit");
  EXPECT_FALSE(disabled(lit));
  EXPECT_EQ(asBundle(lit)->activeChildren(), 1);
  auto* visible = static_cast<IEffectBundleTemplate*>(findTemplate("lit")->queryInterface(IID_IEffectBundleTemplate));
  ASSERT_NE(visible, nullptr);
  EXPECT_EQ(visible->getVisibleDistance(), 120.0f);

  // Nested: the inner bundle starts its emitter while the outer one is still
  // being made; the outer one still counts it.
  run("ObjectTemplate.create EffectBundle holder\nObjectTemplate.timeToLive CRD_NONE/0/0/0\n"
      "ObjectTemplate.addTemplate lit\n");
  IObject* holder = make("holder");
  EXPECT_FALSE(disabled(holder));
  EXPECT_EQ(asBundle(holder)->activeChildren(), 1);
  holder->getFirstChild()->getFirstChild()->handleEvent(1, 0);
  EXPECT_TRUE(disabled(holder->getFirstChild()));
  EXPECT_EQ(asBundle(holder)->activeChildren(), 0);
  EXPECT_EQ(asBundle(holder)->remainingLife(), 5.0f);
}

// A hit effect as the game spawns one: a top-level bundle without a life of
// its own, started once. Its emitter runs a moment and the bundle ends 5 s
// after; with the particles off (a dedicated server) no emitter starts and it
// ends all the same. One whose emitter loops plays on.
TEST_F(EffectBundleTest, ASpawnedBundleWithoutALifeEndsOnceItsEmittersHavePlayed) {
  run("ObjectTemplate.create Emitter flash\nObjectTemplate.template spark\nObjectTemplate.timeToLive CRD_NONE/0.05/0/0\n"
      "ObjectTemplate.create EffectBundle hit\nObjectTemplate.timeToLive CRD_NONE/0/0/0\n"
      "ObjectTemplate.addTemplate flash\n"
      "ObjectTemplate.create Emitter flame\nObjectTemplate.template spark\nObjectTemplate.looping 1\n"
      "ObjectTemplate.create EffectBundle fire\nObjectTemplate.timeToLive CRD_NONE/0/0/0\n"
      "ObjectTemplate.addTemplate flame\n");
  auto spawn = [&](const std::string& name) {
    IObject* object = make(name);
    object->handleEvent(0, 0);
    return object;
  };
  // Updates at the server's 30 a second for the seconds given, the bundle's
  // children first as the world has them; whether the bundle has ended.
  auto play = [](IObject* bundle, float seconds) {
    for (int step = 0; step < int(seconds * 30.0f) && !bundle->isStopped(); ++step) {
      if (!disabled(bundle->getFirstChild())) bundle->getFirstChild()->update(1.0f / 30.0f, 0);
      if (!disabled(bundle)) bundle->update(1.0f / 30.0f, 0);
    }
    return bundle->isStopped();
  };
  IObject* hit = spawn("hit");
  EXPECT_EQ(asBundle(hit)->activeChildren(), 1);
  EXPECT_FALSE(play(hit, 4.9f));
  EXPECT_TRUE(play(hit, 0.3f));
  IObject* fire = spawn("fire");
  EXPECT_FALSE(play(fire, 10.0f));

  particlesDisabled() = true;
  IObject* unseen = spawn("hit");
  EXPECT_EQ(asBundle(unseen)->activeChildren(), 0);
  EXPECT_FALSE(play(unseen, 4.9f));
  EXPECT_TRUE(play(unseen, 0.2f));
  // Inside another object a bundle waits for its next start.
  run("ObjectTemplate.create EffectBundle holder\nObjectTemplate.timeToLive CRD_NONE/3/0/0\n"
      "ObjectTemplate.addTemplate hit\n");
  IObject* held = make("holder")->getFirstChild();
  held->handleEvent(0, 0);
  EXPECT_FALSE(play(held, 6.0f));
}

// Entry 0 starts on fire, entry 1 has fire for start and stop, entry 2 stops on action.
class RoutingTest : public EffectBundleTest {
 protected:
  void SetUp() override {
    EffectBundleTest::SetUp();
    run("ObjectTemplate.create EffectBundle routed\n"
        "ObjectTemplate.addTemplate a\nObjectTemplate.setStartOnEffects 1\n"
        "ObjectTemplate.addTemplate b\nObjectTemplate.setStartOnEffects 1\nObjectTemplate.setStopOnEffects 1\n"
        "ObjectTemplate.addTemplate c\nObjectTemplate.setStopOnEffects 2\n");
    bundle = make("routed");
    s_received.clear();
  }
  void press(int input, float value, bool mapped = true) {
    io::PlayerInputState state;
    state.setHasInput(input, mapped);
    state.values[input] = value;
    bundle->handleInput(reinterpret_cast<const io::InputState*>(&state), 0.0f, 0.0f);
  }

  IObject* bundle = nullptr;
};

TEST_F(RoutingTest, InputsStartAndStopSingleChildren) {
  const struct {
    int input;
    float value;
    bool mapped;
    std::vector<Received> expected;
  } cases[] = {
      {io::c_PIFire, 0.6f, true, {{0, 0, 0}, {1, 0, 0}}},  // start wins over stop on the same input
      {io::c_PIFire, 0.4f, true, {}},
      {io::c_PIFire, 0.5f, true, {}},
      {io::c_PIFire, 0.6f, false, {}},
      {io::c_PIAction, 1.0f, true, {{2, 1, 0}}},
      {io::c_PIUse, 1.0f, true, {}},
  };
  for (const auto& c : cases) {
    s_received.clear();
    press(c.input, c.value, c.mapped);
    EXPECT_EQ(s_received, c.expected) << c.input << " " << c.value << " " << c.mapped;
  }
}

TEST_F(RoutingTest, ControlEventsAreAnsweredBeforeTheBundlePassesThemOn) {
  run("ObjectTemplate.active routed\nObjectTemplate.setStartOnEffects 8 0\nObjectTemplate.setStopOnEffects 16 0\n");
  bundle->handleEvent(2, 77);
  EXPECT_EQ(s_received, (std::vector<Received>{{0, 0, 77}, {0, 2, 77}, {1, 2, 77}, {2, 2, 77}}));
  s_received.clear();
  bundle->handleEvent(3, 5);
  EXPECT_EQ(s_received, (std::vector<Received>{{0, 1, 5}, {0, 3, 5}, {1, 3, 5}, {2, 3, 5}}));
  s_received.clear();
  bundle->handleEvent(1, 0);  // a stop goes to every child
  EXPECT_EQ(s_received.size(), 3u);
}

TEST_F(RoutingTest, MaskCommandsOutsideTheEntriesDoNothing) {
  EXPECT_EQ(run("ObjectTemplate.getStartOnEffects 0\n"), "1");
  EXPECT_EQ(run("ObjectTemplate.getStopOnEffects\n"), "2");  // the current child is the last added
  for (const char* index : {"7", "3", "-1"}) {
    EXPECT_EQ(run(std::string("ObjectTemplate.getStartOnEffects ") + index + "\n"), "0") << index;
    run(std::string("ObjectTemplate.setStopOnEffects 1 ") + index + "\n");
  }
  EXPECT_EQ(run("ObjectTemplate.getStopOnEffects 0\n"), "0");
  EXPECT_EQ(run("ObjectTemplate.getStopOnEffects 1\n"), "1");
  EXPECT_EQ(run("ObjectTemplate.getStopOnEffects 2\n"), "2");
  // A removed entry takes its masks with it.
  run("ObjectTemplate.removeTemplate 0\n");
  EXPECT_EQ(run("ObjectTemplate.getStartOnEffects 0\n"), "1");
  EXPECT_EQ(run("ObjectTemplate.getStopOnEffects 1\n"), "2");
  // Other kinds do not answer the bundle's commands.
  EXPECT_NE(run("ObjectTemplate.active em\nObjectTemplate.getStartOnEffects 0\n"), "0");
}

TEST_F(RoutingTest, WithParticlesDisabledOnlySpawnEffectsHearEvents) {
  run("ObjectTemplate.active a\nObjectTemplate.isSpawnEffect 1\n");
  particlesDisabled() = true;
  bundle->handleEvent(0, 9);
  bundle->handleEvent(2, 9);
  EXPECT_EQ(s_received, (std::vector<Received>{{0, 0, 9}, {0, 2, 9}}));
  s_received.clear();
  press(io::c_PIFire, 1.0f);
  EXPECT_TRUE(s_received.empty());
}

TEST_F(EffectBundleTest, DepthWindowRunsTheChildrenAndPlaysTheSounds) {
  run("ObjectTemplate.create EffectBundle deep\nObjectTemplate.minDistanceUnderWaterSurface 0\n"
      "ObjectTemplate.maxDistanceUnderWaterSurface 5\nObjectTemplate.loadSoundScript bubbles.ssc\n"
      "ObjectTemplate.addTemplate a\n");
  auto* terrain = new WaterAt10();
  geom::gTerrain = terrain;
  IObject* deep = keep(findTemplate("deep")->createObject());
  asBundle(deep)->setSoundValues(3.0f, 4.0f);
  deep->start();
  EXPECT_TRUE(deep->getFlags() & OFHasUpdate);
  EXPECT_FALSE(disabled(deep));
  s_received.clear();
  s_sound.clear();

  const struct {
    float height;
    std::vector<Received> received;
    std::vector<std::string> sound;
  } steps[] = {
      {12.0f, {}, {}},                                                            // above the water
      {7.0f, {{0, 0, 0}}, {"start", "controller 0 4", "controller 1 3"}},          // 3 below: enters
      {6.0f, {}, {}},                                                             // stays inside
      {4.0f, {{0, 1, 0}}, {}},                                                    // 6 below: leaves, sounds go on
      {10.0f, {{0, 0, 0}}, {"start", "controller 0 4", "controller 1 3"}},         // at the surface: inside
      {4.9f, {{0, 1, 0}}, {}},
  };
  for (const auto& step : steps) {
    s_received.clear();
    s_sound.clear();
    deep->setPosition({0.0f, step.height, 0.0f});
    deep->update(0.1f, 0);
    EXPECT_EQ(s_received, step.received) << step.height;
    EXPECT_EQ(s_sound, step.sound) << step.height;
  }
  // Events from outside are ignored, the start event with its sounds too.
  s_received.clear();
  s_sound.clear();
  deep->handleEvent(0, 0);
  deep->handleEvent(2, 0);
  EXPECT_TRUE(s_received.empty());
  EXPECT_TRUE(s_sound.empty());
  geom::gTerrain = nullptr;
  terrain->release();
}

TEST_F(EffectBundleTest, StartEventPlaysTheSoundsAndPrecacheMakesNoObject) {
  run("ObjectTemplate.create EffectBundle loud\nObjectTemplate.loadSoundScript unreadable.ssc\n"
      "ObjectTemplate.loadSoundScript one.ssc\nObjectTemplate.loadSoundScript two.ssc\nObjectTemplate.addTemplate a\n");
  IObject* loud = make("loud");
  asBundle(loud)->setSoundValues(1.5f, 0.25f);
  s_sound.clear();
  s_received.clear();
  loud->handleEvent(0, 0);
  EXPECT_EQ(s_sound, (std::vector<std::string>{"start", "controller 0 0.25", "controller 1 1.5"}));
  EXPECT_EQ(s_received, (std::vector<Received>{{0, 0, 0}}));

  s_sound.clear();
  s_received.clear();
  findTemplate("loud")->precache();
  // The unreadable script keeps its index as an empty entry.
  EXPECT_EQ(s_sound, (std::vector<std::string>{"empty script", "script one.ssc", "script two.ssc", "destroyed"}));
  EXPECT_TRUE(s_received.empty());  // no bundle, so no child was made or started
}

TEST_F(EffectBundleTest, SpringSwitchesItsBundlesByTheMaterialsTheyWorkOn) {
  run("ObjectTemplate.create EffectBundle dust\nObjectTemplate.timeToLive CRD_NONE/0/0/0\n"
      "ObjectTemplate.addWorkOnMaterial 3\nObjectTemplate.addWorkOnMaterial 7\nObjectTemplate.addTemplate em\n");
  EXPECT_TRUE(bundleTemplate("dust")->worksOnMaterial(7));
  EXPECT_FALSE(bundleTemplate("dust")->worksOnMaterial(5));
  auto* springTemplate = new SpringTemplate();
  springTemplate->setName("wheel");
  springTemplate->addTemplate("dust");
  IObject* spring = keep(springTemplate->createObject());
  spring->start();
  auto* dust = asBundle(spring->getFirstChild());
  ASSERT_NE(dust, nullptr);

  const struct {
    int material;  // -1: no contact in this tick
    int active;
  } ticks[] = {{3, 1}, {7, 1}, {5, 0}, {7, 1}, {-1, 0}, {-1, 0}};
  for (const auto& tick : ticks) {
    if (tick.material >= 0) {
      ObjectContact contact;
      contact.otherMaterial = tick.material;
      spring->handleCollision(nullptr, contact);
    }
    spring->update(0.1f, 0);
    EXPECT_EQ(dust->activeChildren(), tick.active) << tick.material;
    EXPECT_EQ(disabled(dust), tick.active == 0) << tick.material;
  }
  springTemplate->release();
}

// The sample mod's smoke bundle: its emitter starts it, and with it its hiss.
TEST_F(EffectBundleTest, ModSmokeBundleStartsWithItsEmitterAndSound) {
  const std::string mod = std::string(EFFECTS_SOURCE_DIR) + "/mods/Kestal/Objects/Effects/Smoke/";
  for (const char* name : {"Smoke.con", "Smoke.ssc"}) writeFile(name, orka::test::readWholeFile(mod + name));
  setSoundScriptReader(nullptr);  // the script is read from the folder
  run("run Smoke.con\n");
  EffectBundle* smoke = bundleTemplate("SmokeBundle");
  ASSERT_NE(smoke, nullptr);
  ASSERT_EQ(smoke->soundScripts.loadedScripts().size(), 1u);
  ASSERT_NE(smoke->soundScripts.loadedScripts()[0], nullptr);
  s_sound.clear();
  IObject* bundle = make("SmokeBundle");
  EXPECT_FALSE(disabled(bundle));
  EXPECT_EQ(asBundle(bundle)->activeChildren(), 1);
  EXPECT_EQ(smoke->cullDistance, 300.0f);
  // Made with the object, then played by the start event its emitter set off.
  ASSERT_EQ(s_sound.size(), 5u);
  EXPECT_EQ(s_sound[0].rfind("script /* The smoke bundle's sound", 0), 0u) << s_sound[0];
  EXPECT_EQ(std::vector<std::string>(s_sound.begin() + 1, s_sound.end()),
            (std::vector<std::string>{"start", "start", "controller 0 0", "controller 1 0"}));
}

// A sound script that is not there (a typing slip, a file left out of an
// archive) is named in the log; its bundle still works, silent.
TEST_F(EffectBundleTest, AMissingSoundScriptIsLoggedAndItsBundleStaysSilent) {
  setSoundScriptReader(nullptr);  // read from the folder, which lacks it
  tes2::test::LogCapture log;
  run("ObjectTemplate.create EffectBundle fx\nObjectTemplate.loadSoundScript Missing.ssc\n");
  EffectBundle* fx = bundleTemplate("fx");
  ASSERT_NE(fx, nullptr);
  ASSERT_EQ(fx->soundScripts.loadedScripts().size(), 1u);
  EXPECT_EQ(fx->soundScripts.loadedScripts()[0], nullptr);
  const std::vector<std::string> texts = log.texts();
  EXPECT_NE(std::find_if(texts.begin(), texts.end(),
                         [](const std::string& text) {
                           return text.rfind("Sound script ", 0) == 0 &&
                                  text.find("Missing.ssc could not be read") != std::string::npos;
                         }),
            texts.end())
      << ::testing::PrintToString(texts);
  s_sound.clear();
  ASSERT_NE(make("fx"), nullptr);
  // The script's place is kept, empty: nothing in it to play.
  ASSERT_FALSE(s_sound.empty());
  EXPECT_EQ(s_sound[0], "empty script");
}

TEST_F(EffectBundleTest, RegistryAndTypeNamesMakeBundlesAndLights) {
  for (const char* name : {"orka.tes2.world.ObjectTemplate.EffectBundle", "orka.tes2.world.ObjectTemplate.Light"}) {
    ClassId id = 0;
    ASSERT_TRUE(g_classManager->getClassId(name, id)) << name;
    auto* made = static_cast<IObjectTemplate*>(g_classManager->createInstance(id, IID_IObjectTemplate, nullptr));
    ASSERT_NE(made, nullptr) << name;
    EXPECT_EQ(made->getClassId(), id);
    made->release();
  }
  run("ObjectTemplate.create EffectBundle fx\nObjectTemplate.create Light lamp\n");
  IObjectTemplate* fx = findTemplate("fx");
  IObjectTemplate* lamp = findTemplate("lamp");
  ASSERT_NE(fx, nullptr);
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(fx->getClassId(), 38004u);
  EXPECT_EQ(lamp->getClassId(), 38010u);
  for (uint32_t family : {38004u, 38001u, 38014u, 37999u}) EXPECT_EQ(fx->queryTemplateInterface(family), fx);
  for (uint32_t family : {38010u, 38014u, 37999u}) EXPECT_EQ(lamp->queryTemplateInterface(family), lamp);
  EXPECT_EQ(lamp->queryTemplateInterface(38001), nullptr);
  EXPECT_EQ(fx->getFlags() & 0x40, 0x40u);
  EXPECT_EQ(run("ObjectTemplate.active fx\nObjectTemplate.timeToLive\n"), "CRD_NONE/1/0/0");
}

TEST_F(EffectBundleTest, WriterMatchesTheGoldenTextAndReadsBackIdentically) {
  run("ObjectTemplate.create EffectBundle fx\n"
      "ObjectTemplate.addTemplate smokeA\nObjectTemplate.setStartOnEffects 1\n"
      "ObjectTemplate.addTemplate smokeB\nObjectTemplate.setStartOnEffects 8\nObjectTemplate.setStopOnEffects 16\n"
      "ObjectTemplate.minDistanceUnderWaterSurface 0\nObjectTemplate.maxDistanceUnderWaterSurface 5\n"
      "ObjectTemplate.addWorkOnMaterial 3\nObjectTemplate.addWorkOnMaterial 7\n");
  const std::string first = written(findTemplate("fx"));
  EXPECT_EQ(first, orka::test::readWholeFile(std::string(EFFECTS_SOURCE_DIR) + "/tests/engine/effects/golden/bundle.con"));
  writeFile("first.con", first);

  restartWorld();
  io::OldConsole fresh;
  io::OldConsole* previous = io::getCurrentConsole();
  io::setCurrentConsole(&fresh);
  std::string output;
  fresh.executeText("run first.con\n", output, false, true, false, false, true);
  io::setCurrentConsole(previous);
  ASSERT_NE(findTemplate("fx"), nullptr) << output;
  EffectBundle* again = bundleTemplate("fx");
  EXPECT_EQ(again->masks(0)->startOnEffects, 1u);
  EXPECT_EQ(again->masks(1)->stopOnEffects, 16u);
  EXPECT_EQ(again->minDistanceUnderWaterSurface, 0.0f);
  writeFile("second.con", written(findTemplate("fx")));
  const std::string cmp = "cmp -s '" + m_root + "/first.con' '" + m_root + "/second.con'";
  EXPECT_EQ(std::system(cmp.c_str()), 0) << first << "---\n" << readFile("second.con");

  run("ObjectTemplate.create EffectBundle empty\nObjectTemplate.timeToLive CRD_UNIFORM/1/2/0\n");
  EXPECT_EQ(written(findTemplate("empty")), "ObjectTemplate.create EffectBundle empty\n");
}

TEST_F(EffectBundleTest, LightWritesItsAmbientAndRefusesAMissingOne) {
  run("ObjectTemplate.create Light lamp\nObjectTemplate.geometry lampshade\n");
  EXPECT_EQ(written(findTemplate("lamp")),
            "ObjectTemplate.create Light lamp\nObjectTemplate.geometry lampshade\n"
            "ObjectTemplate.setAmbient 0.25/0.25/0.25\n");
  const std::string refused = run("ObjectTemplate.setAmbient\n");
  EXPECT_FALSE(refused.empty());
  auto* light = static_cast<Light*>(findTemplate("lamp"));
  EXPECT_EQ(light->ambient.x, 0.25f);
  run("ObjectTemplate.setAmbient 1/0.5/0\n");
  EXPECT_NE(written(light).find("ObjectTemplate.setAmbient 1/0.5/0\n"), std::string::npos);
  EXPECT_NE(run("ObjectTemplate.active em\nObjectTemplate.setAmbient 1/1/1\n"), "");  // not a light

  IObject* object = light->createObject();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->getTemplate(), light);
  object->release();
}

TEST_F(EffectBundleTest, LightWithoutTheObjectPoolMakesNothing) {
  run("ObjectTemplate.create Light lamp\n");
  objectPool().release();
  if (objectPool().exists()) GTEST_SKIP() << "world objects still hold blocks of the pool";
  tes2::test::LogCapture log;
  EXPECT_EQ(findTemplate("lamp")->createObject(), nullptr);
  EXPECT_EQ(log.texts(), std::vector<std::string>{"mem err"});
  createWorldObjectPools();
}

}  // namespace
}  // namespace orka::tes2::effects::test
