#pragma once
// ObjectiveManager: the objectives of the objective game mode. It knows the
// object spawners that make objectives and, per team, the spawner at the root
// of that team's objective tree. Spawners are kept by object id once found,
// so a spawner that was destroyed is looked up by name again instead of left
// dangling. Its console object is objectiveManager. Main thread only.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Hook.h"
#include "game/templates/GameEnumerations.h"

namespace orka::tes2::world {
class IObject;
}

namespace orka::ks {

class ObjectiveManager {
 public:
  // A client's manager lists the objectives the server's events told it of.
  explicit ObjectiveManager(bool clientGame = false) : m_clientGame(clientGame) {}

  // A name or team already present keeps its first entry.
  void registerObjectSpawner(const std::string& name);
  void setRootObjectSpawner(int32_t team, const std::string& name);

  // The objective the root spawner of the team last spawned; null when the
  // team has no root spawner, its name is not a registered spawner, or no
  // objective of it exists.
  tes2::world::IObject* getObjectiveOfRootSpawner(int32_t team);
  // On a client the objectives known from the server; on the server, in
  // spawner-name order, the objective of each registered spawner that has one.
  void collectObjectives(std::vector<tes2::world::IObject*>& list);
  void addObjective(tes2::world::IObject* objective) { m_objectives.push_back(objective); }
  // An objective that goes leaves the list.
  void removeObjective(tes2::world::IObject* objective) { std::erase(m_objectives, objective); }
  void clearObjectives() { m_objectives.clear(); }
  // A new round: the objectives are made again, so the list and the spawners
  // found before are looked up anew.
  void reset();

  bool isRegistered(const std::string& name) const { return m_objectiveSpawners.count(name) != 0; }
  size_t registeredCount() const { return m_objectiveSpawners.size(); }
  // The root spawner's name of the team, or null.
  const std::string* rootSpawnerName(int32_t team) const;

  // The team that is not the defender; 0 while no defender is set.
  int32_t attackingTeam() const { return defender == 1 ? 2 : defender == 2 ? 1 : 0; }

  int32_t defender = 0;
  bool defenderLoseTicketsOnDeath = false;
  bool attackerLoseTicketsOnDeath = true;

 private:
  // The registered spawner's object, found by its kept id or else by name.
  tes2::world::IObject* resolve(const std::string& name, int32_t& objectId);

  bool m_clientGame;
  std::vector<tes2::world::IObject*> m_objectives;
  std::map<int32_t, std::string> m_rootSpawners;
  std::map<std::string, int32_t> m_objectiveSpawners;  // name -> object id, -1 until found
};

// The one manager while a level runs in the objective mode; null otherwise.
extern tes2::Hook<ObjectiveManager*> g_objectiveManager;

// The object of that name when its template is an object spawner's, else null.
tes2::world::IObject* findObjectSpawner(const std::string& name);
// The object the spawner last spawned, when it is an objective; else null.
tes2::world::IObject* getObjectiveOfSpawner(tes2::world::IObject* spawner);

}  // namespace orka::ks
