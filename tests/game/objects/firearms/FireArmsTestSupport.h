#pragma once
// A world for fire arms: the editor-less template world, the projectile and
// fire arms pools, and a game root double that may run as the server, keeps
// the step number and makes the projectile pools it is asked for.
#include <string>
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/world/IGame.h"
#include "tests/common/StubGame.h"
#include "engine/world/IPlayer.h"
#include "game/objects/FireArms.h"
#include "game/objects/FireArmsServices.h"
#include "tests/game/templates/weapons/TemplateScriptWorld.h"

namespace orka::ks::test {

using tes2::Vec3;
using tes2::world::IObject;
using tes2::world::IObjectTemplate;

class FireArmsGame final : public tes2::RefCounted<orka::tes2::test::StubGame, tes2::world::IGameServer> {
 public:
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    if (iid == tes2::world::IID_IGameServer) return server ? static_cast<IGameServer*>(this) : nullptr;
    return iid == tes2::IID_IBase ? static_cast<IGame*>(this) : nullptr;
  }
  void handleProjectileCollision(IObject*, IObject*, const Vec3&, const Vec3&, const Vec3&, int32_t, int32_t) override {
  }
  int32_t getStepNumber() override { return stepNumber; }
  std::vector<IObject*> multiSpawn(IObjectTemplate* objectTemplate, int32_t count) override;
  void removeSpawnedObject(IObject* object) override { removed.push_back(object); }
  void createExplosion(const Vec3& position, float, int32_t, float, int32_t, int32_t, int32_t, int32_t, float,
                       IObject*, float, bool, int32_t) override {
    explosions.push_back(position);
  }

  void reportObjectDestroyed(IObject*, uint32_t, int32_t, int32_t, int32_t, const Vec3&, int32_t, int32_t,
                             int32_t) override {}
  bool applyDamage(IObject*, float, int32_t, int32_t, int32_t, const Vec3&, int32_t, bool, bool) override {
    return true;
  }

  // Gives back what it made.
  void releaseSpawned();

  bool server = true;
  int32_t stepNumber = 0;
  int32_t multiSpawnCalls = 0;
  std::vector<IObject*> spawned;
  std::vector<IObject*> removed;
  std::vector<Vec3> explosions;
};

// A firer: an id, a camera and the object he controls.
class PlayerDouble final : public tes2::RefCounted<tes2::world::IPlayer> {
 public:
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    return iid == tes2::IID_IBase || iid == tes2::world::IID_IPlayer ? this : nullptr;
  }
  tes2::ClassId getClassId() override { return tes2::world::CLSID_Player; }
  void setName(const std::string&) override {}
  const std::string& getName() override { return m_name; }
  void setAttributes(tes2::world::PlayerAttributes) override {}
  bool testAttributes(tes2::world::PlayerAttributes) override { return false; }
  void handleMessage(uint32_t, uint32_t) override {}
  int32_t getIndex() override { return 0; }
  void setIndex(int32_t) override {}
  void handleInput(const tes2::io::InputState*, float) override {}
  tes2::world::ICamera* getCamera() override { return camera; }
  IObject* getVehicle() override { return vehicle; }
  bool setVehicle(IObject* object, int32_t) override {
    vehicle = object;
    return true;
  }
  int32_t getInputId() override { return 0; }
  int32_t getId() override { return id; }
  void setId(int32_t value) override { id = value; }
  void setRemote(bool) override {}
  bool isRemote() override { return false; }
  void setBot(bool) override {}
  bool isBot() override { return false; }

  int32_t id = 7;
  tes2::world::ICamera* camera = nullptr;
  IObject* vehicle = nullptr;

 private:
  std::string m_name = "firer";
};

// Counts the shots of a weapon.
struct ShotCounter final : IFireListener {
  void onFire(IObject*) override { ++shots; }
  int shots = 0;
};

class FireArmsWorld : public TemplateScriptWorld {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A started weapon of the template; the test keeps it.
  FireArms* make(const std::string& templateName);
  // One fixed step of the weapon: the step number advances.
  void step(FireArms* weapon, int count = 1);

  FireArmsGame* m_game = nullptr;
  std::vector<FireArms*> m_weapons;
};

constexpr float c_step = 1.0f / 30.0f;

}  // namespace orka::ks::test
