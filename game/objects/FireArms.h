#pragma once
// FireArms: the object of a fire arms template. It keeps the magazines, runs
// the fire cycle (trigger, fire delay, shot, cycle, round completion),
// reloads, heats and locks when over-heated, accumulates aim deviation, zooms
// the local view, kicks the model back and gives the sound triggers. Shots
// leave as projectiles from a pool the server fills once (FireArmsLaunch.cpp).
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Random.h"
#include "game/objects/AnimatedBundle.h"
#include "game/templates/LaunchMath.h"

namespace orka::tes2::world {
class IPlayer;
class BlockPool;
}  // namespace orka::tes2::world

namespace orka::ks {

class FireArmsTemplate;
class IFireListener;

constexpr tes2::ClassId CLSID_FireArmsNetworkable = 39009;

// The weapon events.
constexpr int32_t c_eventShot = 0;
constexpr int32_t c_eventFire = 6;
constexpr int32_t c_eventAltFire = 7;
constexpr int32_t c_eventReload = 8;
constexpr int32_t c_eventActivated = 21;

constexpr int32_t c_inputFire = 8;
constexpr int32_t c_inputAltFire = 23;
constexpr int32_t c_inputReload = 24;

using FireArmsBase = AnimatedBundleImpl;

class FireArmsImpl : public FireArmsBase {
 public:
  // From the fire arms pool; null ("mem err" logged) while it does not exist.
  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* block) noexcept;

  void start() override;
  void update(float tickTime, uint32_t updateFlags) override;
  void frameUpdate(float frameTime) override;
  void handleEvent(int32_t event, intptr_t value) override;
  void createNetworkable() override;

  // The operations soldiers, positions, the HUD and the AI call on any weapon.
  int32_t getTotalAmmo();
  // The rounds of the current magazine, or null without one.
  int32_t* getCurrentMagazine();
  std::vector<int32_t>& getMagazines() { return magazines(); }
  // The firearm whose magazines and timers this one uses: one set by hand
  // (cleared before that one goes), else the end of the chain its template
  // links through the controlling object's items, else itself.
  FireArmsImpl* getMagazineOwner();
  void setMagazineOwner(FireArmsImpl* owner) { m_magazineOwner = owner; }
  FireArmsTemplate* getFireArmsTemplate() const { return m_fireArmsTemplate; }
  tes2::world::IObjectTemplate* getProjectileTemplate() const { return m_projectileTemplate; }
  tes2::Mat4 getFireTransform();
  tes2::Vec3 getFirePosition() { return getFireTransform().row(3); }
  tes2::Vec3 getBarrelOffset();
  bool isZoomed() const { return m_savedFov >= 0.0f; }
  bool getAltFireLock() const { return m_altFireOnceLocked; }
  void setAltFireLock(bool on);
  virtual bool canFire();
  virtual float getDeviationModifier() { return 1.0f; }
  virtual void updateDeviation(bool misc);
  virtual void onAmmoChanged();

  void fire(tes2::world::IPlayer* firer);
  void completeRound();
  void startReload();
  void finishReload();
  void setZoom(bool on);
  // The rounds that did not fit.
  int32_t addAmmo(int32_t rounds);
  float getDeviation() const { return m_deviation; }
  bool getHeatLimit();
  int32_t getAmmoType();
  bool isReadyToFire();
  bool canFireWithFireInput();
  bool isBusyFiring();
  bool isReloadJustStarted();
  void addFireListener(IFireListener* listener) { m_fireListeners.push_back(listener); }
  const std::vector<IFireListener*>& getFireListeners() const { return m_fireListeners; }
  // Rounds fired since the arm was made, with a projectile or without one
  // (a shot the AI decides); the state report lists them.
  int32_t getShotsFired() const { return m_shotsFired; }
  float getChangeBlockTime();
  void setSpawnSuppressed(bool on) { m_spawnSuppressed = on; }
  bool isSpawnSuppressed() const { return m_spawnSuppressed; }
  // The fire delay runs: the shot leaves when it ends.
  bool isShotDelayed() const { return m_delayedShotPending; }
  void retireProjectiles();
  void setExtraDeviation(float value);

  // Launching (FireArmsLaunch.cpp).
  void createProjectilePool();
  int32_t drawTracerCount();
  tes2::world::IObject* takeProjectile(tes2::world::IObjectTemplate* projectileTemplate);
  void spawnProjectile(tes2::world::IPlayer* firer, const tes2::Mat4& fireTransform, int32_t barrel);
  // The shot of a placed weapon: its projectile lies where the aim meets a surface.
  void placeProjectile(tes2::world::IPlayer* firer);
  int32_t getPlacedProjectileId() const { return m_placedProjectileId; }
  void createDummyProjectiles();
  void createBarrels();

