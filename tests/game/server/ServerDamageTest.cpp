// The server's damage rules on soldiers and vehicles with armour: friendly
// fire, kickback, crew deaths, team kills, contacts and explosions.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "ai/bot/main/AIMain.h"
#include "ai/bot/main/AIMainParts.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/bots/BotManager.h"
#include "ai/bot/perception/ShotTracker.h"
#include "engine/core/ClassManager.h"
#include "engine/effects/EffectBundleObject.h"
#include "engine/effects/EffectModule.h"
#include "engine/effects/EffectServices.h"
#include "engine/geom/NullTerrain.h"
#include "engine/world/IArmor.h"
#include "engine/world/FreeCamera.h"
#include "engine/world/IGame.h"
#include "engine/world/ObjectTemplate.h"
#include "engine/world/physics/IMaterialManager.h"
#include "engine/world/physics/OwnedNode.h"
#include "game/players/KsPlayer.h"
#include "game/root/GameHosts.h"
#include "game/score/ScoreManager.h"
#include "game/server/DamageRules.h"
#include "game/server/GameServer.h"
#include "game/templates/Projectile.h"
#include "game/templates/ProjectileServices.h"
#include "tests/engine/input/LogCapture.h"
#include "tests/game/server/ServerFixture.h"
#include "tests/game/templates/depot/DepotWorld.h"

namespace orka::ks::test {
namespace {

// Records scores; soldiers report the stance and blasts see what the test says.
class DamageServer final : public GameServer {
 public:
  void scoreEvent(IPlayer* player, int32_t type, int32_t other, int32_t, int32_t) override {
    scores.emplace_back(player ? player->getId() : -1, type, other);
  }
  int32_t soldierStance(IObject*) override { return stance; }
  void setViewObject(int32_t objectId) override { views.push_back(objectId); }
  bool blastReaches(const AreaDamage&, IObject*, const Vec3& point) override { return point.x < wallX; }

  std::vector<std::tuple<int32_t, int32_t, int32_t>> scores;
  std::vector<int32_t> views;
  void setGameTime(double seconds) { m_gameTime = seconds; }
  using GameServer::desertionStep;
  int32_t stance = 2;
  float wallX = 1.0e9f;
};

// A vehicle nobody drives that remembers who left it and when.
class RammerImpl : public UnitImpl {
 public:
  class Left final : public PlayerControlObjectPart {
   public:
    explicit Left(tes2::IBase* owner) : PlayerControlObjectPart(owner) {}
    ~Left() override = default;
    int32_t getLastPlayerId() override { return lastPlayer; }
    double getLastExitTime() override { return exitTime; }
    int32_t getTeam() override { return 1; }
    bool isCameraLinked() override { return linked; }
    bool linked = false;
    int32_t lastPlayer = -1;
    double exitTime = 0.0;
  };
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    return iid == IID_IPlayerControlObject ? &left : UnitImpl::queryInterface(iid);
  }
  Left left{static_cast<IObject*>(this)};

 protected:
  explicit RammerImpl(IObjectTemplate* t) : UnitImpl(t) {}
  ~RammerImpl() override = default;
};
using Rammer = ObjectShell<RammerImpl, CLSID_PlayerObject>;

class ServerDamage : public DepotWorld {
 protected:
  void SetUp() override {
    DepotWorld::SetUp();
    registerEventPool();
    registerKsPlayerClass();
    server = new DamageServer();
    server->setGameStatus(GSPlaying);
    if (!g_objectTemplateManager->findTemplate("tank")) {
      auto* t = static_cast<SimpleObjectTemplate*>(makeTemplate("SimpleObject", "tank"));
      t->hasArmor = true;
      t->hitPoints = 100;
      t->maxHitPoints = 100;
    }
  }
  void TearDown() override {
    for (KsPlayer* p : m_ks) {
      g_playerManager->removePlayer(p);
      p->release();
    }
    server->release();
    DepotWorld::TearDown();
  }

  // A remote human of the team in a soldier of his own.
  KsPlayer* human(int32_t id, int32_t team, const Vec3& at = Vec3()) {
    auto* p = new KsPlayer();
    p->setId(id);
    p->setTeam(team);
    p->setAlive(true);
    p->setRemote(true);
    UnitImpl* body = soldier(at, team);
    body->control.setPlayer(p, true);
    p->setDefaultVehicle(body);
    g_playerManager->addPlayer(p);
    m_ks.push_back(p);
    return p;
  }
  UnitImpl* tank(int32_t team, const Vec3& at = Vec3()) { return unit("tank", at, team); }
  // Filed in the object grid with a radius of 1 (the static grid files once, at its first update).
  void grid(IObject* object) {
    auto* geometry = new tes2::world::test::FakeGeometry(1.0f);
    object->setComponent(CIGeometry, geometry->base());
    geometry->release();
    object->setFlags(OFVisible | OFCollision | OFInGrid, 0);
  }
  UnitImpl* bodyOf(KsPlayer* p) { return static_cast<UnitImpl*>(p->getDefaultVehicle()); }
  bool hit(IObject* target, float damage, KsPlayer* attacker) {
    return server->applyDamage(target, damage, attacker->getId(), attacker->getTeam(), 7, Vec3(), 0, true, true);
  }

