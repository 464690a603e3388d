#pragma once
// The read side of the AI's level-wide settings, reached through its global
// (null while no settings object exists). Index arguments outside the counts
// or the tables made answer null, -1 or the no-name text.
#include <string>

#include "ai/bot/core/AISingleInstance.h"

namespace orka::ks::ai {

class BAPInterpreter;
class BehaviourGenerator;
class BehaviourModifierSet;
class BehaviourPart;
class MoraleAdmin;

class IAISettings : public AISingleInstance<IAISettings> {
 public:
  IAISettings() : AISingleInstance<IAISettings>(this) {}
  virtual ~IAISettings() = default;

  // The three counts answer -1 while not set.
  virtual int getMaxNBots() = 0;
  virtual int getNBehaviours() = 0;
  virtual float getWorldSizeX() = 0;
  virtual float getWorldSizeZ() = 0;
  virtual BehaviourPart* getVehicleBehaviour(int vehicleType, int behaviourId) = 0;
  // The behaviour object of the type's default id; null when it has none.
  virtual BehaviourPart* getDefaultBehaviour(int vehicleType) = 0;
  virtual BAPInterpreter* getInterpreter(int vehicleType) = 0;
  virtual BehaviourGenerator* getGenerator(int vehicleType, int behaviourId) = 0;
  virtual float getViewDistance() = 0;
  virtual float getStatsViewDistance() = 0;
  // A unit's battle strengths, one per combat strength type: always 6.
  virtual int getNBattleStrengths() = 0;
  virtual int getNStrategicStrengths() = 0;
  virtual int getInformationGridDimension() = 0;
  virtual int getNSides() = 0;
  virtual float getBotSkill() = 0;
  // Seconds between two updates of a side's strategic AI.
  virtual float getSAIUpdateFrequency() = 0;
  virtual bool isRespawnAllowed() = 0;
  virtual int getNVehicleTypes() = 0;
  // -1 for a name never given.
  virtual int getVehicleId(const std::string& name) = 0;
  // The no-name text for a type without a name.
  virtual const std::string& getVehicle(int vehicleType) = 0;
  virtual int getNumberOfVehicleGroups() = 0;
  virtual int getVehicleGroupId(const std::string& name) = 0;
  virtual int getVehicleGroup(int vehicleType) = 0;
  virtual const std::string& getVehicleGroupName(int group) = 0;
  // Per side 1 or 2; null for another side.
  virtual const BehaviourModifierSet* getStandardPersonality(int side) = 0;
  virtual MoraleAdmin* getStandardMoraleAdmin(int side) = 0;
  // The application's display flag: clear on a dedicated server.
  virtual bool hasDisplay() = 0;
  virtual bool reset() = 0;
  // Six weights, one per combat strength type.
  virtual const float* getCombatStrengthWeights() = 0;
  virtual float getCombatStrengthWeight(int type) = 0;
};

}  // namespace orka::ks::ai
