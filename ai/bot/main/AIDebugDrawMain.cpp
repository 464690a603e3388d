// The AI main object's debug views: ribbons, circles and labels drawn into
// the display's camera views and its 2-D text overlay, the bot statistics
// and the camera that follows a bot.
#include <algorithm>
#include <cmath>
#include <iomanip>
#include <locale>
#include <new>
#include <sstream>

#include "ai/planinterpreter/BAPStatement.h"
#include "ai/actionplan/PlanPrinter.h"
#include "ai/bot/core/AIBreadcrumbs.h"
#include "ai/bot/debug/AIDebugDraw.h"
#include "ai/bot/debug/AIDebugShapes.h"
#include "ai/bot/main/AIMain.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/behaviour/BehaviourRegistry.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/bots/BotManager.h"
#include "ai/bot/bots/BotSettings.h"
#include "ai/bot/core/CheckAllocation.h"
#include "ai/bot/core/IAISettings.h"
#include "ai/bot/strategy/LandingZone.h"
#include "ai/bot/navigation/PathfindingMapManager.h"
#include "ai/bot/strategy/SAI.h"
#include "ai/bot/strategy/StrategicAreaManager.h"
#include "engine/world/IDebugTextSink.h"

namespace orka::ks::ai {

using tes2::Vec3;
using tes2::world::IDebugTextSink;

namespace {

constexpr float c_snapshotLife = 10.0f;
constexpr float c_pathHalfWidth = 0.2f;
const Vec3 c_up(0.0f, 1.0f, 0.0f);
// The cross lines of one area; an area wider than this is a broken one.
constexpr int64_t c_maxAreaLines = 100000;
// No size is given for the circle at an area's own map position.
constexpr float c_mapPositionRadius = 1.0f;

// Streams in the C locale, with the default formatting of numbers.
struct Line : std::ostringstream {
  Line() { imbue(std::locale::classic()); }
};

// Move-order kinds that carry a path.
bool orderHasPoints(int32_t kind) { return kind == 1 || kind == 2 || kind == 4 || kind == 6 || kind == 7; }

Vec3 soldierPosition(const Bot& bot, bool& found) {
  const AIObjectInformation* soldier = resolveAIObject(bot.getEquipment());
  found = soldier != nullptr;
  return soldier ? soldier->getPosition() : Vec3();
}

// The rectangle as a closed ribbon, corners lift above the terrain.
void drawRectangle(float xMin, float zMin, float xMax, float zMax, float lift, uint32_t colour, float halfWidth) {
  const std::vector<Vec3> corners = {{xMin, aboveTerrain(xMin, zMin, lift), zMin},
                                     {xMax, aboveTerrain(xMax, zMin, lift), zMin},
                                     {xMax, aboveTerrain(xMax, zMax, lift), zMax},
                                     {xMin, aboveTerrain(xMin, zMax, lift), zMax},
                                     {xMin, aboveTerrain(xMin, zMin, lift), zMin}};
  drawDebugPath(corners, colour, halfWidth);
}

const char* pathKindName(int32_t kind) {
  static const char* const names[] = {"LTP", "STP", "LTO", "STO", "Avoid"};
  return kind >= 0 && kind < 5 ? names[kind] : "?";
}

const char* lodText(BotLodLevel level) {
  switch (level) {
    case BLLFull: return "Full   / Physics ";
    case BLLMedium: return "Medium / Physics ";
    case BLLLight: return "Light  / Physics ";
    default: return "None   / Physics ";
  }
}

}  // namespace

std::string lodLevelLine(int32_t level, const BotDebugView& view) {
  const char* physics = view.hasPhysics ? (view.physicsEnabled ? "enabled" : "disabled") : "N/A";
  return std::string("LodLevel: ") + lodText(BotLodLevel(level)) + physics;
}

// --- Entry points ---

void AIMain::draw(tes2::IRenderView* view) {
  m_lastDrawTime = now();
  if (m_pathfinding) m_pathfinding->drawDebug(view);
  if (m_showBotStats && m_botManager) {
    for (uint32_t i = 0; i < m_botManager->getBotCount(); ++i)
      if (Bot* bot = m_botManager->getBotAt(i)) drawBotPaths(*bot);
  }
  if (m_saiEnabled && m_showStrategicAreas) drawStrategicAreas();
  // The shown side's strategic map views.
  if (m_saiEnabled && m_showSAIStats)
    if (SAI* sai = saiOfSide(m_renderSide)) sai->refreshHotCells(true);
  if (m_debugShapes) m_debugShapes->drawShapes();
}

void AIMain::debugText(IDebugTextSink* sink, tes2::IRenderView* view) {
  m_lastTextTime = now();
  AIBreadcrumbs::write("AIRend Begin");
  drawSnapshots();
  if (sink) sink->setColour(argb(255, 0, 0, 0));
  if (m_saiEnabled && sink) {
    if (m_showStrategies) strategiesText(sink);
    if (m_showSAIStats && m_renderSide >= 0 && m_renderSide <= sideCount()) {
      if (SAI* sai = saiOfSide(m_renderSide)) sai->statisticsText(sink);
    }
    if (m_showStrategicAreas) areaLabels(sink, view);
  }
  if (m_showBotStats) {
    m_statsTime += m_frameTime;
    ++m_statsFrames;
    Vec3 eye;
    if (!getAIDebugCamera().getPosition(eye)) return;
    const uint32_t count = m_botManager ? m_botManager->getBotCount() : 0;
    if (m_attachCamera) {
      const float anchor[2] = {0.0f, 400.0f};
      if (m_attachedBot < count)
        if (Bot* bot = m_botManager->getBotAt(m_attachedBot)) botBlock(sink, view, *bot, anchor);
    } else {
      IAISettings* settings = IAISettings::instance();
      const float distance = settings ? settings->getStatsViewDistance() : 0.0f;
      for (uint32_t i = 0; i < count; ++i) {
        Bot* bot = m_botManager->getBotAt(i);
        bool found = false;
        const Vec3 p = bot ? soldierPosition(*bot, found) : Vec3();
        if (found && (p - eye).lengthSquared() < distance * distance) botBlock(sink, view, *bot, nullptr);
      }
    }
    if (m_statsTime > m_statsWindow) recountBotStats();
  }
  if (m_debugShapes) m_debugShapes->drawTexts(sink, view);
  AIBreadcrumbs::write("AIRend End");
}

// --- Ribbons and circles ---

void AIMain::drawBotPaths(Bot& bot) {
  const BotDebugView& v = bot.debugView();
  if (orderHasPoints(v.moveOrderKind) && !v.moveOrderPoints.empty()) {
    bool found = false;
    const Vec3 soldier = soldierPosition(bot, found);
    if (found) {
      std::vector<Vec3> points;
      points.reserve(v.moveOrderPoints.size() + 1);
      points.push_back(soldier);
      points.insert(points.end(), v.moveOrderPoints.begin(), v.moveOrderPoints.end());
      drawDebugPath(points, argb(255, 255, 0, 0), c_pathHalfWidth);
    }
  }
  const uint32_t pathColours[2] = {argb(255, 255, 255, 0), argb(255, 255, 136, 0)};
  for (size_t k = 0; k < 2; ++k) drawMapPath(v.searchPaths[k].data(), v.searchPaths[k].size(), pathColours[k]);
  const std::vector<MapPos>& shortPath = v.searchPaths[1];
  if (v.currentSearchCell < shortPath.size()) {
    const MapPos& cell = shortPath[v.currentSearchCell];
    const float x = float(cell.x) + 0.5f, z = float(cell.z) + 0.5f;
    drawCircle(Vec3(x, aboveGround(x, z, 1.0f), z), c_up, 0.5f, argb(255, 255, 0, 255));
  }
  if (v.hasGoal) drawCircle(cellPoint(v.goalCell, 1.0f), c_up, 0.5f, argb(255, 0, 255, 255));
  drawDebugPath(v.ownPoints, argb(0, 255, 255, 0), c_pathHalfWidth);
}

void AIMain::drawStrategicAreas() {
  StrategicAreaManager& areas = getStrategicAreaManager();
  for (size_t i = 0; i < areas.getAreaCount(); ++i) {
    const StrategicArea* area = areas.getArea(i);
    if (!area) continue;
    const StrategicAreaView& v = area->view();
    const float xMin = v.centreX - v.halfExtentX, xMax = v.centreX + v.halfExtentX;
    const float zMin = v.centreZ - v.halfExtentZ, zMax = v.centreZ + v.halfExtentZ;
    const uint32_t areaColour = argb(0, 0, 153, 255);
    drawRectangle(xMin, zMin, xMax, zMax, 60.0f, areaColour, 0.5f);
    // Lines across every 2 units of z, counted so that a huge or broken
    // extent cannot stall the frame.
    const float span = (zMax - zMin) / 2.0f;
    if (span >= 0.0f && span < float(c_maxAreaLines)) {
      for (int64_t k = 0; k <= int64_t(span); ++k) {
        const float z = zMin + 2.0f * float(k);
        drawDebugPath({{xMin, aboveGround(xMin, z, 1.0f), z}, {xMax, aboveGround(xMax, z, 1.0f), z}}, areaColour,
                      0.5f);
      }
    }
    for (const LandingZone* zone : v.landingZones)
      if (zone) drawRectangle(zone->xMin, zone->zMin, zone->xMax, zone->zMax, 60.0f, argb(0, 0, 119, 51), 0.5f);
    const Vec3 centre(v.centreX, aboveTerrain(v.centreX, v.centreZ, 60.0f), v.centreZ);
    if (v.showLinks) {
      for (const StrategicArea* linked : v.links) {
        if (!linked) continue;
        const StrategicAreaView& l = linked->view();
        drawDebugPath({centre, {l.centreX, aboveTerrain(l.centreX, l.centreZ, 60.0f), l.centreZ}}, argb(0, 0, 102, 255),
                      c_pathHalfWidth);
      }
    }
    if (v.mapPosition.x != -1) {
      const float x = float(v.mapPosition.x), z = float(v.mapPosition.z);
      drawCircle(Vec3(x, aboveTerrain(x, z, 20.0f), z), c_up, c_mapPositionRadius, argb(255, 0, 0, 255));
    }
    if (areas.getShowAreaRadius()) {
      drawCircle(Vec3(v.centreX, aboveTerrain(v.centreX, v.centreZ, 5.0f), v.centreZ), c_up, v.radius,
                 argb(255, 255, 255, 255));
    }
  }
}

// --- Snapshots ---

void AIMain::recordSnapshot(uint32_t key, const BotViewSnapshot& snapshot) {
  auto found = m_snapshots.find(key);
  if (found != m_snapshots.end()) {
    found->second.time = now();
    return;
  }
  try {
    m_snapshots.emplace(key, SnapshotRecord{now(), snapshot});
  } catch (const std::bad_alloc&) {
    logAllocationFailed();
  }
}

const BotViewSnapshot* AIMain::findSnapshot(uint32_t key) const {
  auto found = m_snapshots.find(key);
  return found == m_snapshots.end() ? nullptr : &found->second.snapshot;
}

float AIMain::getSnapshotTime(uint32_t key) const {
  auto found = m_snapshots.find(key);
  return found == m_snapshots.end() ? 0.0f : found->second.time;
}

void AIMain::drawSnapshots() {
  for (auto it = m_snapshots.begin(); it != m_snapshots.end();) {
    if (it->second.time + c_snapshotLife < now()) {
      it = m_snapshots.erase(it);
      continue;
    }
    const auto& p = it->second.snapshot.corners;
    const uint32_t white = argb(255, 255, 255, 255);
    drawDebugPath({p[0], p[2], p[4], p[6], p[2], p[4], p[0]}, white, 0.025f);
    drawDebugPath({p[1], p[3], p[5], p[7], p[3], p[5], p[1]}, white, 0.1f);
    ++it;
  }
}

// --- Text ---

void AIMain::strategiesText(IDebugTextSink* sink) {
  for (int side = 1; side <= 2; ++side) {
    SAI* sai = saiOfSide(side);
    std::string name;
    float chosenAt = 0.0f, first = 0.0f, second = 0.0f;
    Line line;
    if (sai && sai->getChosenStrategy(name, chosenAt, first, second)) {
      line << (side == 1 ? "Axis: " : "Allies: ") << name << ' ' << now() - chosenAt << " : " << first << '/'
           << second;
    } else {
      line << "*** No choosen strategy ***";
    }
    sink->print(0.0f, side == 1 ? 0.0f : 10.0f, line.str());
  }
}

void AIMain::areaLabels(IDebugTextSink* sink, tes2::IRenderView* view) {
  StrategicAreaManager& areas = getStrategicAreaManager();
  for (size_t i = 0; i < areas.getAreaCount(); ++i) {
    const StrategicArea* area = areas.getArea(i);
    if (!area) continue;
    const StrategicAreaView& v = area->view();
    float x = 0.0f, y = 0.0f;
    if (projectToScreen(view, Vec3(v.centreX, aboveTerrain(v.centreX, v.centreZ, 65.0f), v.centreZ), x, y)) {
      Line lines[5];
      lines[0] << area->getIndex() << ' ' << area->getName();
      if (areas.getCategoryCount() > 0 && v.category >= 0) lines[0] << ' ' << areas.getCategoryName(size_t(v.category));
      if (v.controlPoint) lines[0] << " [CP]";
      lines[1] << "Temp: Axis: " << v.temperature[0] << " Allies: " << v.temperature[1];
      lines[2] << "Accepts: ";
      if (v.acceptsAll) {
        lines[2] << "All";
      } else {
        for (const std::string& type : v.acceptedTypes) lines[2] << type << '|';
      }
      for (int side = 0; side < 2; ++side) {
        const auto& c = v.counts[size_t(side)];
        lines[3 + side] << (side == 0 ? "Axis: P: " : "Allies: P: ") << c[0] << " A: " << c[1] << " D: " << c[2]
                        << " Ass: " << c[3] << " St: " << v.strength[size_t(side)];
      }
      for (int k = 0; k < 5; ++k) sink->print(x, y + 10.0f * float(k), lines[k].str());
    }
    for (const LandingZone* zone : v.landingZones) {
      if (!zone) continue;
      const float cx = (zone->xMin + zone->xMax) * 0.5f, cz = (zone->zMin + zone->zMax) * 0.5f;
      if (!projectToScreen(view, Vec3(cx, aboveTerrain(cx, cz, 45.0f), cz), x, y)) continue;
      Line label;
      label << zone->index << ' ' << zone->name;
      sink->print(x, y, label.str());
    }
  }
}

void AIMain::botBlock(IDebugTextSink* sink, tes2::IRenderView* view, Bot& bot, const float* fixed) {
  bool found = false;
  const Vec3 soldier = soldierPosition(bot, found);
  if (!found || !sink) return;
  bot.refreshPhysicsView();
  const BotDebugView& v = bot.debugView();
  if (m_showBotSpawnCoord) drawDebugPath({soldier, v.spawnCoordinate}, argb(119, 119, 0, 255), 0.25f);
  float x = 0.0f, y = 0.0f;
  if (fixed) {
    x = fixed[0];
    y = fixed[1];
  } else {
    const Vec3 head = soldier + Vec3(0.0f, std::min(v.soldierHeight, 10.0f) + 0.5f, 0.0f);
    if (!projectToScreen(view, head, x, y)) return;
  }
  x = std::floor(x);
  y = std::floor(y);
  const auto print = [&](const std::string& text, float indent = 0.0f) {
    sink->print(x + indent, y, text);
    y -= 10.0f;
  };

  const size_t row = size_t(bot.getIndex());
  const BotStatEntry none;
  const BotStatEntry& plan = row < m_planStats.size() ? m_planStats[row] : none;
  const BotStatEntry& decision = row < m_decisionStats.size() ? m_decisionStats[row] : none;
  const BotStatEntry& sensing = row < m_sensingStats.size() ? m_sensingStats[row] : none;
  const float perDecision = row < m_behavioursPerDecision.size() ? m_behavioursPerDecision[row] : 0.0f;

  if (!fixed && v.drivesVehicle) {
    Line l;
    l << "Sp: " << v.vehicleSpeed << ' ' << v.vehicleTopSpeed;
    print(l.str());
  }
  {
    Line l;
    l << "FTS: " << now() - v.ftsTimeStamp;
    print(l.str());
  }
  {
    Line l;
    l << "Pathf: " << (v.searchRunning ? "Yes " : "No  ") << (v.searchStalls ? "Stall " : "")
      << (v.searchSecondState ? "S " : "") << std::fixed << std::setprecision(4) << v.searchMicroseconds << "us "
      << pathKindName(v.pathKind) << (v.stuck ? " Stuck " : " ----- ") << v.stuckCount;
    print(l.str());
  }
  {
    Line l;
    l << "Sensing: " << sensing.callsPerSecond << " c/s " << sensing.microsecondsPerFrame << " us/f";
    print(l.str());
  }
  {
    Line l;
    l << "DecisionM: " << decision.callsPerSecond << " c/s " << perDecision << " b/c "
      << decision.microsecondsPerFrame << " us/f";
    print(l.str());
  }
  {
    Line l;
    l << "PlanExec: " << plan.callsPerSecond << " c/s " << plan.microsecondsPerFrame << " us/f";
    print(l.str());
  }
  {
    // The behaviour the bot's last decision chose.
    BehaviourRegistry* registry = getBehaviourRegistry();
    const int32_t active = bot.getBotSettings().behaviourId;
    if (active < 0 || !registry)
      print("Behaviour: None");
    else
      print("Behaviour: " + registry->getBehaviourName(active));
  }
  {
    Line l;
    l << "[F: " << v.state[0] << ", S: " << v.state[1] << ", H: " << v.state[2] << ']';
    print(l.str());
  }
  print(lodLevelLine(bot.getLodLevel(), v));
  {
    Line l;
    // The inputs the bot last handed its player, by number, those held off
    // left out.
    l << "Ctrl:";
    const tes2::io::PlayerInputState& input = bot.getLastControls();
    for (int i = 0; i < input.c_count; ++i)
      if (input.hasInput(i) && input.values[i] != 0.0f) l << " " << i << "=" << input.values[i];
    print(l.str());
  }
  {
    Line l;
    l << "Pos: (" << soldier.x << ", " << soldier.y << ", " << soldier.z << ") Sector: " << v.sector;
    print(l.str());
  }
  {
    Line l;
    l << "C: " << v.currentValue << " O: " << v.orderedValue;
    print(l.str());
  }
  const auto* script = dynamic_cast<const BAPStatement*>(bot.getBotScript());
  if (!script) {
    print("***NO PLAN***");
  } else {
    // A snapshot of the running plan, the branches now in force marked.
    // With the bot's script debugger on, the statements its interpreter is
    // running are marked too.
    PlanPrinter printer(script, bot);
    std::vector<std::string> texts;
    std::vector<int32_t> depths, active;
    std::vector<const BAPStatement*> statements;
    printer.collectTexts(texts);
    printer.collectDepths(depths);
    printer.collectActive(active);
    printer.collectStatements(statements);
    const PlanTracer* tracer = bot.getPlanTracer();
    if (tracer) print("Trace: " + std::to_string(tracer->getRunning().size()) + " running");
    for (size_t i = 0; i < texts.size(); ++i) {
      const bool running = tracer && tracer->isRunning(statements[i]);
      print("- (" + texts[i] + (active[i] ? ") *" : ")") + (running ? " <" : ""), 8.0f * float(std::max(depths[i], 0)));
    }
  }
}

// --- Statistics ---

void AIMain::recountBotStats() {
  const uint32_t count = m_botManager ? m_botManager->getBotCount() : 0;
  // Rows for every bot, also ones the manager made without the AI booking them.
  if (m_planStats.size() < count) {
    m_planStats.resize(count);
    m_decisionStats.resize(count);
    m_sensingStats.resize(count);
    m_behavioursPerDecision.resize(count);
  }
  const auto entry = [&](uint32_t calls, double seconds) {
    return BotStatEntry{float(calls / m_statsTime), float(seconds / m_statsFrames * 1000000.0)};
  };
  for (uint32_t i = 0; i < count; ++i) {
    const BotWorkCounters c = m_botManager->getWorkCounters(i);
    m_planStats[i] = entry(c.planCalls, c.planSeconds);
    m_decisionStats[i] = entry(c.decisionCalls, c.decisionSeconds);
    m_sensingStats[i] = entry(c.sensingCalls, c.sensingSeconds);
    // No decision in the window: nothing weighed per decision.
    m_behavioursPerDecision[i] = c.decisionCalls ? float(c.behaviours) / float(c.decisionCalls) : 0.0f;
  }
  m_statsTime = 0.0f;
  m_statsFrames = 0;
  if (m_botManager) m_botManager->resetWorkCounters();
}

// --- Attached camera ---

void AIMain::moveAttachedCamera() {
  if (!m_attachCamera || !m_botManager || m_attachedBot >= m_botManager->getBotCount()) return;
  Bot* bot = m_botManager->getBotAt(m_attachedBot);
  const AIObjectInformation* object = bot ? resolveAIObject(bot->getEquipment()) : nullptr;
  tes2::Mat4 transform;
  float radius = 0.0f;
  if (!object || !object->getAIObject()->getWorldTransform(transform, radius)) return;
  transform.setRow(3, transform.row(3) - transform.row(2) * radius, 1.0f);
  getAIDebugCamera().setTransform(transform);
}

}  // namespace orka::ks::ai
