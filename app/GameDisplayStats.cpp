// The statistics list: renderer, memory, collision, allocation, object and
// load counters, the first local player's vehicle (its engine, motion and
// network record) and the game's time and players.
#include <algorithm>
#include <cmath>

#include "app/CameraViews.h"
#include "app/FrameStatistics.h"
#include "app/GameDisplay.h"
#include "app/Setup.h"
#include "engine/core/LoadStat.h"
#include "engine/core/MemoryStatus.h"
#include "engine/effects/Particle.h"
#include "engine/geom/ITerrain.h"
#include "engine/geom/ParticleSystem.h"
#include "engine/net/Networkable.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/ShadowTextures.h"
#include "engine/rend_dx8/BlockClusterManager.h"
#include "engine/world/IGame.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPlayer.h"
#include "engine/world/physics/EnginePhysicsNode.h"
#include "engine/world/physics/EngineTypes.h"
#include "engine/world/physics/OwnedNode.h"

namespace orka::ks {

using namespace tes2;

float lastGameUpdateTime = 0.0f;
int32_t sleptMilliseconds = 0;
EngineCounters g_engineCounters;

namespace {

constexpr int32_t c_physicsSampleCalls = 200;

int32_t particleCount() {
  return effects::liveParticleCount() + geom::ParticleSystemGeometry::liveParticleCount();
}

float length(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// The first engine part under the object, depth first through its children and their siblings.
world::IObject* engineUnder(world::IObject* object) {
  for (world::IObject* child = object->getFirstChild(); child; child = child->getNextSibling()) {
    world::IObjectTemplate* kind = child->getTemplate();
    if (kind && kind->getClassId() == world::CLSID_EngineTemplate) return child;
    if (world::IObject* deeper = engineUnder(child)) return deeper;
  }
  return nullptr;
}

}  // namespace

void GameDisplay::drawRendererStats() {
  Setup* setup = app();
  if (!setup) return;
  EngineCounters& counters = g_engineCounters;

  IRenderStatistics* stats = renderStatistics;
  if (!stats && gRenderer) stats = queryAs<IRenderStatistics>(gRenderer, IID_IRenderStatistics);
  if (setup->displayActive && stats) {
    drawTextf(260, 20, "Num Static VB's: %d", stats->getClusterStatistic(BSVertexBuffers));
    drawTextf(260, 30, "Static VB size: %d", stats->getClusterStatistic(BSStaticVertexBytes));
    drawTextf(260, 40, "Num Static VertexBuff: %d", stats->getClusterStatistic(BSStaticVertexBlocks));
    drawTextf(260, 50, "Num Dynamic VB's: %d", stats->getClusterStatistic(BSDynamicVertexBuffers));
    drawTextf(260, 60, "Dynamic VB size: %d", stats->getClusterStatistic(BSDynamicVertexBytes));
    drawTextf(260, 70, "Num Dynamic VertexBuff : %d", stats->getClusterStatistic(BSDynamicVertexBlocks));
    drawTextf(260, 80, "Num Static IndexBuff : %d", stats->getClusterStatistic(BSStaticIndexBuffers));
    drawTextf(260, 90, "Num Dynamic IndexBuff : %d", stats->getClusterStatistic(BSDynamicIndexBuffers));
    const int64_t drawCalls = stats->getDrawCalls();
    const int64_t triangles = stats->getTriangles();
    drawTextf(260, 100, "Num drawCalls: %d", static_cast<int32_t>(drawCalls));
    // The counters are signed: a negative draw-call count of -1 must not divide by zero.
    const int64_t perCall = drawCalls + 1 != 0 ? (triangles + 1) / (drawCalls + 1) : 0;
    drawTextf(260, 110, "Num tris/drawCalls: %d", static_cast<int32_t>(perCall));
    drawTextf(400, 4, "Tris: %d", static_cast<int32_t>(triangles));
    const double perSecond =
        setup->frameTime > 0.0f ? static_cast<double>(triangles + 1) / static_cast<double>(setup->frameTime) : 0.0;
    const double thousands = std::clamp(perSecond / 1000.0, -2147483648.0, 2147483647.0);
    drawTextf(500, 4, "Tris/s: %dk", static_cast<int32_t>(thousands));
    drawTextf(500, 20, "Textures loaded: %d", stats->getTextureCount());
    drawTextf(500, 30, "Total Size of textures loaded: %dk",
              static_cast<int32_t>((static_cast<int64_t>(stats->getTextureBytes()) + 1) / 1024));
    drawTextf(500, 40, "Available texture memory: %dk",
              static_cast<int32_t>((static_cast<int64_t>(stats->getAvailableTextureMemory()) + 1) / 1024));
    drawTextf(500, 50, "Num of texture switches: %d", stats->getTextureSwitches());
    drawTextf(500, 60, "Size of textures loaded: %dk", stats->getBoundTextureBytes() / 1024);
    const ProcessMemory memory = setup->getProcessMemory();
    drawTextf(500, 70, "Memory Usage:%6uK Peak:%6uK", memory.workingSetKb, memory.peakWorkingSetKb);
    drawTextf(500, 80, "faults #:%d usage:%6uK peak:%6uK", static_cast<int32_t>(memory.pageFaults),
              memory.pageFileKb, memory.peakPageFileKb);
    drawTextf(500, 100, "memPools:%d usage:%uKB new:%d mem:%uKB", counters.memoryPools,
              counters.poolBytesInUse / 1024, counters.poolAllocations, counters.poolBytesReserved / 1024);
  }

  drawTextf(100, 4, "CollFaces: %d", counters.collisionFaces);
  counters.collisionFaces = 0;
  drawTextf(100, 40, "CheckObjects: %d", counters.collisionObjects);
  drawTextf(100, 60, "CheckVecs: %d", counters.collisionVectors);
  drawTextf(100, 80, "Interpolation Uf:%.1f Of:%.1f phy:%.1f", interpolationUnderflowMs, interpolationOverflowMs,
            lastGameUpdateTime * 1000.0f);
  counters.collisionObjects = 0;
  counters.collisionVectors = 0;
  drawTextf(260, 4, "Particles: %d", particleCount());

  const MemoryStatus& allocations = getSystemMemoryStatus();
  drawTextf(8, 100, "Allocs: %d", static_cast<int32_t>(allocations.newAllocations));
  drawTextf(8, 112, "Allocs calls: %d", static_cast<int32_t>(allocations.newCalls));
  StatisticsMemory& memory = statisticsMemory;
  const auto callsThisFrame = static_cast<int32_t>(allocations.newCalls - memory.previousAllocationCalls);
  memory.previousAllocationCalls = allocations.newCalls;
  if (--memory.allocationWindow < 0) {
    memory.maximumCallsPerFrame = -1;
    memory.minimumCallsPerFrame = 999999;
    memory.allocationWindow = 100;
  }
  memory.maximumCallsPerFrame = std::max(memory.maximumCallsPerFrame, callsThisFrame);
  memory.minimumCallsPerFrame = std::min(memory.minimumCallsPerFrame, callsThisFrame);
  drawTextf(8, 124, "Calls/frame: %d Max: %d Min: %d", callsThisFrame, memory.maximumCallsPerFrame,
            memory.minimumCallsPerFrame);

  int32_t collisionObjects = 0, otherObjects = 0;
  if (world::g_objectManager) {
    collisionObjects = static_cast<int32_t>(world::g_objectManager->getCollisionObjectMap().size());
    otherObjects = static_cast<int32_t>(world::g_objectManager->getNonCollisionObjectMap().size());
  }
  drawTextf(8, 136, "NumObjects: %d", collisionObjects + otherObjects);
  drawTextf(8, 148, "NumNoCollObjects: %d", otherObjects);
  drawTextf(8, 160, "NumFileOpens: %d", g_loadStat->fileOpens);
  drawTextf(8, 172, "NumFileExists: %d", g_loadStat->fileExistsChecks);
  drawTextf(8, 184, "NumBytesRead: %d", static_cast<int32_t>(g_loadStat->bytesRead));
  drawTextf(260, 4, "Particles: %d", particleCount());

  world::IPlayer* player = nullptr;
  if (!setup->localPlayerIds.empty() && world::g_playerManager)
    player = world::g_playerManager->getPlayerById(setup->localPlayerIds.front());
  if (world::IObject* object = player ? player->getVehicle() : nullptr) {
    const Vec3 position = object->getPosition();
    if (setup->frameTime > 0.0f) {
      const Vec3 moved = memory.hasPreviousPosition ? position - memory.previousPosition : Vec3{};
      drawTextf(500, 350, "Speed: %f", length(moved) / setup->frameTime * 3.6f);
    }
    memory.previousPosition = position;
    memory.hasPreviousPosition = true;
    world::IObject* engine = engineUnder(object);
    if (auto* engineNode = engine ? dynamic_cast<world::EnginePhysicsNode*>(world::physicsNodeOf(engine)) : nullptr) {
      drawTextf(500, 360, "RPM: %f", engineNode->engineSpeed);
      drawTextf(500, 370, "Gear: %d", engineNode->gear);
    }
    // The motion lines only while the node moves.
    if (world::IPhysicsNode* node = world::physicsNodeOf(object); node && !node->isAtRest()) {
      drawTextf(500, 380, "posAcceleration: %f", length(node->getForce()));
      drawTextf(500, 390, "rotAcceleration: %f", length(node->getTorque()));
      drawTextf(500, 400, "posSpeed: %f", length(node->getVelocity()));
      drawTextf(500, 410, "rotSpeed: %f", length(node->getAngularVelocity()));
    }
    if (geom::gTerrain)
      drawTextf(500, 420, "Material: %u", static_cast<uint32_t>(geom::gTerrain->getMaterialIndex(position.x, position.z)));
    drawTextf(500, 430, "boundingRadius: %f", object->getRadius());
    drawTextf(500, 440, "position: %f %f %f", position.x, position.y, position.z);
    drawTextf(500, 450, "disabledFlag: %d", static_cast<int32_t>(object->getFlags() & 0x1));
    if (net::Networkable* networkable = net::networkableOf(object))
      drawTextf(500, 460, "ghostActive: %d", networkable->isActive() ? 1 : 0);
    if (shadowTextures) {
      drawTextf(500, 470, "Shadow gen: %u", shadowTextures->renderedCount());
      drawTextf(500, 480, "Shadow app: %u", shadowTextures->takeDrawnCount());
    }
  }

  if (!setup->localPlayerIds.empty()) {
    // Sums over no samples show 0 rather than a division by zero.
    const float samples = static_cast<float>(counters.physicsSamples);
    auto mean = [samples](float sum) { return samples > 0.0f ? sum / samples : 0.0f; };
    drawTextf(500, 330, "Sleeping:%f  pA:%f  pS:%f  rS:%f", mean(counters.sleepingSum),
              mean(counters.positionAccelerationSum), mean(counters.positionSpeedSum), mean(counters.rotationSpeedSum));
    if (++memory.sleepingCalls > c_physicsSampleCalls) {
      memory.sleepingCalls = 0;
      counters.sleepingSum = counters.positionAccelerationSum = 0.0f;
      counters.positionSpeedSum = counters.rotationSpeedSum = 0.0f;
      counters.physicsSamples = 0;
    }
  }

  world::IGame* game = world::g_game;
  if (!game) return;
  const double gameTime = game->getGameTime();
  if (auto* server = queryAs<world::IGameServer>(game, world::IID_IGameServer)) {
    // Before the round starts the time shows what is left of the countdown.
    const float countdown = server->getCountdownTime();
    if (countdown > 0.0f)
      drawTextf(4, 350, "Time: -%.2f", static_cast<double>(countdown));
    else
      drawTextf(4, 350, "Time:  %.2f / %.2f", gameTime, static_cast<double>(game->getTimeLimit()));
  } else {
    drawTextf(4, 350, "Time:  %.2f", gameTime);
  }
  const int32_t players = world::g_playerManager ? world::g_playerManager->getPlayerCount() : 0;
  drawTextf(4, 360, "NrOfPlayers: %i/%i", players, game->getMaxNrOfPlayers());
  drawTextf(4, 370, "ZNQtest1: %d ZNQtest2: %d", sleptMilliseconds, 0);
}

}  // namespace orka::ks
