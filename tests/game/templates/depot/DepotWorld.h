#pragma once
// A server world for the depot, entry point and console tests: the projectile
// tests' physics scene and template manager, a game root that answers as the
// server, a player manager, and test units (soldiers and vehicles that
// answer IPlayerControlObject) and fire arms that count what they are offered.
#include <string>
#include <vector>

#include "engine/world/IPlayer.h"
#include "engine/world/Player.h"
#include "engine/world/PlayerControlObjectDefaults.h"
#include "engine/world/SimpleObject.h"
#include "game/templates/GameObjectInterfaces.h"
#include "tests/game/templates/ProjectileTestSupport.h"
#include "tests/common/StubGame.h"

namespace orka::ks::test {

using namespace tes2::world;

class ServerGame final : public tes2::RefCounted<orka::tes2::test::StubGame>, public IGameServer {
 public:
  uint32_t addRef() override { return RefCounted<orka::tes2::test::StubGame>::addRef(); }
  uint32_t release() override { return RefCounted<orka::tes2::test::StubGame>::release(); }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    if (iid == IID_IGameServer && server) return static_cast<IGameServer*>(this);
    return iid == tes2::IID_IBase ? static_cast<IGame*>(this) : nullptr;
  }
  void handleProjectileCollision(IObject*, IObject*, const Vec3&, const Vec3&, const Vec3&, int32_t, int32_t) override {
  }
  double getGameTime() override { return time; }
  int32_t getGameStatus() override { return status; }
  void reportObjectDestroyed(IObject*, uint32_t, int32_t, int32_t, int32_t, const Vec3&, int32_t, int32_t,
                             int32_t) override {}
  bool applyDamage(IObject*, float, int32_t, int32_t, int32_t, const Vec3&, int32_t, bool, bool) override {
    return true;
  }

  double time = 0.0;
  int32_t status = GSPlaying;
  bool server = true;
};

// A soldier or vehicle: a simple object of its template with a control part.
class UnitImpl : public SimpleObjectImpl {
 public:
  class Control final : public PlayerControlObjectPart {
   public:
    explicit Control(IBase* owner) : PlayerControlObjectPart(owner) {}
    ~Control() override = default;
    void addWeapon(IObject* weapon) override { m_weapons.push_back(weapon); }
    int32_t getTeam() override { return team; }
    int32_t team = 0;
  };

  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    if (iid == IID_IPlayerControlObject) return &control;
    return SimpleObjectImpl::queryInterface(iid);
  }

  Control control{static_cast<IObject*>(this)};

 protected:
  explicit UnitImpl(IObjectTemplate* t) : SimpleObjectImpl(t) {}
  ~UnitImpl() override = default;
};
using Unit = ObjectShell<UnitImpl, CLSID_PlayerObject>;

class FireArmImpl : public SimpleObjectImpl, public IFireArmsAmmo {
 public:
  int32_t addAmmo(int32_t rounds) override {
    offers.push_back(rounds);
    const int32_t taken = rounds < room ? rounds : room;
    room -= taken;
    return rounds - taken;
  }
  std::vector<int32_t> offers;
  int32_t room = 1000;

 protected:
  explicit FireArmImpl(IObjectTemplate* t) : SimpleObjectImpl(t) {}
  ~FireArmImpl() override = default;
};
using FireArm = ObjectShell<FireArmImpl, CLSID_PlayerObject>;

class KsTestPlayer final : public Player, public IGamePlayerValues, public IKsPlayer {
 public:
  KsTestPlayer(int32_t id, int32_t team) : m_team(team) { setId(id); setName("p" + std::to_string(id)); }
  int32_t getTeam() override { return m_team; }
  int32_t getScore() override { return 0; }
  int32_t getKills() override { return 0; }
  int32_t getDeaths() override { return 0; }
  double getTimeStamp() override { return 0.0; }
  bool isAlive() override { return alive; }
  IObject* getSoldier() override { return soldier; }
  IObject* getVehicle() override { return controlled ? controlled : soldier; }

  IObject* soldier = nullptr;
  IObject* controlled = nullptr;
  bool alive = true;

 protected:
  ~KsTestPlayer() override = default;

 private:
  int32_t m_team;
};

class DepotWorld : public ProjectileWorld {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A template of the type made by script with the extra lines.
  IObjectTemplate* makeTemplate(const std::string& type, const std::string& name, const std::string& lines = "");
  // Objects the fixture releases; placed at the position and started.
  UnitImpl* unit(const std::string& templateName, const Vec3& position, int32_t team = 0);
  FireArmImpl* fireArm(UnitImpl* holder, int32_t ammoType);
  IObject* object(const std::string& templateName, const Vec3& position);
  KsTestPlayer* player(int32_t team, IObject* soldier);
  // A soldier template with armor of 100 hit points, missing `missing`.
  UnitImpl* soldier(const Vec3& position, int32_t team, float missing = 0.0f);
  float hitPoints(IObject* object);
  static IArmor* nearestArmorOf(IObject* object);

  ServerGame* m_server = nullptr;
  IPlayerManager* m_players = nullptr;
  std::vector<IObject*> m_objects;
  std::vector<KsTestPlayer*> m_playerList;
};

}  // namespace orka::ks::test
