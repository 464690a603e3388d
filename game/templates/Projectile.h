#pragma once
// Projectile: what a weapon launches. It flies on its template's point node
// and response, lives for a drawn time, may carry a start effect, a tracer
// streak and a proximity fuse, ends, sticks or flies on at a contact, and
// ends with an end effect and, for some damage types, the game's explosion.
// Projectiles are recycled: launched, ended and launched again any number
// of times. Main thread only.
#include <cstddef>
#include <cstdint>

#include "engine/world/SimpleObject.h"

namespace orka::ks {

class ProjectileTemplate;

constexpr tes2::ClassId CLSID_ProjectileNetworkable = 39008;

// The object-manager messages a projectile posts to itself; each carries the
// flight's launch count, and one of an earlier flight is ignored.
constexpr int32_t c_timeToLiveOver = 21;
constexpr int32_t c_removeNow = 23;
// How long a networked projectile stays in the world, inert, after its flight ended.
constexpr float c_networkedRemoveDelay = 0.2f;

class ProjectileImpl : public tes2::world::SimpleObjectImpl {
 public:
  // From the projectile pool; null ("mem err" logged) while it does not exist.
  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* block) noexcept;

  void start() override;
  void stop() override;
  void update(float tickTime, uint32_t updateFlags) override;
  bool handleCollision(tes2::world::IObject* other, const tes2::world::ObjectContact& contact) override;
  void handleEvent(int32_t event, intptr_t value) override;
  void createNetworkable() override;

  // Starts a flight; nothing while one is under way.
  void launch();
  // Tells the AI's listener of the flight once the weapon has set the owner
  // and launch point (launch clears the owner); nothing before a launch.
  void announceLaunch();
  // A guided flight (damage type 3) follows the sight of the weapon that
  // fired it, the weapon's forward axis from its position: each of its own
  // steps turns it toward that line. False (nothing kept) for another damage
  // type.
  bool guideBy(tes2::world::IObject* weapon);
  // The weapon whose sight the flight follows; -1 when unguided.
  int32_t getGuideId() const { return m_guideId; }
  // The angle this flight turned by to follow its sight, in degrees.
  float getSteeredAngle() const { return m_steered * 57.29578f; }
  // Ends the flight with an explosion.
  void finish();
  // Ends the flight without one and takes the projectile out of the world.
  void remove();

  // The flight's drawn time to live minus the game time flown.
  float getTimeLeft();
  // The hit's damage, falling off with the distance from the launch point.
  float getDamageAtPosition(int32_t material, const tes2::Vec3& position);
  float getForceOnExplosion();
  bool isWithinTeamKillTime();

  // Set by the weapon right after launch.
  int32_t ownerPlayerId = -1;
  int32_t ownerTeam = 0;
  tes2::Vec3 launchPosition;
  int32_t firerTemplateId = -1;

  bool isStarted() const { return m_started; }
  bool isFinished() const { return m_finished; }
  bool hasExploded() const { return m_exploded; }
  bool isStuck() const { return m_stuck; }
  tes2::world::IObject* getStuckTo() const { return m_stuckTo; }
  int32_t getStartEffectId() const { return m_startEffectId; }
  int32_t getLaunchCount() const { return m_projectileLaunchCount; }
  // The template's damage type; -1 without a template.
  int32_t getDamageType() const;
  // What the networkable carries to clients.
  void setExploded(bool exploded) { m_exploded = exploded; }

 protected:
  explicit ProjectileImpl(tes2::world::IObjectTemplate* objectTemplate);
  ~ProjectileImpl() override = default;

 private:
  ProjectileTemplate* projectileTemplate() const;
  bool hasNetworkable() const { return m_networkable != nullptr; }
  double gameTimeSinceLaunch() const;
  // Finish's steps after the finished flag: explosion, list, removal, AI.
  void endWithExplosion();
  void explode();
  void createStartEffect();
  void updateTracer();
  // Turns the guided flight toward its weapon's sight; a weapon gone ends the guidance.
  void steer(float tickTime);
  bool proximityTriggered();
  void stickTo(tes2::world::IObject* other, const tes2::world::ObjectContact& contact);
  void tellListener();

  bool m_started = false;
  bool m_finished = false;
  bool m_exploded = false;
  bool m_stuck = false;
  tes2::world::IObject* m_stuckTo = nullptr;
  int32_t m_startEffectId = -1;
  float m_launchRealTime = 0.0f;
  double m_launchGameTime = 0.0;
  float m_timeToLive = 0.0f;  // this flight's draw
  int32_t m_projectileLaunchCount = 0;
  int32_t m_guideId = -1;  // the weapon whose sight the flight follows
  tes2::world::IObjectTemplate* m_guideTemplate = nullptr;  // and its template
  float m_steered = 0.0f;  // radians
};

using Projectile = tes2::world::ObjectShell<ProjectileImpl, tes2::world::CLSID_PlayerObject>;

}  // namespace orka::ks
