// Simple shapes: their vertex grids, bounds and the script lines they write.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "engine/geom/SimpleGeom.h"
#include "engine/io/MemoryStream.h"

using namespace orka::tes2;
using namespace orka::tes2::geom;

namespace {

std::string scriptOf(IScriptWriter* writer) {
  auto* out = new io::MemoryStream();
  EXPECT_TRUE(writer->writeScript(static_cast<io::IMemoryStream*>(out)));
  std::string text(reinterpret_cast<const char*>(out->getBuffer()), out->getSize());
  out->release();
  return text;
}

TEST(SimpleGeom, TypeNamesReadWithoutCase) {
  const std::pair<const char*, SimpleGeomType> cases[] = {
      {"box", Box}, {"BOX", Box}, {"Plane", Plane}, {"plane", Plane}, {"Cube", Sphere}, {"1", Sphere}, {"", Sphere}};
  for (const auto& [text, type] : cases) EXPECT_EQ(parseSimpleGeomType(text), type) << text;
  EXPECT_EQ(simpleGeomTypeName(Box), "Box");
  EXPECT_EQ(simpleGeomTypeName(SimpleGeomType(7)), "");
}

TEST(SimpleGeom, SphereAndPlaneGrids) {
  const std::vector<SimpleVertex> sphere = buildSphere({40, 40});
  EXPECT_EQ(sphere.size(), 3042u * 3);
  std::set<std::pair<float, float>> grid;
  for (const SimpleVertex& v : sphere) {
    grid.insert({v.u, v.v});
    EXPECT_NEAR(v.x * v.x + v.y * v.y + v.z * v.z, 0.25f, 1e-5f);
  }
  EXPECT_EQ(grid.size(), 1600u);
  std::vector<SimpleVertex> plane;
  std::vector<uint16_t> indexes;
  buildPlane({40, 40}, plane, indexes);
  EXPECT_EQ(plane.size(), 1600u);
  EXPECT_EQ(indexes.size(), 3042u * 3);
  EXPECT_EQ(plane[0].ny, 1.0f);
  EXPECT_EQ(plane[0].nz, 0.0f);  // straight up, so the plane lights evenly
  // Below 2 in either direction there is no shape (and no endless loop at 0).
  for (Tesselation t : {Tesselation{1, 40}, Tesselation{40, 1}, Tesselation{0, 0}, Tesselation{0, 40}}) {
    EXPECT_TRUE(buildSphere(t).empty());
    buildPlane(t, plane, indexes);
    EXPECT_TRUE(plane.empty() && indexes.empty());
  }
  // A plane whose vertices 16-bit index values cannot reach is refused.
  buildPlane({300, 300}, plane, indexes);
  EXPECT_TRUE(plane.empty());
  EXPECT_EQ(boxVertices().size(), 36u);
}

TEST(SimpleGeom, InstanceBoundsScriptAndTesselation) {
  auto* t = new SimpleGeomTemplate();
  t->setName("ball");
  t->setColor({1, 0.5f, 0});
  auto* g = static_cast<SimpleGeom*>(static_cast<IGeometry*>(t->createGeometry()));
  EXPECT_EQ(scriptOf(g), "");
  g->setScale({1, 3, 2});
  EXPECT_FLOAT_EQ(g->getRadius(), 1.5f);
  EXPECT_FLOAT_EQ(g->getBoundingBox().min.y, -1.5f);
  EXPECT_FLOAT_EQ(g->getBoundingBox().max.z, 1.0f);
  EXPECT_FLOAT_EQ(g->getBoundingBox().min.x, -0.5f);
  g->setScale({1, 1, 1});
  g->setColor({0, 0, 1});
  EXPECT_EQ(scriptOf(g), "Object.geometry.color 0/0/1\n");
  g->setType(Plane);
  g->setShader("Shaders/Grid");
  EXPECT_EQ(scriptOf(g), "Object.geometry.type Plane\nObject.geometry.color 0/0/1\nObject.geometry.shader Shaders/Grid\n");
  EXPECT_EQ(scriptOf(t),
            "GeometryTemplate.create SimpleGeom ball\nGeometryTemplate.type Sphere\nGeometryTemplate.shader \n"
            "GeometryTemplate.color 1/0.5/0\nGeometryTemplate.scale 1/1/1\n");
  // The template's tesselation reaches the instances already made.
  t->setTesselation({3, 4});
  EXPECT_EQ(g->getSphereVertexCount(), 2u * 3 * 2 * 3);
  EXPECT_EQ(g->getPlaneIndexCount(), 2u * 3 * 2 * 3);
  Mat4 moved;
  moved.setRow(3, {5, 0, 0}, 1);
  g->setScale({2, 1, 1});
  g->setTransform(&moved);
  EXPECT_EQ(g->getTransform().at(0, 0), 2.0f);
  EXPECT_EQ(g->getTransform().at(3, 0), 5.0f);
  g->release();
  t->release();
}

}  // namespace
