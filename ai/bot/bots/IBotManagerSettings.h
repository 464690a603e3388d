#pragma once
// The bot manager's tuning and statistics as the console reads and sets them.
// Its one instance is reached through IBotManagerSettings::instance().
#include <cstdint>

#include "ai/bot/core/AISingleInstance.h"

namespace orka::ks::ai {

class IBotManagerSettings : public AISingleInstance<IBotManagerSettings> {
 public:
  virtual ~IBotManagerSettings() = default;

  virtual void setLodLevelTicks(uint32_t full, uint32_t medium, uint32_t light) = 0;
  virtual void setLodLevelPriority(uint32_t full, uint32_t medium, uint32_t light) = 0;
  // Thresholds are seconds; the sign is dropped.
  virtual void setPlannedDecisionMakingThreshold(double full, double medium, double light) = 0;
  virtual void setUnplannedDecisionMakingThreshold(double full, double medium, double light) = 0;
  virtual void setDecisionMakingInterleave(uint32_t planned, uint32_t unplanned) = 0;
  // Both split into shares of their sum; a zero sum changes nothing.
  virtual void setSensingQuotient(double sensing, double memoryUpdate) = 0;
  virtual void setSystemQuotient(double decisionMaking, double pathfinding, double sensing) = 0;

  virtual uint32_t getLodLevelFullTicks() const = 0;
  virtual uint32_t getLodLevelMediumTicks() const = 0;
  virtual uint32_t getLodLevelLightTicks() const = 0;
  virtual uint32_t getLodLevelFullPriority() const = 0;
  virtual uint32_t getLodLevelMediumPriority() const = 0;
  virtual uint32_t getLodLevelLightPriority() const = 0;
  virtual double getPlannedDecisionMakingThresholdFull() const = 0;
  virtual double getPlannedDecisionMakingThresholdMedium() const = 0;
  virtual double getPlannedDecisionMakingThresholdLight() const = 0;
  virtual double getUnplannedDecisionMakingThresholdFull() const = 0;
  virtual double getUnplannedDecisionMakingThresholdMedium() const = 0;
  virtual double getUnplannedDecisionMakingThresholdLight() const = 0;
  virtual uint32_t getPlannedDecisionMakingInterleave() const = 0;
  virtual uint32_t getUnplannedDecisionMakingInterleave() const = 0;
  virtual double getSensingQuotient() const = 0;
  virtual double getMemoryUpdateQuotient() const = 0;
  virtual double getSystemDecisionMakingQuotient() const = 0;
  virtual double getSystemPathfindingQuotient() const = 0;
  virtual double getSystemSensingQuotient() const = 0;

  virtual uint32_t botCount() const = 0;
  virtual void clearStatistics(uint32_t index) = 0;
  virtual void clearAllStatistics() = 0;
  // Per-bot statistics by index; zeros outside the entries.
  virtual int32_t getUpdates(uint32_t index) const = 0;
  virtual int32_t getDecisions(uint32_t index) const = 0;
  virtual int32_t getSensings(uint32_t index) const = 0;
  virtual double getUpdateTime(uint32_t index) const = 0;
  virtual double getDecisionTime(uint32_t index) const = 0;
  virtual double getSensingTime(uint32_t index) const = 0;
  virtual bool getPathRunning(uint32_t index) const = 0;
  virtual bool getPathFound(uint32_t index) const = 0;
  virtual bool getPathWaiting(uint32_t index) const = 0;
  virtual double getPathTime(uint32_t index) const = 0;
  virtual void resetBots() = 0;
  virtual void enableBotScriptDebugger(bool on) = 0;

 protected:
  IBotManagerSettings() : AISingleInstance(this) {}
};

}  // namespace orka::ks::ai
