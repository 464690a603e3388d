#include "ai/bot/strategy/SAIMap.h"

#include <algorithm>
#include <functional>
#include <queue>

#include "ai/bot/core/AIClock.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/world/AIObjectParts.h"
#include "ai/bot/world/AIWorld.h"
#include "ai/bot/core/HandleTable.h"
#include "ai/bot/world/InformationGrid.h"
#include "ai/bot/world/InformationParts.h"
#include "ai/bot/strategy/SAI.h"

namespace orka::ks::ai {

namespace {

void resetValues(std::array<float, SAIMap::c_values>& values) {
  values.fill(0.0f);
  values[SAIMap::c_security] = 1.0f;
  values[SAIMap::c_unitConstant] = 1.0f;
}

MapObject mapObjectOf(const AIObjectInformation& information, AIObjectHandle handle) {
  MapObject o;
  o.handle = handle;
  o.basicTemperature = information.getBasicTemperature();
  const tes2::Vec3 p = information.getPosition();
  o.x = p.x;
  o.z = p.z;
  o.side = information.getSide();
  o.types = information.getTypes();
  o.certainty = information.getCertaintyNow();
  o.mobile = (information.getPartMask() & (1u << 2)) != 0;
  o.combatType = strengthTypeOf(information);
  if (information.isUnit())
    if (const auto* unit =
            dynamic_cast<const UnitInformationPart*>(information.getPart(AIObjectInformation::c_unitPart))) {
      o.unit = true;
      o.strengths = unit->getBattleStrengths();
      o.attackStrength = unit->getStrategicStrengths()[0];
      o.defenceStrength = unit->getStrategicStrengths()[1];
      // Only a unit someone is in counts in the side's strength.
      AIObjectAdapter* aiObject = information.getAIObject();
      o.controlled = aiObject && aiObject->getControlObjectFlag();
    }
  return o;
}

// The layer a smoothing stage pair (its first stage) works on.
SAIMap::Layer smoothedLayer(int32_t stage) {
  switch (stage) {
    case 9:
      return SAIMap::TopTemperature;
    case 11:
      return SAIMap::StaticTemperature;
    case 13:
      return SAIMap::Influence;
    case 17:
      return SAIMap::TopProduct;
    case 19:
      return SAIMap::OwnStrength;
    default:
      return SAIMap::EnemyStrength;
  }
}

// Knowledge of the side faded below a tenth leaves its grids.
class FadedInformation final : public IInformationPredicate {
 public:
  bool accept(AIObjectInformation& information) const override { return information.getCertaintyNow() < 0.1f; }
};

}  // namespace

void SAIMap::collectObjects(int side, bool ownUnitsOnly, std::vector<MapObject>& out) {
  IAIWorld* world = IAIWorld::instance();
  if (!world) return;
  InformationGrid::HandleList handles;
  const FadedInformation faded;
  for (int32_t sideIndex : {0, side})
    for (bool unit : {true, false})
      if (!ownUnitsOnly || (unit && sideIndex == side))
        if (InformationGrid* grid = world->getInformationGrid(sideIndex, unit))
          grid->collectAll(handles, nullptr, sideIndex == side && !ownUnitsOnly && side != 0 ? &faded : nullptr);
  for (AIObjectHandle handle : handles) {
    AIObjectInformation* information = resolveAIObject(handle);
    if (!information) continue;
    out.push_back(mapObjectOf(*information, handle));
    AIObjectAdapter* aiObject = information->getAIObject();
    int32_t cursor = 0;
    for (AIObjectAdapter* secondary = aiObject ? aiObject->firstSecondary(cursor) : nullptr; secondary;
         secondary = aiObject->nextSecondary(cursor))
      if (const AIObjectHandle ownHandle = secondary->getInformationHandle(side);
          AIObjectInformation* own = resolveAIObject(ownHandle))
        out.push_back(mapObjectOf(*own, ownHandle));
  }
}

const WeightTree& SAIMap::defaultModifierTable() {
  static const WeightTree table;
  return table;
}

SAIMap::SAIMap(int side, int sizeX, int sizeZ, float minX, float minZ, float maxX, float maxZ,
               const WeightTree* modifiers)
    : m_side(side),
      m_sizeX(std::max(1, sizeX)),
      m_sizeZ(std::max(1, sizeZ)),
      m_minX(minX),
      m_minZ(minZ),
      m_maxX(maxX),
      m_maxZ(maxZ),
      m_modifiers(modifiers ? modifiers : &defaultModifierTable()) {
  const size_t cells = size_t(m_sizeX) * size_t(m_sizeZ);
  for (auto& pair : m_layers)
    for (auto& layer : pair) layer.assign(cells, 0.0f);
  for (auto& layer : m_layers[TopProduct]) layer.assign(cells, 1.0f);
  for (auto& records : m_accumulators) records.resize(cells);
  for (auto& status : m_status) status.assign(cells, StatusMap::Neutral);
  m_scratch.assign(cells, 0.0f);
  for (auto& values : m_friendly) resetValues(values);
  for (auto& values : m_enemy) resetValues(values);
}

bool SAIMap::cellOf(float x, float z, int& cellX, int& cellZ) const {
  const float width = m_maxX - m_minX;
  const float depth = m_maxZ - m_minZ;
  if (width <= 0.0f || depth <= 0.0f) return false;
  cellX = int((x - m_minX) / width * float(m_sizeX));
  cellZ = int(float(m_sizeZ) * (z - m_minZ) / depth);
  return cellX >= 0 && cellX < m_sizeX && cellZ >= 0 && cellZ < m_sizeZ;
}

bool SAIMap::smoothRows(const std::vector<float>& source, std::vector<float>& destination, int width, int height,
                        size_t& row, const std::function<bool()>& late) {
  if (width * height <= 1 || source.size() < size_t(width) * size_t(height)) return true;
  destination.resize(source.size());
  // At least one row per call, so that a pass always moves on.
  for (const size_t first = row; row < size_t(height); ++row) {
    if (row != first && late && late()) return false;
    const int z = int(row);
    for (int x = 0; x < width; ++x) {
      float sum = 0.0f;
      int n = 0;
      for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, nz = z + dz;
          if (nx < 0 || nz < 0 || nx >= width || nz >= height) continue;
          sum += source[size_t(nx + nz * width)];
          ++n;
        }
      destination[size_t(x + z * width)] = sum / float(n);
    }
  }
  return true;
}

