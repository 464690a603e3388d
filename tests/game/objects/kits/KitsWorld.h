#pragma once
// The object world with a soldier of a three-bone skeleton, items of indexes
// 1, 2, 3 and 5, a helmet worn on the head and the kit holding them all;
// doubles for the game root, the game's session services and the HUD's
// selection notice.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/world/IGame.h"
#include "tests/common/StubGame.h"
#include "engine/world/Player.h"
#include "game/objects/KitServices.h"
#include "game/objects/KsSoldier.h"
#include "game/objects/SoldierItemServices.h"
#include "game/objects/SoldierServices.h"
#include "game/objects/VehicleServices.h"
#include "tests/game/objects/bundles/ObjectWorld.h"

namespace orka::ks::test {

// A local human player, or a bot.
class KitPlayer final : public tes2::world::Player {
 public:
  bool isBot() override { return false; }
  bool isRemote() override { return false; }
  bool setVehicle(tes2::world::IObject*, int32_t) override { return true; }
};

// A game root that runs as a server.
class KitServerGame final : public orka::tes2::test::StubGame, public tes2::world::IGameServer {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override;
  void reportObjectDestroyed(tes2::world::IObject*, uint32_t, int32_t, int32_t, int32_t, const tes2::Vec3&, int32_t,
                             int32_t, int32_t) override {}
  bool applyDamage(tes2::world::IObject*, float, int32_t, int32_t, int32_t, const tes2::Vec3&, int32_t, bool,
                   bool) override {
    return true;
  }
};

// The game's kit table, AI kit templates, team and object removal.
class KitSession final : public IKitSession, public ISoldierSession, public IVehicleSession {
 public:
  const std::map<int32_t, std::string>& getKitTable() override { return kitTable; }
  void fillAiKitTemplate(int32_t kitType, AIComponent*) override { filledAiKitTypes.push_back(kitType); }
  float getPing(tes2::world::IPlayer*) override { return 0.0f; }
  int32_t getTeam(tes2::world::IPlayer*) override { return 2; }
  tes2::world::IObject* getFallbackObject(tes2::world::IPlayer*) override { return nullptr; }
  float getDistanceScale() override { return 1.0f; }
  bool isAi(tes2::world::IPlayer*) override { return false; }
  tes2::world::ICamera* setCamera(tes2::world::IPlayer*, tes2::world::ICamera* camera) override { return camera; }
  void exitVehicle(tes2::world::IPlayer*, int32_t) override {}
  void destroyObjects(tes2::world::IObject* object) override { destroyed.push_back(object); }
  int32_t getPlayerObjectId(tes2::world::IPlayer*) override { return -1; }
  void playerObjectDestroyed(int32_t) override {}
  bool isInWorld(tes2::world::IPlayer*) override { return false; }
  bool getCombatArea(CombatArea&) override { return false; }
  int32_t getOutOfWorldMaterial() override { return -1; }
  bool isLineFree(tes2::world::IObject*, const tes2::Vec3&, const tes2::Vec3&) override { return true; }

  std::map<int32_t, std::string> kitTable;
  std::vector<int32_t> filledAiKitTypes;
  std::vector<tes2::world::IObject*> destroyed;
};

// Records the HUD's selection notices and leaves the body states alone.
class SelectionRecorder final : public ISoldierItemActions {
 public:
  void setBodyState(KsSoldierImpl&, int32_t, int32_t) override {}
  void refreshUpperBody(KsSoldierImpl&) override {}
  bool isLowerBodyMoving(KsSoldierImpl&) override { return false; }
  bool useMedPack(KsSoldierImpl&) override { return true; }
  bool repair(KsSoldierImpl&) override { return true; }
  void openParachute(KsSoldierImpl&) override {}
  void showSelectedItem(KsSoldierImpl&, int32_t index) override { selected.push_back(index); }
  std::vector<int32_t> selected;
};

class KitsWorld : public ObjectWorld {
 protected:
  void SetUp() override;
  void TearDown() override;

  KsSoldierImpl* makeSoldier();
  // A started kit of the template; the world destroys it at the end.
  tes2::world::IObject* makeKit(const std::string& templateName);
  static std::vector<tes2::world::IObject*> childrenOf(tes2::world::IObject* object);
  static std::vector<std::string> childNames(tes2::world::IObject* object);
  // Destroyed at the end when it has no parent then.
  void keep(tes2::world::IObject* object) { m_kept.push_back(object); }

  KitSession session;
  SelectionRecorder selections;
  KitServerGame server;
  std::vector<KsSoldierImpl*> m_soldiers;
  std::vector<tes2::world::IObject*> m_kept;
};

}  // namespace orka::ks::test
