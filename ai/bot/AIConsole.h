#pragma once
// The single object behind the AI's console commands: it owns the tables the
// level's AI scripts fill (behaviour modifier sets, morale administrators,
// strategies, the plan interpreters' control entries) and the AI main object
// once AI.init has made it. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "ai/bot/AIEnumerations.h"
#include "ai/bot/AISingleInstance.h"
#include "ai/bot/BehaviourModifierSet.h"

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
