#pragma once
// ActiveKitPartTemplate (class and family 38076): a kit part the player
// switches on and fires in bursts, with heat, cooling, an effect and its own
// animations for the carrier. It also answers the kit part family, so the
// bone and team geometry commands reach it. Rates given per second are kept
// per update (30 a second). Writes only the bundle's lines.
#include <cstdint>
#include <string>

#include "engine/core/Vec.h"
#include "game/templates/KitPartTemplate.h"

namespace orka::ks {

class ActiveKitPartTemplate : public KitPartTemplate {
 public:
  // The carrier's states that have their own animations.
  enum Stance { Default, InAir, Crouching, Lying, StanceCount };
  struct Animations {
    std::string fallbackOverride;  // replaces the soldier's fallback animation when not empty
    std::string lowerBody;         // played on the lower-body layer when not empty
    std::string upperBody;         // played on the upper-body layer when not empty
  };

  // The value that means no input: a part with this activation input is on from the start.
  static constexpr int32_t c_noInput = 52;

  ActiveKitPartTemplate() = default;

  ClassId getClassId() override { return CLSID_ActiveKitPartTemplate; }
  tes2::world::IObjectTemplate* queryTemplateInterface(uint32_t family) override;
  // An ActiveKitPart from the kit part pool; null ("mem err" logged) without it.
  tes2::world::IObject* createObject() override;
  bool isActive() const override { return true; }

  void addToPositiveMask(uint32_t flag) { positiveMask |= flag; }
  void addToNegativeMask(uint32_t flag) { negativeMask |= flag; }
  // Per second in, per update kept.
  void setActiveHeatIncrement(float perSecond) { activeHeatIncrement = perSecond * c_perUpdate; }
  void setPassiveHeatIncrement(float perSecond) { passiveHeatIncrement = perSecond * c_perUpdate; }
  void setCoolingFactor(float perSecond) { coolingFactor = perSecond * c_perUpdate; }
  // Seconds in, updates kept.
  void setActiveEffectPersistence(float seconds) { activeEffectPersistence = seconds * 30.0f; }
  // 0 gives an infinite period: no burst follows another.
  void setBurstFrequency(float frequency) { burstPeriod = 1.0f / frequency; }
  float getBurstFrequency() const { return 1.0f / burstPeriod; }
  float getActiveHeatIncrement() const { return activeHeatIncrement * 30.0f; }
  float getPassiveHeatIncrement() const { return passiveHeatIncrement * 30.0f; }
  float getCoolingFactor() const { return coolingFactor * 30.0f; }
  float getActiveEffectPersistence() const { return activeEffectPersistence * c_perUpdate; }

  void setFallbackAnimOverride(Stance stance, const std::string& name) { m_animations[stance].fallbackOverride = name; }
  // "Empty" or "empty" clears a layer's name.
  void setAnims(Stance stance, const std::string& lowerBody, const std::string& upperBody);
  const Animations& animations(Stance stance) const { return m_animations[stance]; }
  // The stance whose animations a carrier with these animation-state flags
  // uses: in the air over lying over crouching over the default.
  static Stance stanceOf(uint32_t stateFlags, bool inAir);
  // The upper-body fallback of the carrier's stance; false when it has none.
  // The soldier bits are its state word (long airborne, parachute, steering).
  bool getFallbackUpperState(std::string& name, uint32_t stateFlags, uint32_t soldierBits) const;
  // The stance's state pair: bit 0 a lower name was written, bit 1 an upper one.
  int32_t getStatePair(std::string& lowerBody, std::string& upperBody, uint32_t stateFlags,
                       uint32_t soldierBits) const;

  tes2::Vec3 activeAcceleration{0.0f, 0.0f, 0.0f};
  tes2::Vec3 passiveAcceleration{0.0f, 0.0f, 0.0f};
  int32_t triggerInput = c_noInput;
  int32_t activationInput = c_noInput;
  uint32_t positiveMask = 0;  // state flags the carrier must have
  uint32_t negativeMask = 0;  // state flags he must not have
  bool overrideAirMovementInhibitations = false;
  // Scripts set both before the part is used.
  float burstTime = 0.0f;
  float burstPeriod = 0.0f;  // seconds
  float activeHeatIncrement = 0.0f;  // per update
  float passiveHeatIncrement = 0.0f;  // per update
  float coolingFactor = 0.0f;         // per update
  float damping = 1.0f;
  float activeEffectPersistence = 0.0f;  // updates
  std::string defaultEffectTemplate;

 protected:
  ~ActiveKitPartTemplate() override = default;

 private:
  static constexpr float c_perUpdate = 1.0f / 30.0f;
  static bool isFreeFalling(uint32_t soldierBits);

  Animations m_animations[StanceCount];
};

}  // namespace orka::ks
