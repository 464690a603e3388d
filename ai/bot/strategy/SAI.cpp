#include "ai/bot/strategy/SAI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ai/bot/core/AIBreadcrumbs.h"
#include "ai/bot/core/AIClock.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/core/IAISettings.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/world/AIWorld.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/strategy/SAIMapDisplay.h"
#include "ai/bot/strategy/StrategicAreaManager.h"
#include "ai/bot/strategy/Strategy.h"
#include "ai/bot/strategy/StrategyManager.h"
#include "engine/core/Random.h"
#include "engine/world/IAIMain.h"
#include "engine/world/IDebugTextSink.h"

namespace orka::ks::ai {

namespace {

int maxBots() {
  IAISettings* settings = IAISettings::instance();
  return settings ? std::max(0, settings->getMaxNBots()) : 0;
}

// What a stage writes into the AI's breadcrumb ring before and after its work.
struct StageCrumbs {
  const char* begin;
  const char* end;
};

const StageCrumbs* stageCrumbs(int32_t stage) {
  static constexpr std::pair<int32_t, StageCrumbs> c_crumbs[] = {
      {1, {"SAIMap::update Begin", "SAIMap::update End"}},
      {5, {"SAI::updateStrategicObjects Begin", "SAI::updateStrategicObjects End"}},
      {6, {"SAI::chooseStrategy Begin", "SAI::chooseStrategy End"}},
      {7, {"SAI::modifyStrategicObjectsTemperatures Begin", "SAI::modifyStrategicObjectsTemperatures End"}},
      {8, {"SAI::updateBotPos Begin", "SAI::updateBotPos End"}},
      {9, {"SAI::updateDistr Begin", "SAI::updateDistr End"}},
      {10, {"SAI::distributeResources Begin", "SAI::distributeResources End"}},
      {11, {"SAI::distributeDefence Begin", "SAI::distributeDefence End"}},
      {12, {"SAI::distributeAttack Begin", "SAI::distributeAttack End"}},
      {13, {"SAI::distributeArtillery Begin", "SAI::distributeArtillery End"}},
      {14, {"SAI::distributeWNA Begin", "SAI::distributeWNA End"}},
  };
  for (const auto& [s, crumbs] : c_crumbs)
    if (s == stage) return &crumbs;
  return nullptr;
}

std::vector<StrategicArea*> allAreas() {
  std::vector<StrategicArea*> areas;
  for (const auto& area : getStrategicAreaManager().getAreas())
    if (area && area->getKind() == 0) areas.push_back(area.get());
  return areas;
}

}  // namespace

SAI::SAI(int side, int xDimension, int yDimension, float x, float y, float width, float height)
    : m_map(std::make_unique<SAIMap>(side, 1, 1, x, y, width, height)),
      m_side(side),
      m_ownSideMask(side >= 0 && side < 32 ? 1u << side : 0u),
      m_enemySideMask(side == 1 ? 1u << 2 : 1u << 1),
      m_xDimension(xDimension),
      m_yDimension(yDimension) {
  m_botRecords.resize(size_t(maxBots()));
}

SAI::~SAI() = default;

float SAI::gameTime() { return AIClock::nowOrZero(); }

SAI* SAI::ofSide(int32_t side) {
  tes2::world::IAIMain* aiMain = tes2::world::g_aiMain.get();
  return aiMain ? aiMain->getSAI(side) : nullptr;
}

uint32_t SAI::drawPoint() {
  const uint32_t r = uint32_t(tes2::sharedRandom().next());
  return ((r | 128u) >> 7) + 1u;
}

// --- Strategies. ---

void SAI::addStrategy(Strategy* strategy) {
  m_strategies.push_back(StrategyRecord{0.0f, 0.0f, 0.0f, 1, strategy});
  if (m_current < 0) {
    m_current = 0;
    if (strategy) m_map->setModifierTable(&strategy->getModifierTable());
  }
}

std::vector<Strategy*> SAI::getStrategies() const {
  std::vector<Strategy*> out;
  for (const auto& r : m_strategies) out.push_back(r.strategy);
  return out;
}

tes2::Vec2 SAI::getStrategyHeat(int index) const {
  if (index < 0 || size_t(index) >= m_strategies.size()) return {0.0f, 0.0f};
  return {m_strategies[size_t(index)].heatAtChoice, m_strategies[size_t(index)].heat};
}

void SAI::setStrategyHeat(int index, const tes2::Vec2& heat) {
  if (index < 0 || size_t(index) >= m_strategies.size()) return;
  m_strategies[size_t(index)].heatAtChoice = heat.x;
  m_strategies[size_t(index)].heat = heat.y;
}

Strategy* SAI::getCurrentStrategy() const {
  return m_current >= 0 && size_t(m_current) < m_strategies.size() ? m_strategies[size_t(m_current)].strategy
                                                                    : nullptr;
}

void SAI::setCurrentStrategy(Strategy* strategy) {
  for (size_t i = 0; i < m_strategies.size(); ++i)
    if (m_strategies[i].strategy == strategy) makeCurrent(int32_t(i));
}

std::string SAI::listStrategies() const {
  std::string out;
  for (size_t j = 0; j < m_strategies.size(); ++j)
    if (m_strategies[j].strategy) out += std::to_string(j) + " " + m_strategies[j].strategy->getName() + "\n";
  return out;
}

float SAI::evaluateStrategyHeat(const StrategyRecord& record, const float* friendly, const float* enemy) {
  return record.strategy ? record.strategy->evaluate(friendly, enemy, getCurrentStrategy(), m_side) : 0.0f;
}

int32_t SAI::drawStrategy(uint32_t u) const {
  if (m_strategies.empty()) return -1;
  float total = 0.0f;
  for (const auto& r : m_strategies) total += std::max(r.heatAtChoice, 0.0f);
  float point = float(u) * total * c_drawScale;
  for (size_t i = 0; i < m_strategies.size(); ++i) {
    point -= std::max(m_strategies[i].heatAtChoice, 0.0f);
    if (point <= 0.0f) return int32_t(i);
  }
  return int32_t(m_strategies.size() - 1);
}

void SAI::makeCurrent(int32_t index) {
  if (index == m_current || index < 0 || size_t(index) >= m_strategies.size()) return;
  m_current = index;
  if (const Strategy* strategy = m_strategies[size_t(index)].strategy)
    m_map->setModifierTable(&strategy->getModifierTable());
  for (StrategicArea* area : allAreas()) {
    area->releaseAreaUnits(m_side);
    for (auto* set : {&area->availableAttackers[size_t(m_side)], &area->availableDefenders[size_t(m_side)]}) {
      for (int32_t bot : *set) {
        m_sortedBots.erase(bot);
        m_botsToDistribute.insert(bot);
      }
      set->clear();
    }
  }
  m_strategies[size_t(index)].startTime = gameTime();
  m_strategies[size_t(index)].extensions = 1;
}

void SAI::chooseStrategy() {
  if (m_strategies.empty()) return;
  if (Strategy* forced = getStrategyManager().getForcedStrategy(m_side)) {
    for (size_t i = 0; i < m_strategies.size(); ++i)
      if (m_strategies[i].strategy == forced) makeCurrent(int32_t(i));
    return;
  }
  bool changed = false;
  for (auto& r : m_strategies) {
    r.heat = std::max(0.0f, evaluateStrategyHeat(r, m_map->getFriendlyValues(), m_map->getEnemyValues()));
    const float ratio = r.heat == 0.0f ? (r.heatAtChoice != 0.0f ? 0.0f : 1.0f) : r.heatAtChoice / r.heat;
    if (ratio <= 0.83f || ratio >= 1.2f) changed = true;
  }
  if (!changed && m_current >= 0) {
    StrategyRecord& current = m_strategies[size_t(m_current)];
    const float limitFactor = float((0.5 - std::pow(0.5, current.extensions)) * 2.0 + 1.0);
    const float limit = limitFactor * (current.strategy ? current.strategy->timeLimit : 1e9f);
    if (gameTime() - current.startTime < limit) return;
    ++current.extensions;
  }
  for (auto& r : m_strategies) r.heatAtChoice = r.heat;
  makeCurrent(drawStrategy(drawPoint()));
}

bool SAI::getChosenStrategy(std::string& name, float& chosenAt, float& first, float& second) const {
  const Strategy* s = getCurrentStrategy();
  if (!s) return false;
  const StrategyRecord& r = m_strategies[size_t(m_current)];
  name = s->getName();
  chosenAt = r.startTime;
  first = r.heatAtChoice;
  second = r.heat;
  return true;
}

void SAI::refreshHotCells(bool debug) {
  if (debug && !m_viewsMade) {
    m_viewsMade = true;
    struct Place {
      int kind;
      float x, y, size;
    };
    static constexpr Place c_places[] = {{SAIMapDisplay::TopTemperature, -1.0f, -1.0f, 0.0f},
                                         {SAIMapDisplay::TopTemperature, 0.1f, 0.8f, 0.2f},
                                         {SAIMapDisplay::HolderStatus, 0.31f, 0.8f, 0.2f},
                                         {SAIMapDisplay::Influence, 0.52f, 0.8f, 0.2f},
                                         {SAIMapDisplay::TopProduct, 0.8f, 0.5f, 0.2f}};
    for (const Place& p : c_places)
      if (auto view = SAIMapDisplay::create(*m_map, p.kind, p.x, p.y, p.size, p.size))
        m_debugViews.push_back(std::move(view));
  }
  if (m_mapReady) {
    if (debug)
      for (auto& view : m_debugViews) view->redraw();
    m_mapReady = false;
    m_map->hottestCells(m_hotCells);
  }
  if (debug)
    for (auto& view : m_debugViews) view->draw();
}

void SAI::statisticsText(tes2::world::IDebugTextSink* sink) {
  if (!sink) return;
  char line[160];
  std::snprintf(line, sizeof line, "stage %d own %.1f %.1f %.1f enemy %.1f %.1f %.1f", m_stage,
                double(m_ownStrengths[0]), double(m_ownStrengths[1]), double(m_ownStrengths[2]),
                double(m_enemyStrengths[0]), double(m_enemyStrengths[1]), double(m_enemyStrengths[2]));
  sink->print(0.0f, 0.0f, line);
}

// --- The cycle. ---

bool SAI::restartMap() {
  for (auto& r : m_strategies) r.heatAtChoice = r.heat = 0.0f;
  m_enemyStrengths.fill(0.0f);
  m_enemyCounts.fill(0.0f);
  m_ownStrengths.fill(0.0f);
  m_ownCounts.fill(0.0f);
  m_mapReady = false;
  m_lastStrategicUpdate = -1000.0f;
  m_stage = c_firstStage;
  m_attackStrength = m_defenceStrength = 0;
  m_distributionChanged = true;
  m_defenceOrders.clear();
  m_attackOrders.clear();
  m_unitsReleased = false;
  return true;
}

template <class F>
void SAI::forEachGroup(F&& f) {
  StrategicAreaManager& manager = getStrategicAreaManager();
  if (manager.getCategoryCount() == 0) {
    f(allAreas());
    return;
  }
  for (size_t c = 0; c < manager.getCategoryCount(); ++c) {
    std::vector<StrategicArea*> areas;
    for (StrategicArea* a : manager.getAreasOfCategory(c))
      if (a) areas.push_back(a);
    f(areas);
  }
}

bool SAI::scanAreas(double t0, float budget) {
  const auto& areas = getStrategicAreaManager().getAreas();
  if (m_restartAreaScan) {
    m_restartAreaScan = false;
    m_areasChanged = false;
    m_areaCursor = 0;
  }
  // At least one area per call, so that a short budget still moves the scan on.
  while (m_areaCursor < areas.size()) {
    if (StrategicArea* area = areas[m_areaCursor++].get()) {
      bool changed = false;
      area->evaluate(m_side, nullptr, this, changed);
      m_areasChanged = m_areasChanged || changed;
    }
    if (m_areaCursor < areas.size() && AIClock::realTimeOrZero() - t0 > 0.95 * double(budget)) return false;
  }
  if (m_areasChanged)
    for (StrategicArea* area : allAreas()) releaseAreaUnits(area->getIndex(), m_side);
  m_restartAreaScan = true;
  return true;
}

void SAI::update(float budget) {
  const double t0 = AIClock::realTimeOrZero();
  AIBreadcrumbs::write("SAIUpdate_4");
  const float frame = AIClock::instance() ? AIClock::instance()->frameTime() : 0.0f;
  for (auto& r : m_botRecords)
    if (r && r->bot) r->timeInState += frame;
  AIBreadcrumbs::write("SAIUpdate_5");
  AIBreadcrumbs::write("SAIUpdate_5_1");
  AIBreadcrumbs::write("SAIUpdate_5_2");
  struct ExitCrumb {
    ~ExitCrumb() { AIBreadcrumbs::write("SAIUpdate_6"); }
  } exitCrumb;
  const bool strategies = !m_strategies.empty();
  for (;;) {
    const StageCrumbs* crumbs = stageCrumbs(m_stage);
    if (crumbs) AIBreadcrumbs::write(crumbs->begin);
    bool cycleDone = false;
    switch (m_stage) {
      case 18:
        m_stage = 0;
        break;
      case 0:
        m_stage = 2;
        break;
      case 2:
        strengthStage();
        m_stage = 1;
        break;
      case 1:
        m_mapReady = m_map->update(this, 0.95f * budget);
        if (!m_mapReady) return;
        m_map->hottestCells(m_hotCells);
        m_stage = 3;
        break;
      case 3:
        if (!(gameTime() - m_lastStrategicUpdate > (IAISettings::instance()
                                                        ? IAISettings::instance()->getSAIUpdateFrequency()
                                                        : 0.0f)))
          return;
        m_lastStrategicUpdate = gameTime();
        bookkeeping();
        m_stage = 5;
        break;
      case 5:
        if (!scanAreas(t0, budget)) return;
        m_stage = 6;
        break;
      case 6:
        if (strategies) chooseStrategy();
        m_stage = 7;
        break;
      case 7:
        if (Strategy* s = getCurrentStrategy())
          for (StrategicArea* area : allAreas()) area->modifyTemperature(*s, m_side);
        m_stage = 8;
        break;
      case 8:
        updateBotPos();
        m_stage = 9;
        break;
      case 9:
        if (strategies) updateDistr();
        m_stage = 10;
        break;
      case 10:
        if (strategies) distributeResources();
        m_stage = m_map->getFriendlyValues()[23] != 0.0f ? 11 : 14;
        break;
      case 11:
        if (strategies) forEachGroup([this](const std::vector<StrategicArea*>& a) { distributeDefence(a); });
        m_stage = 12;
        break;
      case 12:
        if (strategies) forEachGroup([this](const std::vector<StrategicArea*>& a) { distributeAttack(a); });
        m_stage = 13;
        break;
      case 13:
        m_stage = 18;
        cycleDone = true;
        break;
      case 14:
        if (strategies) forEachGroup([this](const std::vector<StrategicArea*>& a) { distributeWithoutAreas(a); });
        m_stage = 18;
        cycleDone = true;
        break;
      default:
        return;
    }
    if (crumbs) AIBreadcrumbs::write(crumbs->end);
    if (cycleDone || AIClock::realTimeOrZero() - t0 > 0.95 * double(budget)) return;
  }
}

// The side's units as the side knows them: strengths weighed by certainty,
// halved at the end so that old knowledge fades.
void SAI::strengthStage() {
  std::vector<MapObject> units;
  SAIMap::collectObjects(m_side, true, units);
  for (const MapObject& o : units) {
    if (!o.unit || !o.controlled) continue;
    const bool own = o.side == m_side;
    auto& strengths = own ? m_ownStrengths : m_enemyStrengths;
    auto& counts = own ? m_ownCounts : m_enemyCounts;
    for (size_t i = 0; i < strengths.size(); ++i) strengths[i] += o.strengths[i] * o.certainty;
    if (o.combatType >= 0 && o.combatType < c_combatTypes) counts[size_t(o.combatType)] += o.certainty;
  }
  for (auto* a : {&m_ownStrengths, &m_ownCounts, &m_enemyStrengths, &m_enemyCounts})
    for (float& v : *a) v *= 0.5f;
}

// --- Bots. ---

SAIBotRecord* SAI::record(int32_t botIndex) const {
  return botIndex >= 0 && size_t(botIndex) < m_botRecords.size() ? m_botRecords[size_t(botIndex)].get() : nullptr;
}

const SAIBotRecord* SAI::getBotRecord(int32_t botIndex) const { return record(botIndex); }

int32_t SAI::getBotCurrentArea(int32_t botIndex) const {
  const SAIBotRecord* r = record(botIndex);
  return r ? r->currentArea : -22;
}

int32_t SAI::getBotOrderArea(int32_t botIndex) const {
  const SAIBotRecord* r = record(botIndex);
  return r ? r->orderArea : -44;
}

int32_t SAI::getBotLastArea(int32_t botIndex) const {
  const SAIBotRecord* r = record(botIndex);
  return r ? r->lastArea : -1;
}

int32_t SAI::getOrderCount(int32_t key) const {
  auto it = m_orderCounts.find(key);
  return it == m_orderCounts.end() ? 0 : it->second;
}

void SAI::addBot(Bot* bot) {
  if (bot) m_addedBots.push_back(bot);
}

void SAI::bookkeeping() {
  AIBreadcrumbs::write("SAIUpdate_1");
  for (Bot* bot : m_addedBots) {
    const int32_t index = bot->getIndex();
    if (index < 0) continue;
    if (size_t(index) >= m_botRecords.size()) m_botRecords.resize(size_t(index) + 1);
    m_botRecords[size_t(index)] = std::make_unique<SAIBotRecord>();
    m_botRecords[size_t(index)]->bot = bot;
    if (bot->isDisabled()) {
      m_waitingBots.emplace_back(index, -1);
      bot->setWaitingForSpawn(true);
    } else {
      onBotSpawned(index);
    }
  }
  m_addedBots.clear();
  AIBreadcrumbs::write("SAIUpdate_1_teleporting");
  for (auto& [key, count] : m_orderCounts) count = 0;
  teleportQueued();
  AIBreadcrumbs::write("SAIUpdate_1_dead");
  AIBreadcrumbs::write("SAIUpdate_1_Streangths");
  countOwnStrengths();
  AIBreadcrumbs::write("SAIUpdate_2");
  m_waitingBots.remove_if([this](const auto& entry) { return record(entry.first) == nullptr; });
  IAISettings* settings = IAISettings::instance();
  if (settings && settings->isRespawnAllowed()) {
    // chooseSpawn may not touch the list; copy the entries it walks.
    const std::vector<std::pair<int32_t, int32_t>> waiting(m_waitingBots.begin(), m_waitingBots.end());
    for (const auto& [botIndex, orderArea] : waiting) chooseSpawn(botIndex, orderArea);
  }
  AIBreadcrumbs::write("SAIUpdate_3");
}

void SAI::enterArea(int32_t botIndex, StrategicArea& area) {
  SAIBotRecord* r = record(botIndex);
  if (!r) return;
  r->orderArea = -1;
  r->currentArea = area.getIndex();
  area.presentUnits[size_t(m_side)].insert(botIndex);
  m_botsToDistribute.insert(botIndex);
}

void SAI::releaseOrder(int32_t botIndex, bool resort) {
  SAIBotRecord* r = record(botIndex);
  if (!r) return;
  StrategicAreaManager& manager = getStrategicAreaManager();
  if (StrategicArea* area = manager.getArea(r->orderArea)) {
    area->assignedUnits[size_t(m_side)].erase(botIndex);
    if (resort) {
      m_sortedBots.erase(botIndex);
    } else if (StrategicArea* current = manager.getArea(r->currentArea)) {
      (area->isAttacking(m_side) ? current->availableAttackers : current->availableDefenders)[size_t(m_side)].insert(
          botIndex);
    }
  }
  r->orderArea = -1;
  r->orderTime = 0.0f;
}

void SAI::withdraw(int32_t botIndex, bool resort) {
  SAIBotRecord* r = record(botIndex);
  if (!r) return;
  r->orderArea = -1;
  if (resort) {
    if (StrategicArea* current = getStrategicAreaManager().getArea(r->currentArea)) {
      if (current->availableAttackers[size_t(m_side)].erase(botIndex) == 0)
        current->availableDefenders[size_t(m_side)].erase(botIndex);
    }
    m_sortedBots.erase(botIndex);
  }
  m_botsToDistribute.insert(botIndex);
}

void SAI::leaveAreas(int32_t botIndex) {
  SAIBotRecord* r = record(botIndex);
  if (!r) return;
  StrategicArea* current = getStrategicAreaManager().getArea(r->currentArea);
  if (r->orderArea != -1) {
    releaseOrder(botIndex, true);
    if (current) current->presentUnits[size_t(m_side)].erase(botIndex);
  } else if (current) {
    if (m_sortedBots.count(botIndex)) withdraw(botIndex, true);
    current->presentUnits[size_t(m_side)].erase(botIndex);
  }
  m_botsToDistribute.erase(botIndex);
}

void SAI::removeBot(Bot* bot) {
  if (!bot) return;
  const int32_t index = bot->getIndex();
  SAIBotRecord* r = record(index);
  auto waiting = std::find_if(m_waitingBots.begin(), m_waitingBots.end(),
                              [index](const auto& entry) { return entry.first == index; });
  if (waiting != m_waitingBots.end())
    m_waitingBots.erase(waiting);
  else if (r)
    leaveAreas(index);
  if (r) m_botRecords[size_t(index)].reset();
  m_addedBots.erase(std::remove(m_addedBots.begin(), m_addedBots.end(), bot), m_addedBots.end());
}

void SAI::onBotKilled(int32_t botIndex) {
  SAIBotRecord* r = record(botIndex);
  if (!r) return;
  const int32_t orderArea = r->orderArea;
  leaveAreas(botIndex);
  m_waitingBots.emplace_back(botIndex, orderArea);
  r->reset();
}

bool SAI::unitOf(const Bot& bot, tes2::Vec3& position, int32_t& vehicleType) const {
  AIObjectInformation* information = resolveAIObject(bot.getEquipment());
  if (!information) return false;
  AIObjectAdapter* aiObject = information->getAIObject();
  AITemplate* aiTemplate = aiObject ? aiObject->getAITemplate() : nullptr;
  auto* unit = aiTemplate ? dynamic_cast<AIUnitPlugIn*>(aiTemplate->getPlugIn(AIObjectInformation::c_unitPart)) : nullptr;
  if (!unit) return false;
  position = information->getPosition();
  vehicleType = unit->equipmentType;
  return true;
}

bool SAI::placeBot(int32_t botIndex) {
  SAIBotRecord* r = record(botIndex);
  if (!r || !r->bot) return false;
  StrategicAreaManager& manager = getStrategicAreaManager();
  StrategicArea* area = nullptr;
  tes2::Vec3 position;
  int32_t vehicleType = -1;
  if (unitOf(*r->bot, position, vehicleType)) {
    area = manager.findBestAreaForUnit(position, vehicleType, -1, m_side);
  } else if (!resolveAIObject(r->bot->getEquipment())) {
    // A bot whose object the AI does not see yet stands where it was last seen.
    area = manager.findStrongestInfluence(r->bot->getStoredPosition(), m_side);
  }
  if (!area) return false;
  enterArea(botIndex, *area);
  return true;
}

void SAI::onBotSpawned(int32_t botIndex) {
  SAIBotRecord* r = record(botIndex);
  if (!r || !r->bot || r->bot->isDisabled()) return;
  placeBot(botIndex);
  auto waiting = std::find_if(m_waitingBots.begin(), m_waitingBots.end(),
                              [botIndex](const auto& entry) { return entry.first == botIndex; });
  if (waiting != m_waitingBots.end()) m_waitingBots.erase(waiting);
}

void SAI::onBotVehicleChanged(int32_t botIndex) {
  SAIBotRecord* r = record(botIndex);
  if (!r || !r->bot || m_botsToDistribute.count(botIndex)) return;
  if (r->orderArea != -1) {
    releaseOrder(botIndex, true);
    withdraw(botIndex, false);
  } else if (r->currentArea != -1) {
    withdraw(botIndex, true);
  }
  // In its new vehicle the bot may belong to another area.
  tes2::Vec3 position;
  int32_t vehicleType = -1;
  StrategicAreaManager& manager = getStrategicAreaManager();
  StrategicArea* current = manager.getArea(r->currentArea);
  if (!current || !unitOf(*r->bot, position, vehicleType)) return;
  if (StrategicArea* best = manager.findBestAreaForUnit(position, vehicleType, -1, m_side); best && best != current)
    moveToArea(botIndex, *current, *best);
}

void SAI::moveToArea(int32_t botIndex, StrategicArea& from, StrategicArea& to) {
  SAIBotRecord* r = record(botIndex);
  if (!r || !StrategicObject::validSide(m_side)) return;
  const size_t s = size_t(m_side);
  to.presentUnits[s].insert(botIndex);
  if (from.availableAttackers[s].erase(botIndex))
    to.availableAttackers[s].insert(botIndex);
  else if (from.availableDefenders[s].erase(botIndex))
    to.availableDefenders[s].insert(botIndex);
  from.presentUnits[s].erase(botIndex);
  r->currentArea = to.getIndex();
}

int32_t SAI::releaseAreaUnits(int32_t areaIndex, int32_t side) {
  StrategicArea* area = getStrategicAreaManager().getArea(areaIndex);
  if (!area || !StrategicObject::validSide(side)) return 0;
  const BotSet assigned = area->assignedUnits[size_t(side)];
  int32_t count = 0;
  for (int32_t bot : assigned) {
    area->assignedUnits[size_t(side)].erase(bot);
    if (record(bot)) {
      releaseOrder(bot, true);
      withdraw(bot, false);
    }
    ++count;
  }
  return count;
}

bool SAI::releaseAreaUnit(int32_t areaIndex, int32_t botIndex, int32_t /*side*/) {
  StrategicArea* area = getStrategicAreaManager().getArea(areaIndex);
  if (area) area->assignedUnits[size_t(m_side)].erase(botIndex);
  releaseOrder(botIndex, true);
  withdraw(botIndex, false);
  return true;
}

int32_t SAI::orderBotToArea(int32_t areaIndex, int32_t botIndex, bool attack) {
  SAIBotRecord* r = record(botIndex);
  StrategicAreaManager& manager = getStrategicAreaManager();
  StrategicArea* area = manager.getArea(areaIndex);
  if (!r || !area) return -1;
  const int32_t previous = r->currentArea;
  r->orderArea = r->lastArea = areaIndex;
  r->orderTime = gameTime();
  if (StrategicArea* current = manager.getArea(r->currentArea))
    (attack ? current->availableAttackers : current->availableDefenders)[size_t(m_side)].erase(botIndex);
  area->assignedUnits[size_t(m_side)].insert(botIndex);
  return previous;
}

void SAI::updateBotPos() {
  if (!StrategicObject::validSide(m_side)) return;
  IAISettings* settings = IAISettings::instance();
  for (StrategicArea* area : allAreas()) {
    const BotSet present = area->presentUnits[size_t(m_side)];
    for (int32_t botIndex : present) {
      SAIBotRecord* r = record(botIndex);
      if (!r || !r->bot) continue;
      tes2::Vec3 p = r->bot->getStoredPosition();
      int32_t type = -1;
      const bool known = unitOf(*r->bot, p, type);
      if (!known && resolveAIObject(r->bot->getEquipment())) continue;  // an object without a unit
      const int32_t group = known && settings ? settings->getVehicleGroup(type) : -1;
      // A neighbour must take the unit's vehicle; a bot the AI does not see
      // yet is placed by its last position alone.
      auto admits = [&](const StrategicArea& n) {
        return n.getKind() == 0 &&
               (!known || (n.isGroupAllowed(group) && !n.isExpelled(type) && !n.isLandingZoneType(type)));
      };
      StrategicArea* best = area;
      float bestValue = area->influenceAt(p, m_side);
      for (StrategicArea* n : area->neighbours)
        if (n && admits(*n) && n->influenceAt(p, m_side) > bestValue) {
          best = n;
          bestValue = n->influenceAt(p, m_side);
        }
      if (best != area) moveToArea(botIndex, *area, *best);
    }
    resendStaleOrders(*area);
  }
}

// --- Spawn groups. ---

int32_t SAI::drawSpawnCandidate(const std::vector<SpawnCandidate>& candidates, uint32_t u) {
  if (candidates.empty()) return -1;
  float hottest = 0.0f;
  float sumV = 0.0f, sumT = 0.0f;
  for (const auto& c : candidates) {
    hottest = std::max(hottest, c.temperature);
    sumV += c.nearby;
    sumT += c.temperature;
  }
  const float m = 0.1f * hottest;
  const float d = std::max(0.0f, 5.0f * m * sumV + sumT);
  float point = float(u) * (float(candidates.size()) * m + d) * c_drawScale;
  for (size_t i = 0; i < candidates.size(); ++i) {
    point -= m + std::max(0.0f, 5.0f * m * candidates[i].nearby + candidates[i].temperature);
    if (point <= 0.0f) return int32_t(i);
  }
  return int32_t(candidates.size() - 1);
}

int32_t SAI::chooseSpawnGroup(int32_t side) {
  IAIWorld* world = IAIWorld::instance();
  if (!world) return -1;
  const std::vector<uint32_t> groups = world->getSpawnGroupsOfTeam(side);
  if (groups.empty()) return -1;
  std::vector<SpawnCandidate> candidates;
  for (uint32_t group : groups) {
    if (!world->canBotSpawnAt(side, group)) continue;
    StrategicArea* area = getStrategicAreaManager().findStrongestInfluence(world->getSpawnGroupPosition(group), side);
    if (!area) continue;
    std::vector<AIObjectHandle> nearby;
    area->gatherNearbyObjects(nearby, side);
    candidates.push_back(
        {int32_t(group), area->getTemperature(side), float(nearby.size()) - float(getOrderCount(int32_t(group)))});
  }
  const int32_t chosen = drawSpawnCandidate(candidates, drawPoint());
  if (chosen < 0) return int32_t(groups.front());
  countOrder(candidates[size_t(chosen)].group);
  return candidates[size_t(chosen)].group;
}

// --- Side values from the areas. ---

void SAI::computeSideValues(float* friendly, float* enemy) {
  const int32_t other = m_side == 1 ? 2 : 1;
  if (IAIWorld* world = IAIWorld::instance()) {
    friendly[17] = float(world->getTickets(m_side));
    enemy[17] = float(world->getTickets(other));
    friendly[18] = float(world->countControlPoints(m_side));
    enemy[18] = float(world->countControlPoints(other));
  }
  friendly[19] = enemy[19] = gameTime();
  friendly[20] = getCurrentStrategy() ? gameTime() - m_strategies[size_t(m_current)].startTime : 0.0f;
  enemy[20] = 0.0f;
  friendly[21] = float(m_attackOrders.size());
  friendly[22] = float(m_defenceOrders.size());
  for (int i = 23; i <= 46; ++i) friendly[i] = enemy[i] = 0.0f;
  struct TypeEntry {
    AIStrategicObject::StrategicObjectType type;
    int entry;
    int front;
  };
  static constexpr TypeEntry c_types[] = {
      {AIStrategicObject::Flank, 26, 37},  {AIStrategicObject::Base, 27, 38},   {AIStrategicObject::Close, 28, 39},
      {AIStrategicObject::Centre, 29, 40}, {AIStrategicObject::Remote, 30, 41}, {AIStrategicObject::Route, 31, -1},
      {AIStrategicObject::Bridge, 32, -1}, {AIStrategicObject::North, 33, -1},  {AIStrategicObject::West, 34, -1},
      {AIStrategicObject::South, 35, -1},  {AIStrategicObject::East, 36, -1}};
  std::set<int32_t> attacks, defences;
  for (StrategicArea* area : allAreas()) {
    const StatusMap::Status status = area->getStatus(m_side);
    float* v = nullptr;
    bool front = false;
    if (status == StatusMap::Hostile) {
      friendly[25] += 1;
      enemy[23] += 1;
      front = area->hasNeighbourWithStatus(StatusMap::Owned, m_side);
      (front ? enemy[43] : enemy[44]) += 1;
      (front ? friendly[45] : friendly[46]) += 1;
      v = enemy;
    } else if (status == StatusMap::Neutral) {
      friendly[24] += 1;
      enemy[24] += 1;
      if (area->hasLinkedFromWithStatus(StatusMap::Owned, m_side)) friendly[42] += 1;
      if (area->hasLinkedFromWithStatus(StatusMap::Hostile, m_side)) enemy[42] += 1;
    } else if (status == StatusMap::Owned) {
      friendly[23] += 1;
      enemy[25] += 1;
      front = area->hasNeighbourWithStatus(StatusMap::Hostile, m_side);
      (front ? friendly[43] : friendly[44]) += 1;
      (front ? enemy[45] : enemy[46]) += 1;
      v = friendly;
    }
    if (v)
      for (const TypeEntry& t : c_types)
        if (area->hasObjectType(t.type)) {
          v[t.entry] += 1;
          if (front && t.front >= 0) v[t.front] += 1;
        }
    if (StrategicObject::validSide(m_side) && !area->assignedUnits[size_t(m_side)].empty())
      (area->isAttacking(m_side) ? attacks : defences).insert(area->getIndex());
  }
  enemy[21] = float(attacks.size());
  enemy[22] = float(defences.size());
}

}  // namespace orka::ks::ai