  // What tests and the HUD read.
  float getReloadTimer() { return reloadTimer(); }
  float getCycleTimer() { return cycleTimer(); }
  // The rounds the running fire cycle takes from the magazine when it ends:
  // a shot leaves at once, its round is taken only then.
  int32_t getRoundsInCycle();
  float getOverheatTimer() { return overheatTimer(); }
  float getHeat() const { return m_heat; }
  bool isReady() { return ready(); }
  bool isDelayedShotPending() const { return m_delayedShotPending; }
  int32_t getTracerCounter() const { return m_tracerCounter; }
  const std::vector<tes2::world::IObject*>& getProjectilePool() const { return m_projectilePool; }
  int32_t getPoolLast() const { return m_poolLast; }
  const std::vector<tes2::world::IObject*>& getBarrels() const { return m_barrels; }
  const std::vector<tes2::world::IObject*>& getDummyProjectiles() const { return m_dummyProjectiles; }
  void setWaitingForActivation(bool on) { m_waitingForActivation = on; }
  // The last launch computed, whether or not a projectile took it.
  const Launch& getLastLaunch() const { return m_lastLaunch; }

 protected:
  explicit FireArmsImpl(tes2::world::IObjectTemplate* objectTemplate);
  ~FireArmsImpl() override;

  FireArmsTemplate* fireArmsTemplate() const { return m_fireArmsTemplate; }
  // What linked weapons share, on the weapon that owns it.
  float& reloadTimer() { return getMagazineOwner()->m_reloadTimer; }
  float& cycleTimer() { return getMagazineOwner()->m_cycleTimer; }
  float& overheatTimer() { return getMagazineOwner()->m_overheatTimer; }
  bool& ready() { return getMagazineOwner()->m_ready; }
  std::vector<int32_t>& magazines() { return getMagazineOwner()->m_magazines; }
  int32_t barrelCount() const;
  // The rounds one fire cycle takes from the magazine.
  int32_t roundsPerCycle() const;
  // Sends event 8 the way the holder expects it; requester null: no player.
  void requestReload(tes2::world::IPlayer* requester, bool withRequester);
  bool isIdle();
  // The frame a shot of that firer leaves along.
  tes2::Mat4 shotTransform(tes2::world::IPlayer* firer);
  void launchShot(tes2::world::IPlayer* firer, const tes2::Mat4& fireTransform);
  void soundStep(float tickTime);
  void kickStep(float tickTime);
  void keepOnUpdateLists(float seconds);
  tes2::world::IObject* parentSoldier();

  FireArmsTemplate* m_fireArmsTemplate = nullptr;
  float m_reloadTimer = 0.0f;
  float m_cycleTimer = 0.0f;
  float m_overheatTimer = 0.0f;
  std::vector<int32_t> m_magazines;
  FireArmsImpl* m_magazineOwner = nullptr;  // not owned
  float m_deviation = 0.0f;
  float m_fireDeviation = 0.0f;
  float m_extraDeviation = 0.0f;
  tes2::world::IObjectTemplate* m_projectileTemplate = nullptr;
  tes2::world::IObjectTemplate* m_projectile2Template = nullptr;
  tes2::world::IObjectTemplate* m_tracerTemplate = nullptr;
  tes2::world::IObjectTemplate* m_visibleDummyProjectileTemplate = nullptr;
  tes2::world::IObjectTemplate* m_visibleBarrelTemplate = nullptr;
  tes2::world::IObject* m_readyProjectile = nullptr;
  std::vector<tes2::world::IObject*> m_barrels;
  std::vector<tes2::world::IObject*> m_dummyProjectiles;
  float m_savedFov = -1.0f;
  float m_targetFov = -1.0f;
  std::vector<tes2::world::IObject*> m_projectilePool;
  int32_t m_poolCount = 0;
  int32_t m_poolNext = 0;
  int32_t m_poolLast = 0;
  tes2::world::IPlayer* m_pendingFirer = nullptr;
  float m_fireDelayTimer = 0.0f;
  float m_hideTimer = 0.0f;
  bool m_waitingForActivation = false;
  float m_clock = 0.0f;
  float m_fireOnceTime = 0.0f;
  float m_altFireOnceTime = 0.0f;
  bool m_fireOnceLocked = false;
  bool m_altFireOnceLocked = false;
  float m_keepAliveTimer = 0.0f;
  int32_t m_tracerCounter = 0;
  std::vector<IFireListener*> m_fireListeners;
  int32_t m_shotsFired = 0;
  bool m_triggerHeld = false;
  bool m_shotThisStep = false;
  bool m_fireSoundEnded = true;
  float m_sinceEndSound = 0.0f;
  float m_endSoundInterval = 0.0f;
  float m_sinceLastShot = 0.0f;
  float m_cycleTime = 0.1f;
  float m_heat = 0.0f;
  tes2::Random m_random{1973272912};
  bool m_zoomed = false;
  float m_recoilClock = 0.0f;
  float m_recoilTimer = 0.0f;
  bool m_recoilRestPending = true;
  tes2::Vec3 m_recoilRest;
  int32_t m_shotTicks[10] = {};
  int32_t m_shotTickIndex = 0;
  int32_t m_partialRounds = 0;
  bool m_delayedShotPending = false;
  bool m_spawnSuppressed = false;
  uint8_t m_barrelIndex = 0;
  bool m_ready = true;
  int32_t m_totalAmmo = 0;
  int32_t m_placedProjectileId = -1;
  Launch m_lastLaunch;
};

using FireArms = tes2::world::ObjectShell<FireArmsImpl, tes2::world::CLSID_PlayerObject>;

// The pool of fire arms objects that the game template module creates at init.
tes2::world::BlockPool& fireArmsPool();

}  // namespace orka::ks
