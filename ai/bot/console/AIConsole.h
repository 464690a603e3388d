#pragma once
// The single object behind the AI's console commands: it owns the tables the
// level's AI scripts fill (behaviour modifier sets, morale administrators,
// strategies, the plan interpreters' control entries) and the AI main object
// once AI.init has made it. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ai/bot/core/AIEnumerations.h"
#include "ai/bot/core/AISingleInstance.h"
#include "ai/bot/bots/BehaviourModifierSet.h"
#include "engine/core/Vec.h"
#include "game/templates/GameEnumerations.h"

namespace orka::ks::ai {

class AIMain;
class BAPControlEntry;
class BehaviourPart;
class MoraleAdmin;
class Strategy;

class AIConsole : public AISingleInstance<AIConsole> {
 public:
  using EntryTable = std::map<std::string, std::unique_ptr<BAPControlEntry>>;
  using ModifierSetTable = std::map<std::string, std::unique_ptr<BehaviourModifierSet>>;
  // Owned entries; nothing files an administrator yet, so they stay null.
  using MoraleTable = std::map<std::string, MoraleAdmin*>;
  using StrategyTable = std::map<std::string, std::unique_ptr<Strategy>>;

  // Registers the global and makes the 39 interpreter entries.
  AIConsole();
  // Ends the AI main object, clears the tables, then the global, and switches
  // the game's AI-level flag off.
  virtual ~AIConsole();
  AIConsole(const AIConsole&) = delete;
  AIConsole& operator=(const AIConsole&) = delete;

  // Drops the morale administrators, modifier sets and strategies and resets
  // the AI main object; answers true.
  virtual bool clear();

  // --- behaviours and interpreter entries (aiSettings) ---
  // These ignore unknown vehicle types, entries, behaviours and sets.
  void setBehaviour(int32_t id, const std::string& name);
  // Empty until the number of behaviours is set.
  std::string getBehaviour(int32_t id) const;
  void setVehicleDefaultBehaviour(const std::string& vehicleType, const std::string& behaviourName);
  // The behaviour name "NULL" stores no behaviour object.
  void setVehicleBehaviour(const std::string& vehicleType, const std::string& behaviourName,
                           const std::string& kindName, const std::string& generatorName,
                           int32_t behaviourParameter, uint32_t kindMask, const std::string& curveName,
                           const std::string& modifierSetName);
  void addInterpreterEntry(const std::string& vehicleType, const std::string& entryName);
  void addInterpreterEntry(const std::string& vehicleType, const std::string& entryName, BotLodLevel level);
  void removeInterpreterEntry(const std::string& vehicleType, const std::string& entryName, BotLodLevel level);
  void activateDefaultInterpreter(const std::string& vehicleType, BAPStatementType type, BotLodLevel level);

  // Builds a behaviour from the registry's tables; null with the reason in
  // error for an undeclared behaviour name or an unknown kind.
  std::unique_ptr<BehaviourPart> constructBehaviour(const std::string& behaviourName, const std::string& kindName,
                                                    const std::string& generatorName, int32_t behaviourParameter,
                                                    uint32_t kindMask, const std::string& curveName,
                                                    const float* modifiers, std::string& error) const;

  // Null for an unknown name or an entry that could not be made.
  BAPControlEntry* findInterpreterEntry(const std::string& name) const {
    auto it = m_interpreterEntries.find(name);
    return it == m_interpreterEntries.end() ? nullptr : it->second.get();
  }
  const EntryTable& getInterpreterEntries() const { return m_interpreterEntries; }

  // --- behaviour modifier sets, personalities, morale (aiSettings) ---
  // The set bodies do nothing (queries answer 0 or "") while the number of
  // behaviours is not set.
  void createBehaviourModifiers(const std::string& name);
  void setActiveBehaviourModifiers(const std::string& name);
  std::string getActiveBehaviourModifiers() const;
  float getBehaviourModifier(const std::string& behaviourName) const;
  void setBehaviourModifier(const std::string& behaviourName, float value);
  // One "name = %f\n" line per behaviour id of the active set.
  std::string listBehaviourModifiers() const;
  void setBasicBotWeights(const std::string& setName);
  bool setStandardPersonality(const std::string& setName, int side);
  // "default" gives a newly built administrator the caller owns; others what
  // the table holds (null). Looking a name up files it.
  MoraleAdmin* getMoraleAdmin(const std::string& name);
  void setStandardMoraleAdmin(const std::string& name, int side);

