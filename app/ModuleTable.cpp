#include "app/ModuleTable.h"

#include "ai/module/AIModule.h"
#include "engine/core/CoreModule.h"
#include "engine/core/Lexicon.h"
#include "engine/core/ModuleBase.h"
#include "engine/effects/EffectModule.h"
#include "engine/geom/AnimationModule.h"
#include "engine/geom/CollisionModule.h"
#include "engine/geom/GeometryModule.h"
#include "engine/geom/MeshModule.h"
#include "engine/input/IoModule.h"
#include "engine/iofile/FileServiceClasses.h"
#include "engine/iofile/FileSystemModule.h"
#include "engine/menu/MenuModule.h"
#include "engine/net/NetClasses.h"
#include "engine/net/NetworkGraphs.h"
#include "engine/net/NetworkableModule.h"
#include "engine/rend/RendModule.h"
#include "engine/rend/ShaderModule.h"
#include "engine/rend/TextureModule.h"
#include "engine/rend/VideoTextureHandler.h"
#include "engine/rend/Win32Window.h"
#include "engine/rend_dx8/RendererModules.h"
#include "engine/sky/SkyModule.h"
#include "engine/sound/SoundModule.h"
#include "engine/terrain/PatchTerrainModule.h"
#include "engine/terrain/RoamTerrainModule.h"
#include "engine/tool/AiDebugTools.h"
#include "engine/tool/EditorModule.h"
#include "engine/tool/EditorTools.h"
#include "engine/tool/RayTracer.h"
#include "engine/world/IPortalManager.h"
#include "engine/world/LodObject.h"
#include "engine/world/Player.h"
#include "engine/world/WorldModule.h"
#include "engine/world/physics/MaterialArmorModule.h"
#include "engine/world/physics/PhysicsModule.h"
#include "engine/world/physics/VehiclePartsModule.h"
#include "game/score/ScoreManager.h"
#include "game/spawn/SpawnModule.h"
#include "game/module/GameModule.h"
#include "game/templates/GameTemplateModule.h"
#include "menus/commands/MenuCommandModule.h"

namespace orka::ks {

namespace {

using namespace tes2;

class PlaceholderModule final : public RefCountedModule {
 public:
  void getClassList(std::vector<ClassEntry>&) override {}
};

IModule* placeholder() { return createPlaceholderModule(); }

struct Entry {
  const char* name;
  IModule* (*create)();
};

const Entry c_entries[c_moduleCount] = {
    {"GameModule", createGameModule},
    {"CoreModule", createCoreModule},
    {"MathModule", createMathModule},
    {"IoModule", io::createIoModule},
    {"FileSystemModule", [] { return static_cast<IModule*>(io::getFileSystemModule()); }},
    {"MenuCommandsModule", createMenuCommandModule},
    {"InputModule", io::createInputModule},
    {"ResourceModule", io::createResourceManagerModule},
    {"RendererModule", createRendererModule},
    {"Direct3DRendererModule", createDirect3DRendererModule},
    {"NullRendererModule", createNullRendererModule},
    {"RendModule", createRendModule},
    {"TextureModule", createTextureModule},
    {"BinkTextureModule", createBinkTextureModule},
    {"WindowModule", createWindowModule},
    {"ShaderModule", createShaderModule},
    {"GeometryModule", geom::createGeometryModule},
    {"MeshModule", geom::createMeshModule},
    {"PatchTerrainModule", geom::createPatchTerrainModule},
    {"RoamTerrainModule", geom::createRoamTerrainModule},
    {"CollisionMeshModule", geom::createCollisionModule},
    {"WorldModule", world::createWorldModule},
    {"ObjectModule", world::createWorldObjectModule},
    {"ObjectTemplateModule", world::createWorldTemplateModule},
    {"EffectsModule", effects::createEffectModule},
    {"PhysicsComponentsModule", world::createVehiclePartsModule},
    {"NetworkableModule", net::createNetworkableModule},
    {"GameTemplatesModule", createGameTemplateModule},
    {"SoundModule", sound::createSoundModule},
    {"LodModule", world::createLodModule},
    {"PortalModule", world::createPortalModule},
    {"PhysicsModule", world::createPhysicsModule},
    {"PlayerModule", world::createPlayerModule},
    {"EmptyModule", placeholder},
    {"AnimationModule", geom::createAnimationModule},
    {"FxModule", sky::createSkyModule},
    {"EditorModule", tool::createEditorModule},
    {"TerrainEditorModule", placeholder},
    {"LexiconModule", createLexiconModule},
    {"RayTracerModule", tool::createRayTracerModule},
    {"BenchmarkModule", tool::createBenchmarkModule},
    {"ObjectAssemblerModule", tool::createObjectAssemblerModule},
    {"ObjectEditorModule", tool::createObjectEditorModule},
    {"NetStatsModule", net::createNetStatsModule},
    {"NetModule", net::createNetModule},
    {"MaterialModule", world::createMaterialArmorModule},
    {"ScoreModule", createScoreManagerModule},
    {"AiModule", ai::createAIModule},
    {"AiToolsModule", tool::createAiToolsModule},
    {"SpawnModule", createSpawnModule},
    {"GuiModule", menu::createMenuModule},
};

}  // namespace

IModule* createPlaceholderModule() { return new PlaceholderModule(); }

ModuleTable& moduleTable() {
  // Kept to the end of the process: modules may still be reached while
  // other statics are destroyed.
  static ModuleTable* table = [] {
    auto* t = new ModuleTable();
    t->reserve(c_moduleCount + 1);
    for (const Entry& e : c_entries) t->push_back(e.create());
    t->push_back(nullptr);
    return t;
  }();
  return *table;
}

const char* moduleName(int index) {
  return index >= 0 && index < c_moduleCount ? c_entries[index].name : "";
}

}  // namespace orka::ks
