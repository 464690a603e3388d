#pragma once
// The AI's single store of level-wide configuration, filled by the level's AI
// scripts and read by the rest of the AI through its two faces. It owns the
// per-vehicle-type tables and the AI radio. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ai/bot/core/IAISettings.h"
#include "ai/bot/core/IAISettingsConfig.h"

namespace orka::ks::ai {

class AIRadio;

class AISettings final : public IAISettings, public IAISettingsConfig {
 public:
  AISettings();
  ~AISettings() override;

  int getMaxNBots() override { return m_maxNBots; }
  int getNBehaviours() override { return m_nBehaviours; }
  float getWorldSizeX() override { return m_worldSizeX; }
  float getWorldSizeZ() override { return m_worldSizeZ; }
  BehaviourPart* getVehicleBehaviour(int vehicleType, int behaviourId) override;
  BehaviourPart* getDefaultBehaviour(int vehicleType) override;
  BAPInterpreter* getInterpreter(int vehicleType) override;
  BehaviourGenerator* getGenerator(int vehicleType, int behaviourId) override;
  float getViewDistance() override { return m_viewDistance; }
  float getStatsViewDistance() override { return m_statsViewDistance; }
  int getNBattleStrengths() override { return c_combatStrengthTypes; }
  int getNStrategicStrengths() override { return 2; }
  int getInformationGridDimension() override { return m_informationGridDimension; }
  int getNSides() override { return m_nSides; }
  float getBotSkill() override { return m_botSkill; }
  float getSAIUpdateFrequency() override { return m_saiUpdateFrequency; }
  bool isRespawnAllowed() override { return m_respawnAllowed; }
  int getNVehicleTypes() override { return m_nVehicleTypes; }
  int getVehicleId(const std::string& name) override;
  const std::string& getVehicle(int vehicleType) override;
  int getNumberOfVehicleGroups() override { return int(m_vehicleGroupNames.size()); }
  int getVehicleGroupId(const std::string& name) override;
  int getVehicleGroup(int vehicleType) override;
  const std::string& getVehicleGroupName(int group) override;
  const BehaviourModifierSet* getStandardPersonality(int side) override;
  MoraleAdmin* getStandardMoraleAdmin(int side) override;
  bool hasDisplay() override;
  bool reset() override;
  const float* getCombatStrengthWeights() override { return m_combatStrengthWeights; }
  float getCombatStrengthWeight(int type) override;

  void setMaxNBots(int n) override;
  void setNBehaviours(int n) override;
  void setVehicleBehaviour(int vehicleType, int behaviourId,
                           std::unique_ptr<BehaviourPart> behaviour) override;
  void setDefaultBehaviour(int vehicleType, int behaviourId) override;
  bool addInterpreterEntry(int vehicleType, BotLodLevel level, BAPControlEntry* entry) override;
  bool addInterpreterEntry(int vehicleType, BAPControlEntry* entry) override;
  bool removeInterpreterEntry(int vehicleType, BotLodLevel level, BAPControlEntry* entry) override;
  bool activateDefaultInterpreter(int vehicleType, BAPStatementType type,
                                  BotLodLevel level) override;
  void setGenerator(int behaviourId, int vehicleType,
                    std::unique_ptr<BehaviourGenerator> generator) override;
  void setBasicBotWeights(const BehaviourModifierSet* weights) override;
  void setWorldMapSize(float x, float z) override;
  void setViewDistance(float distance) override;
  void setDisplayViewDistance(float distance) override;
  void setStatsViewDistance(float distance) override { m_statsViewDistance = distance; }
  void setInformationGridDimension(int n) override { m_informationGridDimension = n; }
  void setNSides(int n) override { m_nSides = n; }
  void setBotSkill(float skill) override { m_botSkill = skill; }
  void setSAIUpdateFrequency(float seconds) override { m_saiUpdateFrequency = seconds; }
  bool setStandardPersonality(const BehaviourModifierSet* personality, int side) override;
  bool setStandardMoraleAdmin(MoraleAdmin* moraleAdmin, int side) override;
  void setRespawnAllowed(bool allowed) override { m_respawnAllowed = allowed; }
  void setNVehiclesTypes(int n) override;
  void setVehicle(int vehicleType, const std::string& name) override;
  void createVehicleGroup(const std::string& name) override;
  void addVehicleToVehicleGroup(int vehicleType, const std::string& groupName) override;

  // The radio made by the last setMaxNBots, null when none could be made.
  AIRadio* getRadio() const { return m_radio.get(); }

 private:
  // Stores the view distance and hands it to the bots and the LOD distance.
  void applyViewDistance(float distance);
  static constexpr int c_combatStrengthTypes = 6;

  // A per-type-and-behaviour table with the sizes it was made with; cells
  // outside them are refused.
  template <class T>
  struct Table {
    int types = 0;
    int behaviours = 0;
    std::vector<std::unique_ptr<T>> cells;
    bool contains(int type, int id) const {
      return type >= 0 && type < types && id >= 0 && id < behaviours;
    }
    std::unique_ptr<T>& at(int type, int id) { return cells[size_t(type) * size_t(behaviours) + size_t(id)]; }
    void make(int nTypes, int nBehaviours);
  };

  // False while a count the tables need is not set.
  bool makeBehaviourTables();
  bool makeInterpreters();
  BAPInterpreter* interpreterFor(int vehicleType);
  void dropTables();

  int32_t m_maxNBots = -1;
  int32_t m_nVehicleTypes = -1;
  int32_t m_nBehaviours = -1;
  float m_worldSizeX = 0.0f;
  float m_worldSizeZ = 0.0f;
  float m_viewDistance = 600.0f;
  bool m_viewDistanceChosen = false;  // by a script since the last reset
  float m_statsViewDistance = 512.0f;
  float m_botSkill = 0.75f;
  float m_saiUpdateFrequency = 35.0f;
  int32_t m_informationGridDimension = 32;
  int32_t m_nSides = 0;
  bool m_respawnAllowed = true;
  bool m_behaviourTablesMade = false;
  Table<BehaviourPart> m_vehicleBehaviours;
  // Parts a later configuration replaced: bots may still hold them.
  std::vector<std::unique_ptr<BehaviourPart>> m_replacedBehaviours;
  std::vector<int32_t> m_defaultBehaviours;
  Table<BehaviourGenerator> m_generators;
  bool m_generatorsMade = false;
  bool m_interpretersMade = false;
  std::vector<std::unique_ptr<BAPInterpreter>> m_interpreters;
  std::vector<std::string> m_vehicleGroupNames;
  std::map<std::string, int32_t> m_vehicleGroupIds;
  std::vector<int32_t> m_vehicleGroupOfType;
  MoraleAdmin* m_standardMoraleAdmins[2] = {nullptr, nullptr};
  const BehaviourModifierSet* m_standardPersonalities[2] = {nullptr, nullptr};
  std::map<std::string, int32_t> m_vehicleIds;
  std::vector<std::string> m_vehicleNames;
  const std::string m_noName;
  float m_combatStrengthWeights[c_combatStrengthTypes] = {1.0f, 3.0f, 8.0f, 15.0f, 1.0f, 6.0f};
  std::unique_ptr<AIRadio> m_radio;
};

}  // namespace orka::ks::ai