  // Null for an unknown name; never adds a set.
  BehaviourModifierSet* findBehaviourModifiers(const std::string& name) const {
    auto it = m_modifierSets.find(name);
    return it == m_modifierSets.end() ? nullptr : it->second.get();
  }

  // --- the AI main object (AI.init) ---
  AIMain* getAIMain() const { return m_aiMain.get(); }
  void setAIMain(std::unique_ptr<AIMain> aiMain);

  // --- the AI main object and the bots (AI) ---
  // Makes and initialises the AI main object; nothing when one exists.
  void init(int32_t value);
  // Turns the named player (any case) into a bot of side 0, 1 or 2 that boards
  // the named object ("NoEquipment": none). The bot's pool index, or -1 for
  // any failure.
  int32_t addBot(const std::string& playerName, int32_t side, const std::string& moraleName,
                 const std::string& modifierSetName, const std::string& objectName);
  // The same for a player that is not spawned yet, without an object.
  int32_t addUnspawnedBot(const std::string& playerName, int32_t side, const std::string& moraleName,
                          const std::string& modifierSetName);
  void updateBot(int32_t index);
  // Kill the bot's player through the game; the name must match exactly.
  std::string killBotName(const std::string& name);
  std::string killBotId(int32_t index);
  void killAllBots();

  StrategyTable& getStrategies() { return m_strategies; }

  // --- strategic areas (aiStrategicArea, AIStrategicArea, AILandingZone) ---
  // The building bodies act on the active area and do nothing without one or
  // for an unknown name.
  void createCategory(const std::string& name);
  // Makes the area active; false (none active) when the name exists.
  bool createStrategicArea(const std::string& name, const tes2::Pos2& topLeft, const tes2::Pos2& position,
                           float basicTemperature, const std::string& category);
  bool setActiveStrategicArea(const std::string& name);
  void addAllowedVehicleGroup(const std::string& group);
  void addAllowedUnit(const std::string& vehicleType);
  void addExpelledUnit(const std::string& vehicleType);
  void addLandingZoneUnit(const std::string& vehicleType);
  void attachLandingZone(const std::string& zone);
  bool addNeighbour(const std::string& area);
  // The new mask; -1 for the undefined type or without an active area.
  int32_t addObjectTypeFlag(AIStrategicObject::StrategicObjectType type);
  // By the search type's name; false where its pathfinding refuses the position.
  bool setOrderPosition(const std::string& searchType, const tes2::Pos2& position);
  void setSide(int32_t side);
  void setVehicleSearchRadius(float radius);
  void setTakeable(int32_t team, bool takeable);
  // Writes "AI/StrategicAreas.con" in the level's folder; false when the file
  // cannot be opened.
  bool saveStrategicAreas() const;
  // The file's text, as saveStrategicAreas writes it.
  std::string strategicAreasText() const;

