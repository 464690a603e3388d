#include "tests/game/objects/handweapons/HandWeaponsWorld.h"

#include "engine/core/HiResTimer.h"
#include "engine/world/BlockPool.h"
#include "engine/world/IObjectManager.h"
#include "game/objects/FireArmsBundle.h"
#include "game/objects/HandFireArms.h"
#include "game/objects/KsSoldier.h"

namespace orka::ks::test {

using namespace tes2::world;

namespace {

// Milliseconds.
int64_t s_counter = 0;
int64_t fakeCounter() { return s_counter; }

}  // namespace

void HandWeaponsWorld::SetUp() {
  FireArmsWorld::SetUp();
  handFireArmsPool().create();
  fireArmsBundlePool().create();
  soldierPool().create();
  s_counter = 0;
  tes2::setPerformanceCounterSource(&fakeCounter, 1000);
  m_savedMotion = g_soldierMotion;
  g_soldierMotion = &m_motion;
}

void HandWeaponsWorld::TearDown() {
  // The object manager destroys what is registered; a parent would take its
  // children with it, so they are detached first.
  for (IObject* object : m_objects)
    if (IObject* parent = object->getParent()) parent->removeChild(object);
  m_objects.clear();
  g_soldierMotion = m_savedMotion;
  tes2::setPerformanceCounterSource(nullptr, 0);
  FireArmsWorld::TearDown();
  soldierPool().release();
  fireArmsBundlePool().release();
  handFireArmsPool().release();
}

IObject* HandWeaponsWorld::makeObjectOf(const std::string& templateName, bool started) {
  IObjectTemplate* t = find(templateName);
  EXPECT_NE(t, nullptr) << templateName;
  IObject* object = t ? t->createObject() : nullptr;
  EXPECT_NE(object, nullptr) << templateName;
  if (!object) return nullptr;
  m_objects.push_back(object);
  if (started) object->start();
  return object;
}

IObject* HandWeaponsWorld::soldier() {
  if (!find("guy")) run("ObjectTemplate.create KsSoldier guy\n");
  return makeObjectOf("guy", false);
}

void HandWeaponsWorld::tick(float seconds) { g_objectManager->updateTick(seconds, 0, 0); }

void HandWeaponsWorld::setClock(double seconds) { s_counter = static_cast<int64_t>(seconds * 1000.0); }

}  // namespace orka::ks::test