void SAIMap::smooth(const std::vector<float>& source, std::vector<float>& destination, int width, int height) {
  size_t row = 0;
  smoothRows(source, destination, width, height, row, nullptr);
}

void SAIMap::findHottestCells(const std::vector<float>& layer, int n, int32_t* out) {
  if (n <= 0) return;
  using Entry = std::pair<float, int32_t>;
  // Smallest value on top; the sentinels are beaten by any real cell.
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> heap;
  for (int i = 0; i < n; ++i) heap.emplace(-1e20f, -1);
  for (size_t cell = 0; cell < layer.size(); ++cell)
    if (layer[cell] > heap.top().first) {
      heap.pop();
      heap.emplace(layer[cell], int32_t(cell));
    }
  for (int i = n - 1; i >= 0; --i) {
    out[i] = heap.top().second;
    heap.pop();
  }
}

int32_t SAIMap::nextStatus(int32_t s, float u, int own, int enemy) {
  const bool present = own > 0 || enemy > 0;
  switch (s) {
    case StatusMap::Owned:
      if (present) return u < 0.0f && own == 0 ? StatusMap::Hostile : StatusMap::Owned;
      return u < 0.001f ? StatusMap::Neutral : StatusMap::Owned;
    case StatusMap::Hostile:
      if (!present) return u <= -0.001f ? StatusMap::Hostile : StatusMap::Neutral;
      if (u > 0.0f) return enemy > 0 ? StatusMap::Hostile : StatusMap::Owned;
      return StatusMap::Hostile;
    case StatusMap::Neutral:
      if (u > 0.0f) return enemy > 0 ? StatusMap::Neutral : StatusMap::Owned;
      if (u < 0.0f) return own > 0 ? StatusMap::Neutral : StatusMap::Hostile;
      return StatusMap::Neutral;
    default:
      return s;
  }
}

