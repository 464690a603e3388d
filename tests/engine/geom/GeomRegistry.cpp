#include "tests/engine/geom/GeomRegistry.h"

#include "engine/core/CoreModule.h"
#include "engine/core/IMemoryPool.h"
#include "engine/core/ModuleBase.h"
#include "engine/geom/CollisionModule.h"
#include "engine/geom/GeometryModule.h"
#include "engine/geom/ITerrain.h"
#include "engine/geom/MeshModule.h"
#include "engine/io/IStream.h"

namespace orka::tes2::geom::test {

int FileTestTemplate::alive = 0;

IBase* FileTestTemplate::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_IGeometryTemplate) return static_cast<IGeometryTemplate*>(this);
  if (iid == IID_IFileTemplate) return static_cast<IFileTemplate*>(this);
  return nullptr;
}

IBase* ScriptTestTemplate::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_IGeometryTemplate) return static_cast<IGeometryTemplate*>(this);
  if (iid == IID_IScriptWriter) return static_cast<IScriptWriter*>(this);
  return nullptr;
}

bool ScriptTestTemplate::writeScript(io::IBasicStream* out) {
  std::string line = "GeometryTemplate.plainValue 1\n";
  out->write(line.data(), static_cast<uint32_t>(line.size()));
  return true;
}

namespace {

class TestTemplateModule final : public RefCountedModule {
 public:
  void getClassList(std::vector<ClassEntry>& list) override {
    list.push_back({CLSID_FileTestTemplate, "orka.tes2.geom.GeometryTemplate.Test",
                    &createObject<FileTestTemplate>});
    list.push_back({CLSID_ScriptTestTemplate, "orka.tes2.geom.GeometryTemplate.Plain",
                    &createObject<ScriptTestTemplate>});
  }
};

}  // namespace

GeomRegistry::GeomRegistry() : m_registry(createClassManager()), m_previous(g_classManager) {
  g_classManager = m_registry;
  for (IModule* module : {createCoreModule(), createGeometryModule(), createMeshModule(), createCollisionModule(),
                          static_cast<IModule*>(new TestTemplateModule())}) {
    m_registry->registerModule(module);
    module->release();
  }
  m_registry->setDefaultClass(IID_IMemoryPool, CLSID_StandardMemoryPool);
  m_registry->createAllSingletons();
  // The command list registers once per process.
  static bool commandsRegistered = false;
  if (!commandsRegistered) {
    IModule* module = createGeometryModule();
    module->init();
    module->release();
    commandsRegistered = true;
  }
}

GeomRegistry::~GeomRegistry() {
  if (gTerrain) gTerrain->release();
  gTerrain = nullptr;
  m_registry->release();
  g_classManager = m_previous;
}

}  // namespace orka::tes2::geom::test
