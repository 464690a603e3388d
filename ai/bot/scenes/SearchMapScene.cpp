// The search map builder's view of the running program's level.
#include <memory>

#include "ai/bot/world/AIMeshCache.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/navigation/SearchMapBuilder.h"
#include "engine/world/IGame.h"
#include "engine/world/IGameServer.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/WorldFunctions.h"
#include "game/templates/GameTemplateKinds.h"

namespace orka::ks::ai {

namespace {

namespace world = tes2::world;

constexpr int32_t c_informationTypeBits = 32;
constexpr uint32_t c_mobilePlugInBit = 1u << 2;

class WorldPathMapScene final : public IPathMapScene {
 public:
  int32_t damagingMaterial() override {
    world::IGame* game = world::g_game.get();
    auto* server = game ? static_cast<world::IGameServer*>(game->queryInterface(world::IID_IGameServer)) : nullptr;
    return server ? server->getMaterialToGiveDamage() : -1;
  }

  std::vector<PathMapObject> objects() override {
    std::vector<PathMapObject> out;
    world::IObjectManager* manager = world::g_objectManager.get();
    if (!manager) return out;
    // Children are registered too; they come with their root's family, so
    // that a root's ITNoRender or ITNoChildRender also keeps them out.
    for (const auto& entry : manager->getAllObjects())
      if (entry.second && !entry.second->getParent()) out.push_back(describe(entry.second, 0));
    return out;
  }

 private:
  // Object trees are shallow; a deeper one (a loop in a broken tree) stops here.
  static constexpr int c_maxDepth = 64;

  PathMapObject describe(world::IObject* object, int depth) {
    PathMapObject d;
    if (world::IObjectTemplate* t = object->getTemplate()) d.templateName = t->getName();
    d.obstacle = world::templateClassOf(object) == ks::CLSID_ObstacleTemplate;
    d.lodHolder = object->queryInterface(world::IID_ILodObject) != nullptr;
    if (AIObjectAdapter* ai = aiObjectOf(object)) {
      for (int32_t type = 0; type < c_informationTypeBits; ++type)
        if (ai->hasInformationType(type)) d.informationTypes |= 1u << uint32_t(type);
      d.mobile = (ai->getPlugInMask() & c_mobilePlugInBit) != 0;
    }
    d.transform = object->getTransform();
    d.radius = object->getRadius();
    d.collisionMesh = world::findCollisionMesh(object);
    if (IAIMeshManager* meshes = IAIMeshManager::instance()) d.aiMesh = meshes->findMeshForObject(object);
    if (depth < c_maxDepth)
      for (world::IObject* child = object->getFirstChild(); child; child = child->getNextSibling())
        d.children.push_back(describe(child, depth + 1));
    return d;
  }
};

}  // namespace

std::unique_ptr<IPathMapScene> makeWorldPathMapScene() { return std::make_unique<WorldPathMapScene>(); }

}  // namespace orka::ks::ai