void SAIMap::hottestCells(std::array<int32_t, 10>& out) const {
  findHottestCells(getLayer(TopTemperature), 10, out.data());
}

void SAIMap::evaluate(const SAI& sai, const MapObject& o) {
  int cx = 0, cz = 0;
  if (!cellOf(o.x, o.z, cx, cz)) return;
  const size_t cell = size_t(cx + cz * m_sizeX);
  const size_t b = size_t(1 - m_front);
  WeightTreeAccumulator& record = m_accumulators[b][cell];
  const float topBefore = record.sum(TTNTop);
  bool own = sai.isOwnSide(o.side);
  bool enemy = !own && sai.isEnemySide(o.side);
  const bool sideObject = own || enemy;
  float w = o.unit && o.controlled ? 1.0f : 0.75f;
  if (!sideObject) {
    // A neutral object warms the cell for whoever holds it, and counts nowhere else.
    w = 0.75f;
    own = m_status[size_t(m_front)][cell] == StatusMap::Owned;
    enemy = !own;
  }
  std::array<float, 6> s{};
  float total = 0.0f;
  if (o.unit)
    for (size_t i = 0; i < 6; ++i) total += s[i] = std::max(o.strengths[i], 0.0f);
  auto& v = own ? m_friendly[b] : m_enemy[b];
  const float sign = own ? 1.0f : -1.0f;
  auto& influence = m_layers[Influence][b][cell];
  if (sideObject) {
    if (o.unit) ++(own ? m_ownPresence : m_enemyPresence)[cell];
    m_layers[own ? OwnStrength : EnemyStrength][b][cell] += total;
    v[c_security] *= o.certainty;
    if (o.unit) {
      v[14] += (o.attackStrength + o.defenceStrength) / 2.0f;
      v[15] += o.attackStrength;
      v[16] += o.defenceStrength;
    }
  }
  const WeightTree& table = *m_modifiers;
  const float c = o.certainty;
  auto weighted = [&](int node) { record.addWeighted(table, node, s.data(), w, c); };
  auto plain = [&](int node) { record.add(table, node, o.basicTemperature * w, c); };
  auto has = [&](int bit) { return (o.types >> bit & 1u) != 0; };
  // Side values and influence only for side objects.
  auto values = [&](auto&& change) {
    if (sideObject) change();
  };
  if (has(ITProduction)) weighted(TTNProduction);
  if (has(ITAmmunition)) plain(TTNSuppliesAmmunition);
  if (has(ITRepair)) plain(TTNSuppliesRepair);
  if (has(ITAir)) {
    weighted(own ? (o.mobile ? TTNFriendAirMobile : TTNFriendAirFixed)
                 : (o.mobile ? TTNHostileAirMobile : TTNHostileAirFixed));
    values([&] {
      v[4] += s[2];
      v[7] += total;
      v[6] += s[5];
      v[10] += s[2];
      influence += sign;
    });
  }
  if (has(ITGround)) {
    weighted(own ? (o.mobile ? TTNFriendGroundMobile : TTNFriendGroundFixed)
                 : (o.mobile ? TTNHostileGroundMobile : TTNHostileGroundFixed));
    values([&] {
      v[6] += s[5];
      v[10] += s[2];
      influence += 2.0f * sign;
      if (o.combatType == CSTHeavyArmour) v[11] += s[2];
      if (o.mobile && o.maxSpeed >= m_thresholdSpeed) v[12] += total;
    });
  }
  if (has(ITNaval)) {
    weighted(own ? (o.mobile ? TTNFriendNavalMobile : TTNFriendNavalFixed)
                 : (o.mobile ? TTNHostileNavalMobile : TTNHostileNavalFixed));
    values([&] {
      if (o.combatType == CSTNavalArmour) v[1] += s[3];
      v[3] += total;
      v[6] += s[5];
      influence += 4.0f * sign;
    });
  }
  if (has(ITControlpoint)) weighted(TTNControlPoint);
  if (has(ITRadar)) plain(TTNRadar);
  if (has(ITAirfield)) {
    plain(TTNAirfield);
    values([&] {
      if (o.mobile && has(ITNaval)) v[0] += 1.0f;
    });
  }
  if (has(ITTransportation))
    values([&] {
      if (o.mobile && has(ITNaval)) v[2] += 1.0f;
    });
  if (has(ITArtillery)) {
    weighted(own ? TTNFriendArtillery : TTNHostileArtillery);
    values([&] { v[9] += total; });
  }
  if (has(ITEditors)) plain(TTNEditors);
  if (has(ITSoldier)) values([&] { v[8] += total; });
  if (has(ITTargetTemperature)) plain(own ? TTNFriendly : TTNHostile);
  if (AIObjectInformation* information = resolveAIObject(o.handle))
    information->setTemperature(record.sum(TTNTop) - topBefore);
}

