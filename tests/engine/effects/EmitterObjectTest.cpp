// Emitter objects driven tick by tick against a recording child template and
// doubles of the sprite system and the effect bundle.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EffectsTestSupport.h"
#include "engine/core/ModuleBase.h"
#include "engine/effects/EmitterObject.h"
#include "engine/effects/Particle.h"
#include "engine/effects/EffectServices.h"
#include "engine/geom/NullTerrain.h"
#include "engine/core/RefCounted.h"
#include "engine/world/IObject.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/ObjectTemplate.h"

namespace orka::tes2::effects::test {
namespace {

using namespace world;

std::vector<IObject*> s_created;

// A simple-object template of any class id that keeps what it makes.
template <ClassId Id>
class RecordingTemplate final : public SimpleObjectTemplate {
 public:
  ClassId getClassId() override { return Id; }
  IObject* createObject() override {
    IObject* object = SimpleObjectTemplate::createObject();
    if (object) {
      object->addRef();
      s_created.push_back(object);
    }
    return object;
  }
};

template <class T>
IBase* make(InterfaceId iid, IBase* outer) {
  if (outer) return nullptr;
  T* made = new T();
  IBase* answer = made->queryInterface(iid);
  if (!answer) made->release();
  return answer;
}

class RecordingModule final : public RefCountedModule {
 public:
  void getClassList(std::vector<ClassEntry>& list) override {
    list.push_back({99001, "test.RecordingChild", &make<RecordingTemplate<99001>>});
  }
};

struct FakeSprites final : ISpriteParticleObject {
  void addParticle(const Vec3& position, const Vec3&, float fraction) override {
    positions.push_back(position);
    fractions.push_back(fraction);
  }
  void finish() override { ++finished; }
  std::vector<Vec3> positions;
  std::vector<float> fractions;
  int finished = 0;
};

struct FakeBundle final : IEffectBundleObject {
  void addActiveChild(IObject*) override { ++active; }
  void removeActiveChild(IObject*) override { --active; }
  void setSoundValues(float, float) override {}
  int active = 0;
};

FakeSprites s_sprites;
FakeBundle s_bundle;
bool s_staticColor = false;

// The made children are the world's until destroyed, then our own reference goes.
void dropCreated() {
  for (IObject* object : s_created) {
    if (object->getFlags() & OFAlive) object->destroy();
    object->release();
  }
  s_created.clear();
}

bool isKind(IObject* object, ClassId id) { return object->getTemplate() && object->getTemplate()->getClassId() == id; }

class WaterTerrain final : public RefCounted<geom::TerrainDefaults> {
 public:
  IBase* queryInterface(InterfaceId iid) override {
    return (iid == IID_IBase || iid == geom::IID_ITerrain) ? this : nullptr;
  }
  float getWaterLevel(float, float) override { return 12.5f; }
};

class EmitterObjectTest : public EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    IModule* module = new RecordingModule();
    g_classManager->registerModule(module);
    module->release();
    g_objectTemplateManager->registerTemplateType(99001, "Recording");
    s_sprites = FakeSprites();
    s_bundle = FakeBundle();
    s_staticColor = false;
    g_spriteParticleOf = [](IObject* o) -> ISpriteParticleObject* {
      return isKind(o, CLSID_SpriteParticleTemplate) ? &s_sprites : nullptr;
    };
    g_effectBundleOf = [](IObject* o) -> IEffectBundleObject* {
      return isKind(o, CLSID_EffectBundleTemplate) ? &s_bundle : nullptr;
    };
    g_spriteTemplateHasStaticColor = [](IObject*) { return s_staticColor; };
    run("ObjectTemplate.create Recording child\nObjectTemplate.create SpriteParticle sprites\n");
  }
  void TearDown() override {
    for (IObject* emitter : m_emitters) emitter->release();
    dropCreated();
    g_spriteParticleOf = nullptr;
    g_effectBundleOf = nullptr;
    g_spriteTemplateHasStaticColor = nullptr;
    EffectsTest::TearDown();
  }

  // An emitter of a fresh template set up by the lines; started.
  EmitterObjectImpl* emitter(const std::string& lines, bool start = true) {
    run("ObjectTemplate.create Emitter e" + std::to_string(m_emitters.size()) + "\n" + lines);
    IObject* object = findTemplate("e" + std::to_string(m_emitters.size()))->createObject();
    m_emitters.push_back(object);
    auto* e = static_cast<EmitterObjectImpl*>(static_cast<EmitterObject*>(object));
    object->start();
    if (start) object->handleEvent(0, 0);
    return e;
  }
  // Emissions after each update.
  std::vector<size_t> tick(EmitterObjectImpl* e, int updates, float dt) {
    std::vector<size_t> counts;
    for (int i = 0; i < updates; ++i) {
      e->update(dt, 0);
      counts.push_back(s_created.size());
    }
    return counts;
  }

  std::vector<IObject*> m_emitters;
};

