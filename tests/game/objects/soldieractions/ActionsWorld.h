#pragma once
// The object world of the action tests: a gridded object manager, physics
// and armour pools, a server game root, a soldier template with a parachute,
// and recorders for the event log and the kit parts' sound triggers.
#include <string>
#include <vector>

#include "engine/world/IObject.h"
#include "game/objects/KitPart.h"
#include "game/objects/KsSoldier.h"
#include "game/objects/SoldierActionServices.h"
#include "tests/game/objects/bundles/ObjectWorld.h"
#include "tests/game/objects/firearms/FireArmsTestSupport.h"

namespace orka::tes2::world {
class IArmor;
}
namespace orka::tes2::geom {
class ITerrain;
}

namespace orka::ks::test {

// Every event as "name" followed by " key=value" for each parameter.
class RecordingEventLog final : public IEventLog {
 public:
  void beginEvent(const std::string& name, tes2::world::IPlayer* player) override;
  void addIntParam(const std::string& name, int32_t value) override;
  void writeStringParam(const std::string& name, const std::string& value) override;
  void endEvent() override;
  std::vector<std::string> events;

 private:
  std::string m_open;
};

// "stop" and "trigger N" for player 0 of any sound object.
class RecordingPartSound final : public IKitPartSound {
 public:
  void stop(tes2::world::ISoundObject*, int32_t) override { calls.emplace_back("stop"); }
  void trigger(tes2::world::ISoundObject*, int32_t, int32_t trigger) override {
    calls.push_back("trigger " + std::to_string(trigger));
  }
  std::vector<std::string> calls;
};

// The item holder's actions as the soldier's own code answers them.
class ActionsWorld : public ObjectWorld {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A soldier of the template at the position with a physics node and a player of that id.
  KsSoldierImpl* soldier(const tes2::Vec3& position, int32_t playerId, const std::string& templateName = "Soldier");
  // Armour of that maximum and hit points on the object.
  static tes2::world::IArmor* giveArmor(tes2::world::IObject* object, float maximum, float hitPoints);
  // Puts the object into the grid at the position, with a collision sphere of the radius.
  static void place(tes2::world::IObject* object, const tes2::Vec3& position, float radius);
  // A new object of the template that may become another's child; the world
  // takes it off its parent before the objects go and destroys it after.
  tes2::world::IObject* makeCarried(const std::string& templateName);
  // The first grid update builds the static tree: call it once all are placed.
  static void fileGrid();
  static int32_t state(const char* name);

  FireArmsGame* m_game = nullptr;
  tes2::geom::ITerrain* m_savedTerrain = nullptr;
  RecordingEventLog m_log;
  RecordingPartSound m_sound;
  std::vector<PlayerDouble*> m_players;
  std::vector<tes2::world::IObject*> m_carried;
};

}  // namespace orka::ks::test
