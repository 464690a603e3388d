#pragma once
// KitPart: a piece of a soldier's equipment following a run of its bones,
// with a geometry per side. ActiveKitPart: a kit part that also works, a
// thruster pack that lifts its wearer in bursts, heats up, cools down,
// switches an effect child and plays its sound triggers.
#include <cstddef>
#include <cstdint>

#include "engine/core/Hook.h"
#include "engine/core/Vec.h"
#include "engine/io/InputState.h"
#include "engine/world/Bundle.h"

namespace orka::tes2::world {
class BlockPool;
class IPlayer;
class ISoundObject;
}  // namespace orka::tes2::world

namespace orka::ks {

class KitPartTemplate;
class ActiveKitPartTemplate;

// Player 0 of a kit part's sound object; null plays nothing until the sound
// objects learn triggers.
class IKitPartSound {
 public:
  virtual void stop(tes2::world::ISoundObject* sound, int32_t player) = 0;
  virtual void trigger(tes2::world::ISoundObject* sound, int32_t player, int32_t trigger) = 0;

 protected:
  ~IKitPartSound() = default;
};
extern tes2::Hook<IKitPartSound*> g_kitPartSound;

class KitPartImpl : public tes2::world::BundleImpl {
 public:
  // From the kit part pool; null ("mem err" logged) while it does not exist.
  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* block) noexcept;

  // Takes the side's geometry, else side 0's; with neither the geometry stays.
  void setTeam(int32_t team);
  int32_t getTeam() const { return m_team; }
  bool isActive() const;
  KitPartTemplate* kitPartTemplate() const;

 protected:
  explicit KitPartImpl(tes2::world::IObjectTemplate* objectTemplate) : BundleImpl(objectTemplate) {}
  ~KitPartImpl() override = default;

 private:
  int32_t m_team = 0;
};

using KitPart = tes2::world::ObjectShell<KitPartImpl, tes2::world::CLSID_PlayerObject>;

class ActiveKitPartImpl : public KitPartImpl {
 public:
  enum Mode { Thrusting = 0, Coasting = 1, Idle = 2, Blocked = 3, SwitchedOff = 4 };

  using KitPartImpl::handleInput;
  using KitPartImpl::update;
  // Finds the effect child and silences the part.
  void start() override;
  // One input step of the wearer.
  void handleInput(const tes2::io::PlayerInputState& input, uint32_t lowerBodyFlags, tes2::world::IPlayer* player);
  // One step on a client for a remote wearer, from the replicated mode.
  void update();
  // The replicated mode; mode 0 holds for one more update.
  void setMode(int32_t mode);
  int32_t getMode() const { return m_mode; }
  tes2::Vec3 getAcceleration() const;
  bool hasHeat() const;
  void stopSound();

  float getHeat() const { return m_heat; }
  int32_t getSoundState() const { return m_soundState; }
  float getBurstTimer() const { return m_burstTimer; }
  bool isThrusting() const { return m_thrusting; }
  bool isClearAbove() const { return m_clearAbove; }
  tes2::world::IObject* getEffectChild() const { return m_effectChild; }
  ActiveKitPartTemplate* activeTemplate() const;

 protected:
  explicit ActiveKitPartImpl(tes2::world::IObjectTemplate* objectTemplate);
  ~ActiveKitPartImpl() override = default;

 private:
  bool isPressed(const tes2::io::PlayerInputState& input, int32_t id) const;
  tes2::world::IObject* wearer();
  bool testClearAbove(tes2::world::IObject* wearer);
  // The effect child gets 1 and the others 0 while thrusting; the other way round after.
  void signalChildren(bool thrusting, intptr_t player);
  void keepEffect(intptr_t player);
  void playTrigger(int32_t trigger, bool stopFirst);
  void coolDown();

  int32_t m_mode = Blocked;
  int32_t m_soundState = 0;
  float m_heat = 0.0f;
  bool m_holdStep = false;
  float m_burstTimer = -1.0f;
  tes2::world::IObject* m_effectChild = nullptr;
  int32_t m_persistence = 0;
  bool m_thrusting = false;
  bool m_clearAbove = true;
};

using ActiveKitPart = tes2::world::ObjectShell<ActiveKitPartImpl, tes2::world::CLSID_PlayerObject>;

// One pool serves both kinds.
tes2::world::BlockPool& kitPartPool();

}  // namespace orka::ks