TEST_F(EmitterObjectTest, RateDelayAndStartChance) {
  auto* e = emitter("ObjectTemplate.template child\nObjectTemplate.intensity CRD_NONE/10/0/0\n");
  const auto counts = tick(e, 30, 1.0f / 30.0f);
  EXPECT_EQ(counts.front(), 1u);  // the first emitting update emits at once
  EXPECT_EQ(counts.back(), 10u);
  EXPECT_EQ(e->emissionInterval(0.0f), 0.1f);

  dropCreated();
  auto* delayed = emitter("ObjectTemplate.template child\nObjectTemplate.delay CRD_NONE/0.25/0/0\n");
  EXPECT_EQ(tick(delayed, 3, 0.1f), (std::vector<size_t>{0, 0, 1}));
  EXPECT_EQ(delayed->delayLeft(), 0.0f);

  // A looping restart draws the delay again; the update where it runs out counts only what was left.
  auto* again = emitter("ObjectTemplate.template child\nObjectTemplate.looping 1\n"
                        "ObjectTemplate.timeToLive CRD_NONE/0.35/0/0\nObjectTemplate.delay CRD_NONE/0.25/0/0\n");
  tick(again, 6, 0.1f);  // two to wait, then ages 0, 0.1, 0.2, 0.3
  again->update(0.1f, 0);  // 0.4: the end of life; a new delay of 0.25
  EXPECT_EQ(again->delayLeft(), 0.25f);
  EXPECT_EQ(again->age(), 0.0f);
  tick(again, 3, 0.1f);
  EXPECT_FLOAT_EQ(again->age(), 0.05f);

  dropCreated();
  auto* never = emitter("ObjectTemplate.template child\nObjectTemplate.startProbability 0\n");
  EXPECT_TRUE(never->getFlags() & OFDisabled);
  never->update(0.1f, 0);
  EXPECT_TRUE(s_created.empty());
}

TEST_F(EmitterObjectTest, SpeedScalesTheRateAndLoopingRestartEmitsNothing) {
  auto* e = emitter("ObjectTemplate.template child\nObjectTemplate.hasMobilePhysics 1\n"
                    "ObjectTemplate.intensity CRD_NONE/10/0/0\nObjectTemplate.intensityAtSpeed 10\n");
  auto* node = static_cast<IPhysicsNode*>(e->getComponent(CIPhysicsNode, IID_IPhysicsNode));
  ASSERT_NE(node, nullptr);
  node->setVelocity({5.0f, 0.0f, 0.0f});
  EXPECT_EQ(e->emissionInterval(5.0f), 0.2f);
  EXPECT_EQ(e->emissionInterval(0.0f), 100.0f);  // at rest the rate is 0
  tick(e, 30, 1.0f / 30.0f);
  EXPECT_EQ(s_created.size(), 5u);

  dropCreated();
  auto* looping = emitter("ObjectTemplate.template child\nObjectTemplate.looping 1\n"
                          "ObjectTemplate.timeToLive CRD_NONE/0.25/0/0\nObjectTemplate.intensity CRD_NONE/8/0/0\n");
  EXPECT_EQ(tick(looping, 4, 0.125f), (std::vector<size_t>{1, 2, 2, 3}));
}

TEST_F(EmitterObjectTest, WaterSurfaceAndTurn) {
  auto* e = emitter("ObjectTemplate.template child\nObjectTemplate.moveToWaterSurface 1\n"
                    "ObjectTemplate.intensity CRD_NONE/10/0/0\nObjectTemplate.startRotation CRD_NONE/0/0/0\n");
  Mat4 tilted;
  tilted.setIdentity();
  tilted.rotateAroundAxis({1.0f, 0.0f, 0.0f}, 30.0f);
  tilted.setRow(3, {4.0f, 50.0f, 6.0f}, 1.0f);
  e->setTransform(tilted);
  e->handleEvent(0, 0);  // takes the new position as the start of the path
  auto* terrain = new WaterTerrain();
  geom::gTerrain = terrain;
  e->update(0.1f, 0);
  geom::gTerrain = nullptr;
  terrain->release();
  ASSERT_EQ(s_created.size(), 1u);
  const Mat4& placed = s_created[0]->getTransform();
  EXPECT_FLOAT_EQ(placed.row(3).y, 12.7f);
  EXPECT_FLOAT_EQ(placed.row(3).x, 4.0f);
  EXPECT_NEAR(placed.row(1).y, 1.0f, 1e-6f);  // made upright
}

TEST_F(EmitterObjectTest, ZeroStepEmitsAtThePreviousPosition) {
  auto* e = emitter("ObjectTemplate.template child\nObjectTemplate.intensity CRD_NONE/1000/0/0\n");
  e->setPosition({3.0f, 0.0f, 0.0f});
  e->update(0.0f, 0);  // the first emission, with no time to spread the path over
  ASSERT_EQ(s_created.size(), 1u);
  EXPECT_EQ(s_created[0]->getPosition().x, 0.0f);
}

