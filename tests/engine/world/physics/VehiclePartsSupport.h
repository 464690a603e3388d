#pragma once
// What the armor and vehicle-part tests share: the armor pool for a test's
// lifetime, an object recording its events, and a stand-in for a vehicle body
// that hands the armor's events to its parts.
#include <vector>

#include "engine/world/physics/Armor.h"
#include "tests/engine/world/WorldTestSupport.h"

namespace orka::tes2::world::test {

// Made after the class registry, whose memory pools it uses.
struct ArmorPoolScope {
  ArmorPoolScope() { createArmorPool(); }
  ~ArmorPoolScope() { releaseArmorPool(); }
  ArmorPoolScope(const ArmorPoolScope&) = delete;
  ArmorPoolScope& operator=(const ArmorPoolScope&) = delete;
};

// An object that records the events it is sent.
class EventsImpl : public PlayerObjectImpl {
 public:
  using PlayerObjectImpl::PlayerObjectImpl;
  void handleEvent(int32_t event, intptr_t) override { events.push_back(event); }
  std::vector<int32_t> events;
};
using EventObject = ObjectShell<EventsImpl, CLSID_PlayerObject>;

// The armor's owner: passes every event on to the parts, as a bundle does.
class RelayImpl : public PlayerObjectImpl {
 public:
  using PlayerObjectImpl::PlayerObjectImpl;
  void handleEvent(int32_t event, intptr_t value) override {
    for (IObject* part : parts) part->handleEvent(event, value);
  }
  std::vector<IObject*> parts;
};
using Relay = ObjectShell<RelayImpl, CLSID_PlayerObject>;

// An armor hung on the body (where the parts find it) whose events reach the
// parts through the relay; released with the scope.
class BodyArmor {
 public:
  BodyArmor(IObject* body, std::vector<IObject*> parts) : m_template(new FakeTemplate("relay")) {
    m_relay = new Relay(m_template);
    m_relay->parts = std::move(parts);
    m_armor = Armor::create(&m_effects);
    m_armor->setOwner(m_relay);
    m_armor->setCriticalDamage(5.0f);
    m_body = body;
    body->setComponent(CIArmor, m_armor);
  }
  ~BodyArmor() {
    m_body->setComponent(CIArmor, nullptr);
    m_armor->release();
    m_relay->release();
    m_template->release();
  }
  BodyArmor(const BodyArmor&) = delete;
  BodyArmor& operator=(const BodyArmor&) = delete;
  Armor* operator->() { return m_armor; }

 private:
  FakeTemplate* m_template;
  Relay* m_relay;
  ArmorEffectTable m_effects;
  Armor* m_armor;
  IObject* m_body;
};

}  // namespace orka::tes2::world::test
