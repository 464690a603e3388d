#pragma once
// The strategic AI of one side; thinks nothing until the strategic AI lands.
// It keeps the strategies it may follow, with two heat values each, the one
// it follows now and its strategic map.
#include <cstdint>
#include <vector>

#include "engine/core/Vec.h"
#include <string>

namespace orka::tes2::world {
class IDebugTextSink;
}

namespace orka::ks::ai {

class Bot;
class Strategy;

// The side's strategic map.
class SAIMap {
 public:
  float getThresholdSpeed() const { return m_thresholdSpeed; }
  void setThresholdSpeed(float speed) { m_thresholdSpeed = speed; }

 private:
  float m_thresholdSpeed = 0.0f;
};

class SAI {
 public:
  // The map spans the given corner and extent.
  SAI(int side, int xDimension, int yDimension, float /*x*/, float /*y*/, float /*width*/, float /*height*/)
      : m_side(side), m_xDimension(xDimension), m_yDimension(yDimension) {}
  virtual ~SAI() = default;
  SAI(const SAI&) = delete;
  SAI& operator=(const SAI&) = delete;

  // The tables every side shares; the AI main object builds them.
  static void buildStaticTables() {}

  int getSide() const { return m_side; }
  int getXDimension() const { return m_xDimension; }
  int getYDimension() const { return m_yDimension; }

  virtual void update(float /*budget*/) {}
  virtual void botAdded(Bot* /*bot*/) {}
  virtual void botRemoved(Bot* /*bot*/) {}
  // The bot manager's notices about a bot of this side, by bot index.
  virtual void onBotVehicleChanged(int32_t /*botIndex*/) {}
  virtual void onBotKilled(int32_t /*botIndex*/) {}
  virtual void onBotSpawned(int32_t /*botIndex*/) {}
  virtual void setXDimension(int n) { m_xDimension = n; }
  virtual void setYDimension(int n) { m_yDimension = n; }
  virtual bool restart() { return true; }

  // Strategies are owned by the AI console; each gets zero heat.
  virtual void addStrategy(Strategy* strategy) {
    m_strategies.push_back(strategy);
    m_heat.push_back(tes2::Vec2{0.0f, 0.0f});
  }
  const std::vector<Strategy*>& getStrategies() const { return m_strategies; }
  // (0, 0) outside the list.
  tes2::Vec2 getStrategyHeat(int index) const {
    return index >= 0 && size_t(index) < m_heat.size() ? m_heat[size_t(index)] : tes2::Vec2{0.0f, 0.0f};
  }
  void setStrategyHeat(int index, const tes2::Vec2& heat) {
    if (index >= 0 && size_t(index) < m_heat.size()) m_heat[size_t(index)] = heat;
  }
  // Null while no strategy is followed.
  Strategy* getCurrentStrategy() const { return m_currentStrategy; }
  void setCurrentStrategy(Strategy* strategy) { m_currentStrategy = strategy; }
  SAIMap& getMap() { return m_map; }
  // --- What the strategic areas ask of their side's AI. ---
  // The bots assigned to the area go back to be distributed; their number.
  virtual int32_t releaseAreaUnits(int32_t /*areaIndex*/, int32_t /*side*/) { return 0; }
  virtual bool isOwnSide(int32_t side) const { return side == m_side; }
  virtual bool isEnemySide(int32_t side) const { return side != m_side && (side == 1 || side == 2); }
  // --- end of the areas' questions ---
  // --- Debug views. ---
  // The chosen strategy's name, the AI time it was chosen at and two further
  // figures of it; false while none is chosen.
  virtual bool getChosenStrategy(std::string& /*name*/, float& /*chosenAt*/, float& /*first*/,
                                 float& /*second*/) const {
    return false;
  }
  // The side's own statistics lines.
  virtual void statisticsText(tes2::world::IDebugTextSink* /*sink*/) {}
  // --- end of debug views ---

 private:
  std::vector<Strategy*> m_strategies;
  std::vector<tes2::Vec2> m_heat;
  Strategy* m_currentStrategy = nullptr;
  SAIMap m_map;
  int m_side;
  int m_xDimension;
  int m_yDimension;
};

}  // namespace orka::ks::ai