TEST_F(EmitterObjectTest, StopEventAndBundleParent) {
  auto* lone = emitter("ObjectTemplate.template child\n");
  lone->handleEvent(1, 0);
  EXPECT_TRUE(lone->isStopped());

  run("ObjectTemplate.create EffectBundle bundle\n");
  IObject* bundle = findTemplate("bundle")->createObject();
  auto* held = emitter("ObjectTemplate.template child\n", false);
  bundle->addChild(held);
  held->handleEvent(0, 0);
  held->handleEvent(0, 0);  // a second start before an update: the bundle is told once
  EXPECT_EQ(s_bundle.active, 1);
  held->handleEvent(1, 0);
  EXPECT_EQ(s_bundle.active, 0);
  EXPECT_FALSE(held->isStopped());
  EXPECT_TRUE(held->getFlags() & OFDisabled);
  bundle->removeChild(held);  // the bundle goes with the made children at the end
}

TEST_F(EmitterObjectTest, SpriteChildIsMadeOnceThenFed) {
  auto* e = emitter("ObjectTemplate.template sprites\nObjectTemplate.intensity CRD_NONE/10/0/0\n");
  tick(e, 30, 1.0f / 30.0f);
  EXPECT_TRUE(s_created.empty());  // the sprite system is no recorded child
  EXPECT_EQ(s_sprites.positions.size(), 10u);
  ASSERT_NE(e->spriteSystem(), nullptr);
  EXPECT_EQ(e->spriteSystem()->getTemplate(), findTemplate("sprites"));

  s_sprites = FakeSprites();
  dropCreated();
  s_staticColor = true;
  auto* damaged = emitter("ObjectTemplate.template sprites\nObjectTemplate.hasOverDamage 1\n"
                          "ObjectTemplate.intensity CRD_NONE/10/0/0\n");
  tick(damaged, 30, 1.0f / 30.0f);
  EXPECT_NE(damaged->spriteSystem(), nullptr);
  EXPECT_TRUE(s_sprites.positions.empty());  // no armor on the root: nothing to colour by
}

TEST_F(EmitterObjectTest, StartAtCreationAndPrecache) {
  auto* e = emitter("ObjectTemplate.template child\nObjectTemplate.startAtCreation 1\n", false);
  EXPECT_FALSE(e->getFlags() & OFDisabled);  // start() sent the start event itself
  EXPECT_EQ(e->age(), -1.0f);

  // Precaching makes one object of what is emitted and stops it again.
  findTemplate("e0")->precache();
  ASSERT_EQ(s_created.size(), 1u);
  EXPECT_TRUE(s_created[0]->isStopped());
  run("ObjectTemplate.create Emitter sparks\nObjectTemplate.template sprites\n");
  findTemplate("sparks")->precache();
  EXPECT_EQ(s_created.size(), 1u);
  EXPECT_EQ(s_sprites.finished, 1);
}

TEST_F(EmitterObjectTest, HiddenAndDisabledEmitNothing) {
  auto* third = emitter("ObjectTemplate.template child\nObjectTemplate.showInThirdPerson 1\n");
  third->setFirstPersonValue(1.0f);
  auto* first = emitter("ObjectTemplate.template child\nObjectTemplate.showInFirstPerson 1\n");
  tick(third, 5, 0.1f);
  tick(first, 5, 0.1f);
  EXPECT_TRUE(s_created.empty());

  // A child name that finds no template: the start leaves the emitter disabled and idle.
  auto* missing = emitter("ObjectTemplate.template nothing\n");
  EXPECT_TRUE(missing->getFlags() & OFDisabled);
  tick(missing, 3, 0.1f);
  EXPECT_TRUE(s_created.empty());

  // With the particles off it makes nothing, yet ages and ends by the game's clock.
  particlesDisabled() = true;
  auto* off = emitter("ObjectTemplate.template child\nObjectTemplate.timeToLive CRD_NONE/0.3/0/0\n");
  tick(off, 3, 0.1f);
  EXPECT_FALSE(off->isStopped());
  tick(off, 2, 0.1f);
  EXPECT_TRUE(off->isStopped());
  EXPECT_TRUE(s_created.empty());
}

TEST_F(EmitterObjectTest, EmittedParticlesLiveUntilTheirLifeEnds) {
  run("ObjectTemplate.create Particle spark\nObjectTemplate.timeToLive CRD_NONE/0.5/0/0\n");
  const int before = liveParticleCount();
  auto* e = emitter("ObjectTemplate.template spark\nObjectTemplate.intensity CRD_NONE/10/0/0\n");
  for (int i = 0; i < 3; ++i) e->update(0.1f, 0);
  // The world keeps what the emitter made; the emitter holds no reference to drop.
  EXPECT_EQ(liveParticleCount() - before, 3);
}

}  // namespace
}  // namespace orka::tes2::effects::test