  // --- settings report and pathfinding maps (aiSettings, AI) ---
  std::string showAISettings() const;
  std::string getVehicleName(uint32_t vehicle) const;
  std::string getVehicleLocalMapName(uint32_t vehicle) const;
  std::string getVehicleStrategicMapName(uint32_t vehicle) const;
  void addSearchMap(const std::string& name, bool waterVehicle, float waterDepth, float maxSlopeDegrees,
                    float brushRadius, float sliceHeight1, float sliceHeight2, bool obstacleMode,
                    int32_t firstLevel = 0, int32_t lastLevel = 2);
  bool addSearchType(const std::string& name, int32_t mapIndex, int32_t value);
  void clearMaps();
  void numAStarResources(int32_t count);
  int32_t numAStarResources() const;
  int32_t getNSearchMaps() const;
  int32_t getNSearchTypes() const;
  int32_t getNVehicles() const;
  void setMapSpawnPoints(int32_t mapIndex, const std::vector<tes2::Vec2>& points);
  void setSmoothing(int32_t vehicle, int32_t value);
  int32_t getSmoothing(int32_t vehicle) const;
  void setSmoothingLevel(int32_t vehicle, int32_t level);
  int32_t getSmoothingLevel(int32_t vehicle) const;
  void setLocalLevelCost(int32_t vehicle, const std::vector<uint32_t>& costs);
  void createMaps(int32_t vehicle);
  void createSearchMaps(int32_t vehicle);
  void createSearchTypes(int32_t vehicle);
  void createAllMaps();
  void createAllSearchMaps();
  void createAllSearchTypes();
  void validateMaps();
  void loadMaps();
  void loadSearchMaps();
  void loadSearchTypes();

  // --- cheats (aiCheats.code) ---
  std::string cheatCode(const std::string& word);

  // --- bot orders, strategic AI, camera, LOD manager (AI, aiStrategy, aiSettings) ---
  void botMoveTo(float speed, const tes2::Pos3& position, int32_t botId);
  void botFlyTo(int32_t botId, float a, float b, float c, const tes2::Pos3& position);
  void botSetWaypointsPatrol(int32_t botId, float speed, int32_t count, const tes2::Pos3& p1,
                             const tes2::Pos3& p2, const tes2::Pos3& p3);
  void botSetWaypointsPatrol3d(int32_t botId, float speed, int32_t count, const tes2::Pos3& p1,
                               const tes2::Pos3& p2, const tes2::Pos3& p3);
  void botGiveOrder(int32_t botId, const std::string& behaviourName, const std::string& modifierSetName);
  void addSAIStrategy(int32_t side, const std::string& strategyName);
  void setThresholdSpeed(float speed);
  float getThresholdSpeed() const;
  tes2::Vec3 getRendCameraPosition() const;
  tes2::Vec3 getRendCameraRotation() const;
  std::string createLODManager(float basicLODDistance, float reachFactor);

  // --- queries (AI) ---
  std::string getAllBots() const;
  tes2::Vec3 getBotPosition(uint32_t bot) const;
  tes2::Vec3 getBotGoalPosition(uint32_t bot) const;
  int32_t getBotSide(uint32_t bot) const;
  bool getBotVitals(uint32_t bot) const;
  std::string getBotVehicle(uint32_t bot) const;
  KitType getBotKit(uint32_t bot) const;
  std::string getBotBehaviourList(uint32_t bot) const;
  std::string getBehaviourInfo(int32_t behaviourId, uint32_t bot) const;
  int32_t getActiveBehaviour(uint32_t bot) const;
  tes2::Vec2 getStrategyHeat(int32_t strategy, int32_t side) const;
  std::string listSAIStrategies(int32_t side) const;
  std::string getActiveStrategy(int32_t side) const;

 protected:
  struct BotInputs;
  // What both add commands look up, in order; false at the first failure.
  // objectName is null for a bot without an object.
  bool gatherBotInputs(const std::string& playerName, int32_t side, const std::string& moraleName,
                       const std::string& modifierSetName, const std::string* objectName, BotInputs& inputs);

  ModifierSetTable m_modifierSets;
  // An entry of m_modifierSets, or null with an empty name.
  BehaviourModifierSet* m_activeSet = nullptr;
  std::string m_activeSetName;
  MoraleTable m_moraleAdmins;
  // The default administrators handed to the settings per side, owned here.
  MoraleAdmin* m_standardMoraleAdmins[2] = {nullptr, nullptr};
  StrategyTable m_strategies;
  EntryTable m_interpreterEntries;
  std::unique_ptr<AIMain> m_aiMain;
};

inline AIConsole* getAIConsole() { return AIConsole::instance(); }

// The console while the game runs an AI level other than co-op; the AI cheat
// commands are offered only then. Null otherwise.
AIConsole* getCheatConsole();

}  // namespace orka::ks::ai
