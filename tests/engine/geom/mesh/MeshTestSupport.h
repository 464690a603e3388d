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
#include "tests/engine/rend_dx8/TextureTestSupport.h"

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

struct SmMaterial {
  std::string name = "m";
  uint32_t vertexCount = 3;
  uint32_t indexCount = 3;
  uint32_t flags = 0;
  uint32_t format = 0x411;  // position, normal, one coordinate pair: 32 bytes
  uint32_t stride = 32;
  uint32_t primitive = 4;
};
using SmLod = std::vector<SmMaterial>;

// Little-endian pieces of a ".sm" file.
class SmWriter {
 public:
  SmWriter& u32(uint32_t v);
  SmWriter& f32(float v);
  SmWriter& text(const std::string& s);
  SmWriter& bytes(const std::string& s) {
    out += s;
    return *this;
  }
  // The box runs from -half to +half on every axis.
  SmWriter& header(uint32_t version, bool lightmap = false, float half = 1.0f);
  SmWriter& lods(const std::vector<SmLod>& lods);
  SmWriter& lod(const SmLod& materials);
  // Indexes run 0, 1, 2, ... modulo the vertex count.
  SmWriter& materialData(const SmMaterial& m);
  // A version-1 portal mesh of one triangle.
  SmWriter& portal();
  std::string out;
};

// A whole file: no collision lods; versions above 8 get the shadow section
// (flag 0 when there are no shadow lods) and a portal.
std::string smFile(uint32_t version, const std::vector<SmLod>& lods, const std::vector<SmLod>& shadows = {},
                   bool lightmap = false, bool withPortal = true, float half = 1.0f);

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
