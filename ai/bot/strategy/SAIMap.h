#pragma once
// A side's strategic map: a grid over the level holding what the side knows
// as layers (influence, temperatures, strengths, holder status) and as two
// vectors of side values. It is rebuilt in slices into a back buffer; only a
// finished rebuild becomes the front that everything else reads.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "ai/bot/core/AIEnumerations.h"
#include "ai/bot/core/HandleTable.h"
#include "ai/bot/strategy/WeightTree.h"

namespace orka::ks::ai {

class SAI;

// One object as the map evaluates it.
struct MapObject {
  // The information the object's share of its cell's heat is written to (0: none).
  AIObjectHandle handle = c_noAIObjectHandle;
  float basicTemperature = 0.0f;
  float x = 0.0f;
  float z = 0.0f;
  int32_t side = 0;
  uint32_t types = 0;
  float certainty = 1.0f;
  bool unit = false;
  bool controlled = false;
  bool mobile = false;
  float maxSpeed = 0.0f;
  int32_t combatType = 0;
  std::array<float, 6> strengths{};
  float attackStrength = 0.0f;
  float defenceStrength = 0.0f;
};

class SAIMap {
 public:
  static constexpr int c_values = 48;
  static constexpr int c_security = 13;
  static constexpr int c_unitConstant = 47;
  enum Layer { Influence, TopTemperature, StaticTemperature, OwnStrength, EnemyStrength, TopProduct, LayerCount };

  // Without modifiers the map weighs with the shared table of all 1.0.
  SAIMap(int side, int sizeX, int sizeZ, float minX, float minZ, float maxX, float maxZ,
         const WeightTree* modifiers = nullptr);
  // Every factor 1.0; made once when the program starts.
  static const WeightTree& defaultModifierTable();
  // The side's current strategy's table, read from the next rebuild on; null
  // goes back to the shared default.
  void setModifierTable(const WeightTree* table) { m_modifiers = table ? table : &defaultModifierTable(); }
  const WeightTree& getModifierTable() const { return *m_modifiers; }

  // Continues the rebuild; true when it finished and the back became the front.
  bool update(SAI* sai, float budget);
  int32_t getRebuildStage() const { return m_stage; }
  size_t getRebuildProgress() const { return m_progress; }
  // Objects the next rebuild evaluates besides those it collects from the
  // world's information grids.
  void setObjects(std::vector<MapObject> objects) { m_objects = std::move(objects); }

  // False outside the map.
  bool cellOf(float x, float z, int& cellX, int& cellZ) const;
  float getThresholdSpeed() const { return m_thresholdSpeed; }
  void setThresholdSpeed(float speed) { m_thresholdSpeed = speed; }
  float getMinX() const { return m_minX; }
  float getMinZ() const { return m_minZ; }
  float getMaxX() const { return m_maxX; }
  float getMaxZ() const { return m_maxZ; }
  int getSizeX() const { return m_sizeX; }
  int getSizeZ() const { return m_sizeZ; }

  const float* getFriendlyValues() const { return m_friendly[size_t(m_front)].data(); }
  const float* getEnemyValues() const { return m_enemy[size_t(m_front)].data(); }
  const std::vector<float>& getLayer(Layer layer) const { return m_layers[size_t(layer)][size_t(m_front)]; }
  const std::vector<int32_t>& getStatus() const { return m_status[size_t(m_front)]; }
  // The cells' temperature records of the front buffer.
  const std::vector<WeightTreeAccumulator>& getAccumulators() const { return m_accumulators[size_t(m_front)]; }
  void setFrontStatus(int cell, StatusMap::Status s) { m_status[size_t(m_front)][size_t(cell)] = s; }
  // The ten hottest cells of the front top temperature.
  void hottestCells(std::array<int32_t, 10>& out) const;

  // Mean of each cell's neighbourhood (3 x 3 inside, 2 x 3 on edges, 2 x 2 in
  // corners); a layer of one cell is left alone.
  static void smooth(const std::vector<float>& source, std::vector<float>& destination, int width, int height);
  // The same from row on, stopping before a later row once late says so (row
  // then holds it); true when the pass is done.
  static bool smoothRows(const std::vector<float>& source, std::vector<float>& destination, int width, int height,
                         size_t& row, const std::function<bool()>& late);
  // Numbers of the n largest cells, largest first; unfilled positions -1.
  static void findHottestCells(const std::vector<float>& layer, int n, int32_t* out);
  // The holder status of a cell after a rebuild.
  static int32_t nextStatus(int32_t status, float influence, int own, int enemy);
  // What the side knows from the world's grids: side 0's and its own (only
  // its own units when asked), each with its secondaries as the side sees them.
  static void collectObjects(int side, bool ownUnitsOnly, std::vector<MapObject>& out);
  // Adds one object to the back buffer: its heat to the cell's temperature
  // record, and for side objects strengths, influence and side values. The
  // object's information learns its share of the cell's top temperature.
  void evaluate(const SAI& sai, const MapObject& object);

 private:
  int m_side;
  int m_sizeX;
  int m_sizeZ;
  float m_minX, m_minZ, m_maxX, m_maxZ;
  float m_thresholdSpeed = 0.0f;
  int m_front = 0;
  std::array<std::array<float, c_values>, 2> m_friendly{};
  std::array<std::array<float, c_values>, 2> m_enemy{};
  std::array<std::array<std::vector<float>, 2>, LayerCount> m_layers;
  std::array<std::vector<int32_t>, 2> m_status;
  std::array<std::vector<WeightTreeAccumulator>, 2> m_accumulators;
  const WeightTree* m_modifiers;
  std::vector<float> m_scratch;
  std::vector<int32_t> m_ownPresence;
  std::vector<int32_t> m_enemyPresence;
  std::vector<MapObject> m_objects;
  int32_t m_stage = 0;
  size_t m_progress = 0;
};

}  // namespace orka::ks::ai
