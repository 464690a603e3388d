#pragma once
// What the standard mesh tests share: a writer of ".sm" files, and a fixture
// with a device renderer on the headless device, a file manager over a
// temporary folder, the geometry class registry and singletons, the texture
// and shader managers with the StandardMesh builder registered, and pools.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ClassManager.h"
#include "engine/core/Vec.h"
#include "engine/geom/StandardMeshInterfaces.h"
#include "tests/engine/geom/GeomRegistry.h"
#include "tests/engine/rend_dx8/RendererFixture.h"
#include "tools/content/StandardMeshFile.h"
#include "tests/engine/rend_dx8/TextureTestSupport.h"

using namespace orka::content;

namespace orka::tes2 {
class ShaderManager;
class TextureManager;
}  // namespace orka::tes2

namespace orka::tes2::geom {
class GeometryTemplateManager;
class StandardMeshRenderer;
class StandardMeshSubShaderBuilder;
class StandardMeshTemplate;
}  // namespace orka::tes2::geom

namespace orka::tes2::geom::test {

// A fixed render context type.
class TestContext;
IRenderContext* renderContext(uint32_t type);

class MeshTest : public tes2::test::RendererTest {
 public:
  // Programs the renderer's cache was asked for, by name and first stream format.
  static std::vector<std::string>& programRequests();
  static bool& programsAvailable();

 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs before the renderer starts: tests change the headless adapter here.
  virtual void adjustAdapter() {}

  void writeFile(const std::string& name, const std::string& data);
  // A named template of the file "StandardMesh/<file>.sm" (not loaded yet).
  StandardMeshTemplate* makeTemplate(const std::string& name, const std::string& file);
  // Writes "StandardMesh/<file>.sm" and loads it; null when the load fails.
  StandardMeshTemplate* loadTemplate(const std::string& data, const std::string& name = "T",
                                     const std::string& file = "mesh");
  bool logged(const std::string& text) const { return tes2::test::countLog(text) > 0; }
  bool loggedPrefix(const std::string& prefix) const { return tes2::test::countLogPrefix(prefix) > 0; }

  std::unique_ptr<tes2::test::DiskFiles> files;
  std::unique_ptr<GeomRegistry> registry;
  TextureManager* textures = nullptr;
  ShaderManager* shaders = nullptr;
  StandardMeshSubShaderBuilder* builder = nullptr;
  StandardMeshRenderer* meshRenderer = nullptr;
};

}  // namespace orka::tes2::geom::test