  DamageServer* server = nullptr;
  std::vector<KsPlayer*> m_ks;
};

// What the AI's projectile listener hears of hits.
struct HitLog final : IAIProjectileListener {
  struct Entry {
    IObject* projectile;
    IObject* hit;
    Vec3 impact;
  };
  void projectileLaunched(IObject*) override {}
  void projectileHit(IObject* projectile, IObject* hit, const Vec3& impact) override {
    hits.push_back({projectile, hit, impact});
  }
  void projectileEnded(IObject*) override {}
  std::vector<Entry> hits;
};

TEST_F(ServerDamage, ProjectileHitsReachTheAIWithTheSoldierHitOrNone) {
  KsPlayer* shooter = human(1, 1);
  KsPlayer* victim = human(2, 2, Vec3(0, 0, 10));
  makeTemplate("Projectile", "shell");
  IObject* made = g_objectTemplateManager->findTemplate("shell")->createObject();
  m_objects.push_back(made);
  auto* shell = dynamic_cast<ProjectileImpl*>(made);
  ASSERT_NE(shell, nullptr);
  shell->ownerPlayerId = shooter->getId();
  made->setPosition(Vec3(0, 0, 9));
  HitLog log;
  g_aiProjectileListener = &log;
  server->handleProjectileCollision(made, bodyOf(victim), Vec3(0, 0, 50), Vec3(0, 0, -1), Vec3(0, 1, 0), 2, 3);
  server->handleProjectileCollision(made, nullptr, Vec3(0, 0, 50), Vec3(0, 1, 0), Vec3(), 2, 1);
  g_aiProjectileListener = nullptr;
  ASSERT_EQ(log.hits.size(), 2u);
  EXPECT_EQ(log.hits[0].projectile, made);
  EXPECT_EQ(log.hits[0].hit, bodyOf(victim));
  EXPECT_EQ(log.hits[0].impact, Vec3(0, 1, 9));
  EXPECT_EQ(log.hits[1].hit, nullptr);
  // Neither counts for the report's hits: the shell was fired by no one's weapon.
  EXPECT_TRUE(server->projectileHits().empty());
}

// With drawDebug on, each hit leaves a mark along its normal (red on the
// terrain, green on an object) and the shot's line from its launch point;
// game.clearDebugLines's operation empties them. Off, nothing is kept.
// The effect bundles that the impacts make, seen as the game hands them their sound values.
std::vector<tes2::effects::EffectBundleObjectImpl*> s_bundles;
tes2::effects::IEffectBundleObject* (*s_realBundleOf)(IObject*) = nullptr;
tes2::effects::IEffectBundleObject* seenBundleOf(IObject* object) {
  if (auto* bundle = dynamic_cast<tes2::effects::EffectBundleObjectImpl*>(object)) s_bundles.push_back(bundle);
  return s_realBundleOf ? s_realBundleOf(object) : nullptr;
}

TEST_F(ServerDamage, ImpactEffectsCarryTheirIntensityAndSpeedForTheirSounds) {
  namespace fx = tes2::effects;
  tes2::IModule* effects = fx::createEffectModule();
  tes2::g_classManager->registerModule(effects);
  effects->release();
  fx::createEffectPools();
  fx::registerEffectTemplateTypes();
  fx::installEffectBundleHooks();
  s_realBundleOf = fx::g_effectBundleOf.get();
  fx::g_effectBundleOf = &seenBundleOf;
  s_bundles.clear();
  makeTemplate("EffectBundle", "impact");
  g_materialManager->setMaterial(2);
  g_materialManager->getCurrentMaterialEntry()->attGroup = 4;
  for (uint32_t material : {1u, 3u}) {
    g_materialManager->setMaterial(material);
    g_materialManager->getCurrentMaterialEntry()->defGroup = 5;
  }
  g_materialManager->getOrCreateCell(4, 5)->effects.emplace(1.0f, g_objectTemplateManager->findTemplate("impact"));
  makeTemplate("Projectile", "shell");
  IObject* made = g_objectTemplateManager->findTemplate("shell")->createObject();
  m_objects.push_back(made);
  IObject* wall = tank(1, Vec3(0, 0, 10));
  // The terrain: intensity 1.0 whatever the angle; an object: the angle's cosine 0.6.
  server->handleProjectileCollision(made, nullptr, Vec3(0, 30, 40), Vec3(0, 1, 0), Vec3(), 2, 1);
  server->handleObjectCollision(wall, made, Vec3(0, 30, 40), Vec3(0, 1, 0), Vec3(), 2, 3);
  fx::g_effectBundleOf = nullptr;
  ASSERT_EQ(s_bundles.size(), 2u);
  EXPECT_FLOAT_EQ(s_bundles[0]->soundValue1(), 1.0f);
  EXPECT_FLOAT_EQ(s_bundles[0]->soundValue0(), 50.0f);
  EXPECT_FLOAT_EQ(s_bundles[1]->soundValue1(), 0.6f);
  EXPECT_FLOAT_EQ(s_bundles[1]->soundValue0(), 50.0f);
}

TEST_F(ServerDamage, ProjectileHitsLeaveDebugLinesWhileDrawDebugIsOn) {
  KsPlayer* victim = human(2, 2, Vec3(0, 0, 10));
  makeTemplate("Projectile", "shell");
  IObject* made = g_objectTemplateManager->findTemplate("shell")->createObject();
  m_objects.push_back(made);
  auto* shell = dynamic_cast<ProjectileImpl*>(made);
  ASSERT_NE(shell, nullptr);
  shell->launchPosition = Vec3(0, 1, 0);
  made->setPosition(Vec3(0, 0, 9));
  const ServerDebugLines& lines = server->debugLines();

  server->handleProjectileCollision(made, nullptr, Vec3(0, 0, 50), Vec3(0, 1, 0), Vec3(), 2, 1);
  EXPECT_EQ(lines.count(), 0u) << "drawDebug is off";

  server->setDrawDebug(true);
  server->handleProjectileCollision(made, nullptr, Vec3(0, 0, 50), Vec3(0, 2, 0), Vec3(), 2, 1);
  server->handleProjectileCollision(made, bodyOf(victim), Vec3(0, 0, 50), Vec3(), Vec3(0, 1, 0), 2, 3);
  using L = ServerDebugLines;
  ASSERT_EQ(lines.lines(L::TerrainHits).size(), 1u);
  EXPECT_EQ(lines.lines(L::TerrainHits)[0].from, Vec3(0, 0, 9));
  EXPECT_EQ(lines.lines(L::TerrainHits)[0].to, Vec3(0, 1, 9));
  EXPECT_EQ(lines.lines(L::TerrainHits)[0].colour, L::c_terrainHit);
  // A hit without a normal is marked straight up.
  ASSERT_EQ(lines.lines(L::ObjectHits).size(), 1u);
  EXPECT_EQ(lines.lines(L::ObjectHits)[0].from, Vec3(0, 1, 9));
  EXPECT_EQ(lines.lines(L::ObjectHits)[0].to, Vec3(0, 2, 9));
  EXPECT_EQ(lines.lines(L::ObjectHits)[0].colour, L::c_objectHit);
  ASSERT_EQ(lines.lines(L::ShotPaths).size(), 2u);
  EXPECT_EQ(lines.lines(L::ShotPaths)[1].from, Vec3(0, 1, 0));
  EXPECT_EQ(lines.lines(L::ShotPaths)[1].to, Vec3(0, 1, 9));
  // Without a renderer the draw makes nothing and keeps the lines.
  server->drawDebugLines();
  EXPECT_EQ(lines.count(), 4u);

  server->clearDebugLines();
  EXPECT_EQ(lines.count(), 0u);
}

// A long game keeps only the newest lines of each list.
TEST(ServerDebugLines, EachListKeepsItsNewestLines) {
  ServerDebugLines lines;
  for (size_t i = 0; i < ServerDebugLines::c_maxLines + 5; ++i)
    lines.addImpact(true, Vec3(float(i), 0, 0), Vec3(0, 1, 0), Vec3());
  ASSERT_EQ(lines.lines(ServerDebugLines::TerrainHits).size(), ServerDebugLines::c_maxLines);
  EXPECT_EQ(lines.lines(ServerDebugLines::TerrainHits).front().from, Vec3(5, 0, 0));
  EXPECT_EQ(lines.count(), 2 * ServerDebugLines::c_maxLines);
}

// The AI main object's own components, with shot records for four bots (no AI settings here).
class FollowingParts final : public ai::AIMainParts {
 public:
  std::unique_ptr<ai::ShotTracker> makeShotTracker() override { return std::make_unique<ai::ShotTracker>(4); }
};

TEST_F(ServerDamage, BotsShotIsFollowedThroughTheProjectileAndItsHitReachesTheTracker) {
  ai::AIMain aiMain(std::make_unique<FollowingParts>());
  KsPlayer* shooter = human(1, 1);
  KsPlayer* victim = human(2, 2, Vec3(0, 0, 10));
  // The shooter's soldier has an AI object, as soldiers of an AI level do.
  auto* aiObject = new ai::AIObjectAdapter(nullptr, bodyOf(shooter));
  aiObject->setSide(1);
  bodyOf(shooter)->setComponent(CIAiObject, static_cast<AIComponent*>(aiObject));
  aiObject->release();
  shooter->setVehicle(bodyOf(shooter), 0);
  ASSERT_EQ(shooter->getVehicle(), bodyOf(shooter));
  ASSERT_TRUE(aiMain.getBotManager()->createBot(shooter, 1, nullptr, nullptr));
  ai::Bot* bot = aiMain.getBotManager()->botForPlayer(1);
  ASSERT_NE(bot, nullptr);
  bot->setShotAimPoint(Vec3(0, 0, 100));
  makeTemplate("Projectile", "shell");
  IObject* made = g_objectTemplateManager->findTemplate("shell")->createObject();
  m_objects.push_back(made);
  auto* shell = dynamic_cast<ProjectileImpl*>(made);
  ASSERT_NE(shell, nullptr);
  made->start();
  shell->launch();
  // As the weapon does: the owner and start first, then the announcement.
  shell->ownerPlayerId = shooter->getId();
  made->setPosition(Vec3(0, 0, 1));
  shell->announceLaunch();
  ASSERT_EQ(bot->getShotRecord().weaponId, made->getId());
  ai::ShotTracker& tracker = *aiMain.getShotTracker();
  EXPECT_TRUE(tracker.isShotActive(bot->getIndex()));
  EXPECT_EQ(tracker.getShotAimPoint(bot->getIndex()), Vec3(0, 0, 100));

  made->setPosition(Vec3(0, 0, 9));
  // The soldier hit is not the bot's target: the followed shot is reported to the bot.
  server->handleProjectileCollision(made, bodyOf(victim), Vec3(0, 0, 50), Vec3(0, 0, -1), Vec3(), 2, 3);
  EXPECT_TRUE(bot->getShotRecord().resultValid);
  EXPECT_EQ(bot->getShotRecord().impact, Vec3(0, 0, 9));
  EXPECT_FALSE(tracker.isShotActive(bot->getIndex()));
  shell->remove();
}

TEST_F(ServerDamage, NothingOutsidePlaying) {
  KsPlayer* a = human(1, 1);
  KsPlayer* b = human(2, 2);
  for (int32_t status : {GSPreGame, GSEndGame, GSPaused}) {
    server->setGameStatus(status);
    EXPECT_FALSE(hit(bodyOf(b), 30.0f, a));
    EXPECT_FLOAT_EQ(hitPoints(bodyOf(b)), 100.0f);
  }
  server->setGameStatus(GSPlaying);
  hit(bodyOf(b), 30.0f, a);
  EXPECT_FLOAT_EQ(hitPoints(bodyOf(b)), 70.0f);
}

TEST_F(ServerDamage, FriendlyFireRatios) {
  server->setSoldierFFRatio(0.0f);
  server->setVehicleFFRatio(0.0f);
  KsPlayer* shooter = human(1, 1);
  KsPlayer* mate = human(2, 1);
  KsPlayer* enemy = human(3, 2);
  UnitImpl* neutral = tank(0);
  UnitImpl* ownTank = tank(1);
  hit(bodyOf(mate), 30.0f, shooter);
  hit(bodyOf(enemy), 30.0f, shooter);
  hit(neutral, 30.0f, shooter);
  hit(ownTank, 30.0f, shooter);
  EXPECT_FLOAT_EQ(hitPoints(bodyOf(mate)), 100.0f);
  EXPECT_FLOAT_EQ(hitPoints(bodyOf(enemy)), 70.0f);
  EXPECT_FLOAT_EQ(hitPoints(neutral), 70.0f);
  EXPECT_FLOAT_EQ(hitPoints(ownTank), 100.0f);
  // The splash ratios are their own.
  server->setSoldierFFRatioOnSplash(0.5f);
  EXPECT_FLOAT_EQ(server->friendlyFireDamage(bodyOf(mate), 30.0f, 1, true), 15.0f);
  EXPECT_FLOAT_EQ(server->friendlyFireDamage(bodyOf(mate), 30.0f, 2, true), 30.0f);
}

TEST_F(ServerDamage, HitIndicationCountsHitsOnTeams) {
  KsPlayer* shooter = human(1, 1);
  UnitImpl* enemy = tank(2);
  UnitImpl* neutral = tank(0);
  EXPECT_FALSE(hit(enemy, 5.0f, shooter));
  server->setServerHitIndication(true);
  EXPECT_TRUE(hit(enemy, 5.0f, shooter));
  EXPECT_FALSE(hit(neutral, 5.0f, shooter));
  EXPECT_FALSE(server->applyDamage(enemy, 5.0f, 1, 1, -1, Vec3(), 0, true, true));
  EXPECT_EQ(shooter->roundTemplateStats().bulletsGivingDamage.at(7), 1);
  EXPECT_FLOAT_EQ(hitPoints(enemy), 85.0f);
  EXPECT_FLOAT_EQ(hitPoints(neutral), 95.0f);
}

// The attacker's hit indication: a hit on an enemy shows it for a second to a
// player of this machine; the server's own wait counts it down.
TEST_F(ServerDamage, AHitOnAnEnemyShowsTheLocalAttackerHisHitIndication) {
  KsPlayer* shooter = human(1, 1);
  shooter->setRemote(false);
  UnitImpl* enemy = tank(2);
  UnitImpl* neutral = tank(0);
  server->setServerHitIndication(true);
  EXPECT_FALSE(hit(neutral, 5.0f, shooter));
  EXPECT_FLOAT_EQ(shooter->getNotificationTimer(), 0.0f) << "no team: no indication";
  EXPECT_TRUE(hit(enemy, 5.0f, shooter));
  EXPECT_FLOAT_EQ(shooter->getNotificationTimer(), 1.0f);
  shooter->countDownNotification(0.25f);
  EXPECT_FLOAT_EQ(shooter->getNotificationTimer(), 0.75f);
  server->playerViewEvent(2, shooter);  // other kinds do nothing
  EXPECT_FLOAT_EQ(shooter->getNotificationTimer(), 0.75f);
}

TEST_F(ServerDamage, TheLocalPlayerOfAListenServerSeesWhereTheHitCameFrom) {
  struct Hud final : IClientHud {
    void setHitIndicator(int32_t direction, float intensity) override { hits.emplace_back(direction, intensity); }
    std::vector<std::pair<int32_t, float>> hits;
  } hud;
  IClientHud* const saved = g_clientHud;
  g_clientHud = &hud;
  KsPlayer* shooter = human(1, 1);
  KsPlayer* other = human(2, 2);
  KsPlayer* local = human(3, 2, Vec3(5, 0, 5));
  local->setRemote(false);
  other->setRemote(false);
  g_playerManager->setLocalPlayer(local);
  // From the shooter at the origin: the sector the rules give, one up; a tenth of the 100 hit points.
  hit(bodyOf(local), 10.0f, shooter);
  hit(bodyOf(other), 10.0f, shooter);
  g_playerManager->setLocalPlayer(nullptr);
  g_clientHud = saved;
  ASSERT_EQ(hud.hits.size(), 1u);
  EXPECT_EQ(hud.hits[0].first, hitSector(Vec3(5, 0, 5), bodyOf(local)->getTransform(), Vec3()) + 1);
  EXPECT_FLOAT_EQ(hud.hits[0].second, static_cast<float>(hitIntensity(10.0f, 100.0f)) / 255.0f);
}

TEST_F(ServerDamage, KickbackHitsTheAttacker) {
  server->setSoldierFFRatio(1.0f);
  KsPlayer* shooter = human(1, 1);
  KsPlayer* mate = human(2, 1);
  server->setKickBack(0.5f);
  hit(bodyOf(mate), 20.0f, shooter);
  EXPECT_FLOAT_EQ(hitPoints(bodyOf(mate)), 80.0f);
  EXPECT_FLOAT_EQ(hitPoints(bodyOf(shooter)), 90.0f);
  // A kick of 0.01 or less is nothing.
  server->setKickBack(0.0004f);
  hit(bodyOf(mate), 20.0f, shooter);
  EXPECT_FLOAT_EQ(hitPoints(bodyOf(shooter)), 90.0f);
  // Without kickback allowed, none either.
  server->setKickBack(0.5f);
  server->applyDamage(bodyOf(mate), 20.0f, 1, 1, 7, Vec3(), 0, false, true);
  EXPECT_FLOAT_EQ(hitPoints(bodyOf(shooter)), 90.0f);
}

TEST_F(ServerDamage, RemainingHitPointsKillTheCrew) {
  KsPlayer* shooter = human(1, 1);
  KsPlayer* crew = human(2, 2);
  UnitImpl* vehicle = tank(2);
  vehicle->control.setPlayer(crew, true);
  nearestArmorOf(vehicle)->setHitPoints(60.0f);
  hit(vehicle, 59.9f, shooter);
  EXPECT_TRUE(server->scores.empty());
  nearestArmorOf(vehicle)->setHitPoints(60.0f);
  hit(vehicle, 60.0f, shooter);
  // The kill, then the crew member's own death, whose message the kill already gave.
  ASSERT_EQ(server->scores.size(), 2u);
  EXPECT_EQ(server->scores[0], std::make_tuple(1, static_cast<int32_t>(Kill), 2));
  EXPECT_EQ(server->scores[1], std::make_tuple(2, static_cast<int32_t>(DeathNoMsg), -1));
  EXPECT_TRUE(nearestArmorOf(vehicle)->isDestroyed());
}

// A crew member killed with his vehicle watches his killer's vehicle from his
// death camera; one killed without a killer, or one who goes back to a
// vehicle of his own, has his camera left to itself.
TEST_F(ServerDamage, ACrewMemberKilledBySomebodyWatchesWhatHisKillerControls) {
  struct Case {
    const char* what;
    bool byAttacker;
    int32_t returnVehicle;
    bool followsKiller;
  };
  for (const Case& c : {Case{"killed by an enemy", true, -1, true}, Case{"no killer", false, -1, false},
                        Case{"returns to a vehicle", true, 4711, false}}) {
    SCOPED_TRACE(c.what);
    KsPlayer* shooter = human(static_cast<int32_t>(m_ks.size()) + 1, 1);
    UnitImpl* gun = tank(1, Vec3(0, 0, 30));
    shooter->setVehicle(gun, 0);
    KsPlayer* crew = human(static_cast<int32_t>(m_ks.size()) + 1, 2);
    auto* cameraTemplate = new tes2::world::FreeCameraTemplate();
    IObject* camera = cameraTemplate->createObject();
    cameraTemplate->release();
    camera->start();
    m_objects.push_back(camera);
    crew->setCameraObject(camera);
    UnitImpl* vehicle = tank(2);
    bodyOf(crew)->control.removePlayer(false);
    vehicle->control.setPlayer(crew, true);
    crew->setVehicle(vehicle, 0);
    crew->setReturnVehicleId(c.returnVehicle);
    nearestArmorOf(vehicle)->setHitPoints(10.0f);
    if (c.byAttacker)
      hit(vehicle, 50.0f, shooter);
    else
      server->applyDamage(vehicle, 50.0f, -1, -1, -1, Vec3(), 0, false, true);
    ASSERT_FALSE(crew->isAlive());
    auto* deathCamera = dynamic_cast<tes2::world::FreeCameraImpl*>(camera);
    ASSERT_NE(deathCamera, nullptr);
    EXPECT_EQ(deathCamera->getTargetObjectId(), c.followsKiller ? gun->getId() : -1);
    crew->setCameraObject(nullptr);
  }
}

TEST_F(ServerDamage, TeamKillPunishModes) {
  server->setSoldierFFRatio(1.0f);
  server->setNrOfTKToKick(5.0f);
  KsPlayer* killer = human(1, 1);
  KsPlayer* first = human(2, 1);
  KsPlayer* second = human(3, 1);

  server->setTKPunishMode(1);
  hit(bodyOf(first), 100.0f, killer);
  ASSERT_EQ(server->scores.size(), 2u);
  EXPECT_EQ(server->scores[0], std::make_tuple(1, static_cast<int32_t>(TK), 2));
  EXPECT_EQ(server->scores[1], std::make_tuple(2, static_cast<int32_t>(Death), -1));
  EXPECT_EQ(first->getTeamKillerMark(), 1 + 256);
  EXPECT_EQ(killer->getTeamKillKickCount(), 0);

  server->setTKPunishMode(0);
  hit(bodyOf(second), 100.0f, killer);
  EXPECT_EQ(second->getTeamKillerMark(), 1 + 256);
  EXPECT_EQ(killer->getTeamKillKickCount(), 1);
  EXPECT_EQ(killer->getTeamKillSpawnPenalty(), 1);

  // Bots neither mark nor count.
  KsPlayer* bot = human(4, 1);
  bot->setBot(true);
  const int32_t unmarked = bot->getTeamKillerMark();
  hit(bodyOf(bot), 100.0f, killer);
  EXPECT_EQ(bot->getTeamKillerMark(), unmarked);
  EXPECT_EQ(killer->getTeamKillKickCount(), 1);
}

TEST_F(ServerDamage, AttackerFromTheArmoursMemory) {
  KsPlayer* shooter = human(1, 1);
  KsPlayer* victim = human(2, 2);
  hit(bodyOf(victim), 10.0f, shooter);
  server->applyDamage(bodyOf(victim), 90.0f, -1, -1, -1, Vec3(), 0, false, true);
  ASSERT_EQ(server->scores.size(), 2u);
  EXPECT_EQ(server->scores[0], std::make_tuple(1, static_cast<int32_t>(Kill), 2));
  EXPECT_EQ(server->scores[1], std::make_tuple(2, static_cast<int32_t>(DeathNoMsg), -1));
}

TEST_F(ServerDamage, ProjectileHitCreditsItsShooter) {
  g_materialManager->setDefaultDamageMod(1.0f);
  g_materialManager->setMaterial(2);
  g_materialManager->getCurrentMaterialEntry()->damage = 30.0f;
  human(1, 1);
  UnitImpl* target = tank(2, Vec3(0, 0, 10));
  makeTemplate("Projectile", "shell");
  IObject* made = g_objectTemplateManager->findTemplate("shell")->createObject();
  m_objects.push_back(made);
  auto* shell = dynamic_cast<ProjectileImpl*>(made);
  ASSERT_NE(shell, nullptr);
  shell->ownerPlayerId = 1;
  shell->ownerTeam = 1;
  shell->firerTemplateId = 7;
  shell->launchPosition = Vec3(0, 0, -20);
  made->setPosition(Vec3(0, 0, 9));
  // Head on: the full damage of the projectile's material.
  server->handleProjectileCollision(made, target, Vec3(0, 0, 50), Vec3(0, 0, -1), Vec3(), 2, 3);
  EXPECT_FLOAT_EQ(hitPoints(target), 70.0f);
  // The report counts it as a hit of the firer's template; the ground is none.
  server->handleProjectileCollision(made, nullptr, Vec3(0, 0, 50), Vec3(0, 1, 0), Vec3(), 2, 1);
  EXPECT_EQ(server->projectileHits(), (std::map<int32_t, int32_t>{{7, 1}}));
  EXPECT_EQ(nearestArmorOf(target)->getLastAttacker(), 1);
  // Touching its own tree does nothing.
  target->addChild(made);
  server->handleProjectileCollision(made, target, Vec3(0, 0, 50), Vec3(0, 0, -1), Vec3(), 2, 3);
  EXPECT_FLOAT_EQ(hitPoints(target), 70.0f);
  target->removeChild(made);
}

TEST_F(ServerDamage, SoldierLandings) {
  KsPlayer* p = human(1, 1);
  IArmor* armor = nearestArmorOf(bodyOf(p));
  // A collision factor large enough that speed 1 does more than 1 point.
  armor->setSpeedMod(20.0f);
  g_materialManager->setDefaultDamageMod(1.0f);
  g_materialManager->setMaterial(2);
  g_materialManager->getCurrentMaterialEntry()->damage = 1.0f;
  const auto land = [&](float speed) {
    armor->setHitPoints(100.0f);
    armor->setReferenceHeight(bodyOf(p)->getPosition().y);
    server->handleObjectCollision(nullptr, bodyOf(p), Vec3(0.0f, -speed, 0.0f), Vec3(0.0f, 1.0f, 0.0f), Vec3(), 2,
                                  3);
    return 100.0f - armor->getHitPoints();
  };
  EXPECT_FLOAT_EQ(land(7.9f), 0.0f);
  const float expected = soldierImpactDamage(-1.0f, 1.0f, 1.0f, 20.0f * 1.0f, 1.0f, 1.0f, 1.0f);
  EXPECT_GT(expected, 1.0f);
  EXPECT_FLOAT_EQ(land(9.0f), expected);
}

// A driven vehicle that runs a soldier over: below an impact speed of 8
// nothing happens; faster, the soldier takes the soldier rule's damage (his
// fall height counts nothing while he stands), credited to the driver.
TEST_F(ServerDamage, ASoldierRunOverByADrivenVehicleIsHurtAndTheDriverCredited) {
  KsPlayer* driver = human(1, 1);
  KsPlayer* walker = human(2, 2);
  IArmor* armor = nearestArmorOf(bodyOf(walker));
  armor->setSpeedMod(0.5f);
  g_materialManager->setDefaultDamageMod(1.0f);
  g_materialManager->setMaterial(2);
  g_materialManager->getCurrentMaterialEntry()->damage = 1.0f;
  if (!g_objectTemplateManager->findTemplate("jeep")) {
    auto* t = static_cast<SimpleObjectTemplate*>(
        makeTemplate("SimpleObject", "jeep", "ObjectTemplate.hasMobilePhysics 1\n"));
    t->hasArmor = true;
    t->hitPoints = 100;
    t->maxHitPoints = 100;
  }
  UnitImpl* jeep = unit("jeep", Vec3(0, 0, -3), 1);
  bodyOf(driver)->control.removePlayer(false);
  jeep->control.setPlayer(driver, true);
  // Standing, he has fallen no height (-1): only the speed and his collision factor count.
  const float runOver = soldierImpactDamage(-1.0f, 1.0f, 12.0f, 0.5f * 144.0f, 1.0f, 1.0f, 1.0f);
  for (const auto& [speed, expected] : {std::pair{7.9f, 0.0f}, std::pair{12.0f, runOver}}) {
    SCOPED_TRACE(speed);
    armor->setHitPoints(100.0f);
    armor->setReferenceHeight(bodyOf(walker)->getPosition().y);
    // Head on: the vehicle moves at the contact's speed, the soldier stands.
    physicsNodeOf(jeep)->setVelocity(Vec3(0.0f, 0.0f, speed));
    server->handleObjectCollision(jeep, bodyOf(walker), Vec3(0.0f, 0.0f, speed), Vec3(0.0f, 0.0f, 1.0f), Vec3(), 2, 3);
    EXPECT_FLOAT_EQ(100.0f - armor->getHitPoints(), expected);
  }
  EXPECT_GT(runOver, 1.0f);
  EXPECT_EQ(armor->getLastAttacker(), 1);
}

// A level's ground of 1000 by 800 whose strip at x 600 to 700 is of the
// material that gives damage (7).
class LevelGround final : public tes2::geom::TerrainDefaults {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId) override { return nullptr; }
  float getWorldSizeX() override { return sizeX; }
  float getWorldSizeZ() override { return sizeZ; }
  int32_t getMaterialIndex(float x, float) override { return x >= 600.0f && x < 700.0f ? 7 : 0; }
  float sizeX = 1000.0f;
  float sizeZ = 800.0f;
};

