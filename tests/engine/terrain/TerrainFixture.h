#pragma once
// A patch terrain world for tests: a device renderer on the headless device,
// a file manager over a temporary folder (the current folder while it lives),
// the texture and shader managers, the "PatchTerrain" sub-shader builder, a
// class registry with the geometry and both terrain modules, and helpers that
// write a test level's files.
#include <functional>
#include <memory>
#include <string>

#include "engine/terrain/PatchTerrain.h"
#include "engine/terrain/PatchTerrainGeometry.h"
#include "tests/engine/rend_dx8/RendererFixture.h"
#include "tests/engine/rend_dx8/TextureTestSupport.h"

namespace orka::tes2 {
class ShaderHandler;
class ShaderManager;
class TextureManager;
class IClassManager;
}

namespace orka::tes2::geom {
class PatchSubShaderBuilder;
}

namespace orka::tes2::test {

using HeightFunction = std::function<uint16_t(int x, int z)>;

// A DXT1 texture file of 16 x 16 texels, every block (c0, c1, indexes).
std::string dxt1File(uint16_t c0, uint16_t c1, uint32_t indexes);

class TerrainTest : public RendererTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // "level.raw": a side x side map of 16-bit samples.
  void writeHeightMap(int side, const HeightFunction& height);
  // The level of the checks: 1024 samples, 256 material cells (0x13 then
  // 0x0A alternating), tile textures ks00x00 .. ks07x07 (DXT1, grey 128).
  void writeTestLevel(const HeightFunction& height);
  // A PatchTerrain template named "terrain", active, its file "level".
  geom::PatchTerrain* makeTemplate();
  // createGeometry of the template; the terrain global holds the object.
  geom::PatchTerrainGeometry* createTerrain();
  // One console statement; its result text, and its return code in rc.
  std::string run(const std::string& statement, int* rc = nullptr);
  bool magick(const std::string& arguments);
  std::string fileBytes(const std::string& name) { return orka::test::readWholeFile(files->path() + "/" + name); }

  std::unique_ptr<DiskFiles> files;
  TextureManager* textures = nullptr;
  ShaderManager* shaders = nullptr;
  ShaderHandler* shaderHandler = nullptr;
  geom::PatchSubShaderBuilder* builder = nullptr;
  IClassManager* registry = nullptr;
  IClassManager* previousRegistry = nullptr;
  geom::PatchTerrain* terrainTemplate = nullptr;
  geom::IGeometry* geometry = nullptr;
};

// A vertical field of view looking along a direction from a position.
IRenderView* makeView(const Vec3& eye, const Vec3& target, float fov, float far);

}  // namespace orka::tes2::test
