#pragma once
// The running effect bundle: lives its drawn life, or follows the emitters
// below it, or runs its children while it lies inside its depth window under
// the water surface; starts and stops single children on the controlling
// player's inputs and on control events, and plays its template's sounds.
#include <cstdint>

#include "engine/effects/EffectServices.h"
#include "engine/world/Bundle.h"

namespace orka::tes2::effects {

class EffectBundle;

class EffectBundleObjectImpl : public world::BundleImpl, public IEffectBundleObject {
 public:
  static constexpr int32_t c_startEvent = 0;
  static constexpr int32_t c_stopEvent = 1;
  static constexpr float c_playedOutLife = 5.0f;

  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* block) noexcept;

  void start() override;
  void update(float tickTime, uint32_t updateFlags) override;
  void handleInput(const io::InputState* input, float a, float b) override;
  void handleEvent(int32_t event, intptr_t value) override;

  void addActiveChild(world::IObject* child) override;
  void removeActiveChild(world::IObject* child) override;
  void setSoundValues(float soundValue1, float soundValue0) override;

  float remainingLife() const { return m_remainingLife; }
  int32_t activeChildren() const { return m_activeChildren; }
  float soundValue1() const { return m_soundValue1; }
  float soundValue0() const { return m_soundValue0; }
  bool underWaterActive() const { return m_underWaterActive; }

 protected:
  explicit EffectBundleObjectImpl(world::IObjectTemplate* objectTemplate);
  ~EffectBundleObjectImpl() override = default;

 private:
  EffectBundle* effectBundle() const;
  // Without a life limit and without a depth window the bundle follows its emitters.
  bool followsActivity() const;
  // The parent when it is an effect bundle, else null.
  EffectBundleObjectImpl* bundleParent();
  // Emitters below that already run (started while the children were made).
  int32_t countRunningEmitters();
  // A bundle of the world's top level that follows its emitters and has none
  // running after its start or its last one's stop has played out: nothing
  // starts it again (events and inputs reach bundles through a parent), and
  // kept it would be kept for ever, as every hit effect was (a dedicated
  // server, whose particles are off, starts none of their emitters). It ends
  // `c_playedOutLife` later, which leaves the sounds its start played their
  // time (the sample's longest, a shell's burst, lasts 1.4 s).
  void endWhenPlayedOut();
  void playSounds();
  void sendToChildren(int32_t event, intptr_t value);

  bool m_underWaterActive = false;
  int32_t m_activeChildren = 0;
  float m_remainingLife = 0.0f;
  bool m_lifeLimited = false;  // a life above 0 was drawn, or given at the start
  float m_soundValue1 = 0.0f;
  float m_soundValue0 = 0.0f;
};

using EffectBundleObject = world::ObjectShell<EffectBundleObjectImpl, world::CLSID_PlayerObject>;

// Points the emitters' bundle hook at real effect bundle objects.
void installEffectBundleHooks();

}  // namespace orka::tes2::effects