bool SAIMap::update(SAI* sai, float budget) {
  const double deadline = AIClock::realTimeOrZero() + double(budget);
  const std::function<bool()> late = [&] { return AIClock::realTimeOrZero() > deadline; };
  const size_t b = size_t(1 - m_front);
  const size_t cells = size_t(m_sizeX) * size_t(m_sizeZ);
  for (;;) {
    switch (m_stage) {
      case 0:
        m_progress = 0;
        break;
      case 1:
        for (auto& record : m_accumulators[b]) record.reset();
        std::fill(m_layers[Influence][b].begin(), m_layers[Influence][b].end(), 0.0f);
        resetValues(m_friendly[b]);
        resetValues(m_enemy[b]);
        break;
      case 2:
        std::fill(m_layers[OwnStrength][b].begin(), m_layers[OwnStrength][b].end(), 0.0f);
        std::fill(m_layers[EnemyStrength][b].begin(), m_layers[EnemyStrength][b].end(), 0.0f);
        break;
      case 3:
        collectObjects(m_side, false, m_objects);
        break;
      case 5:
        m_ownPresence.assign(cells, 0);
        break;
      case 6:
        m_enemyPresence.assign(cells, 0);
        break;
      case 7:
        // One object per step; a late deadline keeps the place for the next turn.
        while (m_progress < m_objects.size()) {
          if (late()) return false;
          const MapObject& o = m_objects[m_progress++];
          if (o.certainty > 0.0f && !(o.types >> ITNoTemperature & 1u) && sai) evaluate(*sai, o);
        }
        m_progress = 0;
        m_objects.clear();
        break;
      case 8:
        for (size_t c = 0; c < cells; ++c) {
          m_layers[TopTemperature][b][c] = m_accumulators[b][c].sum(TTNTop);
          m_layers[StaticTemperature][b][c] = m_accumulators[b][c].sum(TTNStatic);
        }
        break;
      case 9:
      case 11:
      case 13:
      case 17:
      case 19:
      case 21:
      case 10:
      case 12:
      case 14:
      case 18:
      case 20:
      case 22: {
        // Odd stages smooth a layer into the scratch layer, even ones back.
        const bool there = m_stage % 2 != 0;
        auto& layer = m_layers[smoothedLayer(there ? m_stage : m_stage - 1)][b];
        if (!smoothRows(there ? layer : m_scratch, there ? m_scratch : layer, m_sizeX, m_sizeZ, m_progress, late))
          return false;
        m_progress = 0;
        break;
      }
      case 15:
        for (size_t c = 0; c < cells; ++c)
          m_status[b][c] = nextStatus(m_status[size_t(m_front)][c], m_layers[Influence][b][c], m_ownPresence[c],
                                      m_enemyPresence[c]);
        break;
      case 16:
        for (size_t c = 0; c < cells; ++c) m_layers[TopProduct][b][c] = m_accumulators[b][c].product(TTNTop);
        break;
      case 23:
        if (sai) sai->computeSideValues(m_friendly[b].data(), m_enemy[b].data());
        break;
      case 24:
        m_ownPresence.clear();
        m_enemyPresence.clear();
        m_stage = 0;
        m_front = int(b);
        return true;
      default:
        break;
    }
    ++m_stage;
    if (late()) return false;
  }
}

}  // namespace orka::ks::ai