// Outside the world a player counts his desertion time (10 s), then his
// soldier loses 5 a second. Without a combat area the world is the level's
// terrain, less the ground of the material that gives damage; with one it is
// the area; with no level's terrain there is nothing to leave. Death ends the count.
TEST_F(ServerDamage, OutsideTheWorldASoldierCountsHisDesertionTimeThenIsHurt) {
  LevelGround ground;
  tes2::geom::ITerrain* saved = tes2::geom::gTerrain;
  tes2::geom::gTerrain = &ground;
  server->setDesertionTime(10);
  server->setDamageForBeingOutSideWorld(5.0f);
  KsPlayer* p = human(1, 1);
  p->setVehicle(bodyOf(p), -1);
  IArmor* armor = nearestArmorOf(bodyOf(p));
  const struct Case {
    const char* what;
    Vec3 at;
    bool area, levelLoaded, outside;
  } cases[] = {
      {"inside", {500, 0, 400}, false, true, false},
      {"at the far corner", {1000, 0, 800}, false, true, false},
      {"beyond x", {1010, 0, 400}, false, true, true},
      {"below z", {500, 0, -3}, false, true, true},
      {"on the hurting ground", {650, 0, 400}, false, true, true},
      {"no level", {1010, 0, 400}, false, false, false},
      {"in the area", {120, 0, 230}, true, true, false},
      {"beside the area", {160, 0, 230}, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ground.sizeX = c.levelLoaded ? 1000.0f : -1.0f;
    ground.sizeZ = c.levelLoaded ? 800.0f : -1.0f;
    server->setUseActiveCombatArea(false);
    if (c.area) server->setActiveCombatArea(100, 200, 50, 60);
    armor->setHitPoints(100.0f);
    bodyOf(p)->setPosition(c.at);
    for (int i = 0; i < 30; ++i) server->desertionStep(0.5f);
    // 10 s counted, then 5 s at 5 a second.
    EXPECT_FLOAT_EQ(100.0f - armor->getHitPoints(), c.outside ? 25.0f : 0.0f);
    EXPECT_FLOAT_EQ(p->getTimeOutside(), c.outside ? 10.0f : 0.0f);
    // Back inside, the count starts again.
    bodyOf(p)->setPosition(c.area ? Vec3(120, 0, 230) : Vec3(500, 0, 400));
    server->desertionStep(0.5f);
    EXPECT_FLOAT_EQ(p->getTimeOutside(), 0.0f);
  }
  server->setUseActiveCombatArea(false);

  // In a vehicle his soldier pays; in a seat he goes back out of, the vehicle does.
  UnitImpl* carrier = tank(1, Vec3(1010, 0, 400));
  p->setVehicle(carrier, -1);
  IArmor* hull = nearestArmorOf(carrier);
  for (const int32_t returnTo : {-1, 42}) {
    SCOPED_TRACE(returnTo);
    p->setReturnVehicleId(returnTo);
    p->setTimeOutside(10.0f);
    armor->setHitPoints(100.0f);
    hull->setHitPoints(100.0f);
    server->desertionStep(1.0f);
    EXPECT_FLOAT_EQ(100.0f - armor->getHitPoints(), returnTo == -1 ? 5.0f : 0.0f);
    EXPECT_FLOAT_EQ(100.0f - hull->getHitPoints(), returnTo == -1 ? 0.0f : 5.0f);
  }
  p->setReturnVehicleId(-1);
  p->setVehicle(bodyOf(p), -1);
  // Dead, he is outside no longer: his warning ends, and he spawns to a new count.
  p->setAlive(false);
  server->desertionStep(0.5f);
  EXPECT_FLOAT_EQ(p->getTimeOutside(), 0.0f);
  p->setAlive(true);
  tes2::geom::gTerrain = saved;
}

TEST_F(ServerDamage, LastDriverCreditedForTwoSeconds) {
  human(1, 1);
  g_materialManager->setDefaultDamageMod(1.0f);
  g_materialManager->setMaterial(2);
  g_materialManager->getCurrentMaterialEntry()->damage = 1.0f;
  auto* rammer = new Rammer(g_objectTemplateManager->findTemplate("tank"));
  rammer->start();
  m_objects.push_back(rammer);
  rammer->left.lastPlayer = 1;
  rammer->left.exitTime = 10.0;
  // 0.05 x 10^2 = 5 points when the empty vehicle strikes head on.
  for (const auto& [now, credited] : {std::pair{11.9, 1}, std::pair{12.0, -1}}) {
    SCOPED_TRACE(now);
    UnitImpl* victim = tank(2, Vec3(3, 0, 0));
    server->setGameTime(now);
    server->handleObjectCollision(rammer, victim, Vec3(10, 0, 0), Vec3(1, 0, 0), Vec3(), 2, 3);
    EXPECT_FLOAT_EQ(hitPoints(victim), 95.0f);
    EXPECT_EQ(nearestArmorOf(victim)->getLastAttacker(), credited);
  }
}

TEST_F(ServerDamage, AreaDamageAtCentreAndRadius) {
  g_materialManager->setDefaultDamageMod(0.5f);
  UnitImpl* centre = tank(2, Vec3(0, 0, 0));
  UnitImpl* edge = tank(2, Vec3(10, 0, 0));
  UnitImpl* above = tank(2, Vec3(0, 3, 0));
  GameServer::AreaDamage area;
  area.radius = 10.0f;
  area.baseDamage = 100.0f;
  area.attackerTeam = 1;
  area.verticalScale = 2.0f;
  EXPECT_TRUE(server->damageObjectInArea(area, centre));
  EXPECT_FALSE(server->damageObjectInArea(area, edge));
  server->damageObjectInArea(area, above);
  ASSERT_EQ(server->queuedHits().size(), 2u);
  EXPECT_EQ(server->queuedHits()[0].objectId, centre->getId());
  EXPECT_FLOAT_EQ(server->queuedHits()[0].damage, 100.0f * 0.5f);
  // Three above the centre counts six away at vertical scale 2.
  EXPECT_FLOAT_EQ(server->queuedHits()[1].damage, 0.4f * 100.0f * 0.5f);
  // Hits wait for the round; the armour is untouched so far.
  EXPECT_FLOAT_EQ(hitPoints(centre), 100.0f);
}

TEST_F(ServerDamage, AreaDamageOnSoldiersFollowsExposure) {
  g_materialManager->setDefaultDamageMod(1.0f);
  KsPlayer* p = human(1, 2, Vec3(2, 0, 0));
  GameServer::AreaDamage area;
  area.radius = 10.0f;
  area.baseDamage = 100.0f;
  area.attackerTeam = 1;
  struct Case {
    int32_t stance;
    float share;
  };
  for (const Case& c : {Case{0, 0.5f}, Case{1, 1.0f}, Case{2, 1.0f}}) {
    server->stance = c.stance;
    EXPECT_FLOAT_EQ(server->exposure(area, bodyOf(p)), c.share) << c.stance;
  }
  // A wall between the blast and all three standing points: no hit at all.
  server->stance = 2;
  server->wallX = 1.0f;
  EXPECT_FALSE(server->damageObjectInArea(area, bodyOf(p)));
  EXPECT_TRUE(server->queuedHits().empty());
  // An unknown stance is logged and spares the soldier.
  tes2::test::LogCapture logs;
  server->wallX = 1.0e9f;
  server->stance = 3;
  EXPECT_FALSE(server->damageObjectInArea(area, bodyOf(p)));
  EXPECT_TRUE(server->queuedHits().empty());
  bool logged = false;
  for (const std::string& text : logs.texts()) logged = logged || text.find("Unknown pose") != std::string::npos;
  EXPECT_TRUE(logged);
  // Beyond the push limit the soldier is still hurt.
  server->stance = 2;
  bodyOf(p)->setPosition(Vec3(6, 0, 0));
  EXPECT_TRUE(server->damageObjectInArea(area, bodyOf(p)));
  ASSERT_EQ(server->queuedHits().size(), 1u);
  EXPECT_FLOAT_EQ(server->queuedHits()[0].damage, 40.0f);
}

TEST_F(ServerDamage, BlastCountsABulletOnlyForEnemies) {
  g_materialManager->setDefaultDamageMod(1.0f);
  KsPlayer* bomber = human(1, 1, Vec3(50, 0, 50));
  UnitImpl* own = tank(1, Vec3(1, 0, 0));
  grid(own);
  grid(tank(2, Vec3(40, 0, 2)));
  g_objectManager->updateGrid();
  GameServer::AreaDamage area;
  area.radius = 10.0f;
  area.baseDamage = 100.0f;
  area.attackerId = 1;
  area.attackerTeam = 1;
  area.weaponTemplateId = 7;
  server->applyAreaDamage(area);
  ASSERT_EQ(server->queuedHits().size(), 1u);
  EXPECT_EQ(server->queuedHits()[0].objectId, own->getId());
  EXPECT_EQ(bomber->roundTemplateStats().bulletsGivingDamage.count(7), 0u);
  area.centre = Vec3(40, 0, 0);
  server->applyAreaDamage(area);
  EXPECT_EQ(server->queuedHits().size(), 2u);
  EXPECT_EQ(bomber->roundTemplateStats().bulletsGivingDamage.at(7), 1);
  // Statistics off: hurt, but not counted.
  area.statisticsOff = true;
  server->applyAreaDamage(area);
  EXPECT_EQ(bomber->roundTemplateStats().bulletsGivingDamage.at(7), 1);
}

TEST_F(ServerDamage, ExplodingObjectSparesItself) {
  UnitImpl* bomb = tank(2);
  GameServer::AreaDamage area;
  area.radius = 10.0f;
  area.baseDamage = 100.0f;
  area.explodingArmorOwner = bomb;
  area.explodingObject = bomb;
  EXPECT_FALSE(server->damageObjectInArea(area, bomb));
  EXPECT_TRUE(server->queuedHits().empty());
}

TEST_F(ServerDamage, EnteringAndLeaving) {
  RecordingLog log;
  g_eventLog = &log;
  KsPlayer* p = human(1, 1);
  UnitImpl* vehicle = tank(1);
  EXPECT_FALSE(server->enterVehicle(p, nullptr, false, false));
  EXPECT_FALSE(server->exitVehicle(p, false));
  // Seated and logged; without a networkable the clients cannot be told.
  EXPECT_FALSE(server->enterVehicle(p, vehicle, false, false));
  EXPECT_EQ(vehicle->control.getPlayer(), p);
  p->setVehicle(vehicle, 0);
  EXPECT_TRUE(server->exitVehicle(p, false));
  EXPECT_EQ(vehicle->control.getPlayer(), nullptr);
  ASSERT_EQ(log.events.size(), 2u);
  EXPECT_EQ(log.events[0].name, "enterVehicle");
  EXPECT_EQ(log.events[1].name, "exitVehicle");
  // A dead player who still has his soldier is thrown out, unlogged.
  vehicle->control.setPlayer(p, false);
  p->setAlive(false);
  EXPECT_TRUE(server->exitVehicle(p, false));
  EXPECT_EQ(vehicle->control.getPlayer(), nullptr);
  EXPECT_EQ(log.events.size(), 2u);
  // The world's form of both (the AI's bot set-up asks it) is the same entry and exit.
  tes2::world::IGame& game = *server;
  p->setAlive(true);
  EXPECT_FALSE(game.enterVehicle(p, vehicle, 0, false));  // no networkable, as above
  EXPECT_EQ(vehicle->control.getPlayer(), p);
  p->setVehicle(vehicle, 0);
  EXPECT_TRUE(game.exitVehicle(p, vehicle));
  EXPECT_EQ(vehicle->control.getPlayer(), nullptr);
  EXPECT_EQ(log.events.size(), 4u);
  g_eventLog = nullptr;
}

// Leaving a place whose camera follows it takes back a view the local player
// was shown from elsewhere; another player's exit, or the local player's from
// a place without a camera of its own, leaves the view alone.
TEST_F(ServerDamage, TheLocalPlayersExitFromAPlaceWithItsOwnCameraEndsAViewFromElsewhere) {
  KsPlayer* me = human(1, 1);
  KsPlayer* mate = human(2, 1);
  g_playerManager->setLocalPlayerById(1);
  for (const bool linked : {true, false}) {
    SCOPED_TRACE(linked);
    auto* place = new Rammer(g_objectTemplateManager->findTemplate("tank"));
    place->start();
    m_objects.push_back(place);
    place->left.linked = linked;
    server->views.clear();
    for (KsPlayer* p : {mate, me}) {
      place->left.setPlayer(p, false);
      p->setVehicle(place, 0);
      EXPECT_TRUE(server->exitVehicle(p, false));
      EXPECT_EQ(place->left.getPlayer(), nullptr);
    }
    EXPECT_EQ(server->views, linked ? std::vector<int32_t>{-1} : std::vector<int32_t>{});
  }
  g_playerManager->setLocalPlayerById(-1);
}

// A listen server's own HUD hears of its player getting in and out, and of
// others in his vehicle; a player elsewhere tells it nothing.
TEST_F(ServerDamage, TheLocalHudFollowsVehiclesOfTheLocalPlayer) {
  struct Hud : IClientHud {
    void enterVehicle(IObject* vehicle, bool local) override { note("enter", vehicle, local); }
    void exitVehicle(IObject* vehicle, bool local) override { note("exit", vehicle, local); }
    void clearArtilleryView() override { calls.push_back("clear view"); }
    void note(const char* what, IObject* vehicle, bool local) {
      calls.push_back(std::string(what) + (local ? " local" : " other") + (vehicle == seen ? "" : " ?"));
    }
    IObject* seen = nullptr;
    std::vector<std::string> calls;
  } hud;
  KsPlayer* me = human(1, 1);
  KsPlayer* mate = human(2, 1);
  KsPlayer* stranger = human(3, 2);
  UnitImpl* vehicle = tank(1);
  UnitImpl* elsewhere = tank(2);
  hud.seen = vehicle;
  g_clientHud = &hud;
  // Without a local player (a dedicated server) nothing is told.
  me->setVehicle(vehicle, 0);
  server->enterVehicle(me, vehicle, false, false);
  EXPECT_TRUE(hud.calls.empty());
  g_playerManager->setLocalPlayerById(1);
  server->enterVehicle(me, vehicle, false, false);
  mate->setVehicle(vehicle, 0);
  server->enterVehicle(mate, vehicle, false, true);
  stranger->setVehicle(elsewhere, 0);
  server->enterVehicle(stranger, elsewhere, false, false);
  server->exitVehicle(mate, false);
  server->exitVehicle(me, false);
  // The HUD's own exit step switches the vehicle view off: nothing else is asked.
  EXPECT_EQ(hud.calls, (std::vector<std::string>{"enter local", "enter other", "exit other", "exit local"}));
  g_clientHud = nullptr;
  g_playerManager->setLocalPlayerById(-1);
}

}  // namespace
}  // namespace orka::ks::test
