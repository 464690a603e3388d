#pragma once
// The write side of the AI's level-wide settings: the aiSettings console
// commands and a few engine places set them through its global.
#include <memory>
#include <string>

#include "ai/bot/core/AIEnumerations.h"
#include "ai/bot/core/AISingleInstance.h"

namespace orka::ks::ai {

class BAPControlEntry;
class BehaviourGenerator;
class BehaviourModifierSet;
class BehaviourPart;
class MoraleAdmin;

class IAISettingsConfig : public AISingleInstance<IAISettingsConfig> {
 public:
  IAISettingsConfig() : AISingleInstance<IAISettingsConfig>(this) {}
  // Destroys the whole settings object.
  virtual ~IAISettingsConfig() = default;

  // Also replaces the AI radio with one sized for n bots.
  virtual void setMaxNBots(int n) = 0;
  virtual void setNBehaviours(int n) = 0;
  // The settings own the behaviour from here on; one they refuse is deleted.
  virtual void setVehicleBehaviour(int vehicleType, int behaviourId,
                                   std::unique_ptr<BehaviourPart> behaviour) = 0;
  virtual void setDefaultBehaviour(int vehicleType, int behaviourId) = 0;
  // The interpreter's answer; false for a type outside the interpreters.
  virtual bool addInterpreterEntry(int vehicleType, BotLodLevel level, BAPControlEntry* entry) = 0;
  virtual bool addInterpreterEntry(int vehicleType, BAPControlEntry* entry) = 0;
  virtual bool removeInterpreterEntry(int vehicleType, BotLodLevel level, BAPControlEntry* entry) = 0;
  virtual bool activateDefaultInterpreter(int vehicleType, BAPStatementType type,
                                          BotLodLevel level) = 0;
  // Note the order: behaviour id first.
  virtual void setGenerator(int behaviourId, int vehicleType,
                            std::unique_ptr<BehaviourGenerator> generator) = 0;
  virtual void setBasicBotWeights(const BehaviourModifierSet* weights) = 0;
  virtual void setWorldMapSize(float x, float z) = 0;
  // The scripts' choice: it stands until the AI is reset.
  virtual void setViewDistance(float distance) = 0;
  // What the level's display derives from its view distance and fog; passed
  // over while the scripts' choice stands.
  virtual void setDisplayViewDistance(float distance) = 0;
  virtual void setStatsViewDistance(float distance) = 0;
  virtual void setInformationGridDimension(int n) = 0;
  virtual void setNSides(int n) = 0;
  virtual void setBotSkill(float skill) = 0;
  virtual void setSAIUpdateFrequency(float seconds) = 0;
  // False for a side other than 1 and 2.
  virtual bool setStandardPersonality(const BehaviourModifierSet* personality, int side) = 0;
  virtual bool setStandardMoraleAdmin(MoraleAdmin* moraleAdmin, int side) = 0;
  virtual void setRespawnAllowed(bool allowed) = 0;
  virtual void setNVehiclesTypes(int n) = 0;
  virtual void setVehicle(int vehicleType, const std::string& name) = 0;
  virtual void createVehicleGroup(const std::string& name) = 0;
  virtual void addVehicleToVehicleGroup(int vehicleType, const std::string& groupName) = 0;
  virtual bool reset() = 0;
};

}  // namespace orka::ks::ai
