// Makes the sample mod's models at build time:
//   kestal_make_content <output folder>
// Everything under the folder is named as the archive entry it becomes:
// "Objects/" (skeletons), "Animations/" (bone animations), "StandardMesh/"
// (meshes with their collision meshes, the soldier's skin), "TreeMesh/" and
// "Texture/" (the effects' cards under "Texture/Effects/"); beside them
// "Levels/Harbour/ObjectLightmaps/", packed into the sample level's archive
// under its folder. The soldier is a figure of boxes on a biped skeleton (its bone
// names are the ones the soldier code binds), animated by small tables of
// joint angles; the rifle, vehicles, buildings and trees are boxes, prisms
// and crossed leaf cards. Computed only, so every build makes the same bytes.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Mat4.h"
#include "engine/core/Quat.h"
#include "tools/content/ContentFiles.h"
#include "tools/content/SkeletonFile.h"
#include "tools/content/SkinFile.h"
#include "tools/content/StandardMeshFile.h"
#include "tools/content/TargaFile.h"
#include "tools/content/TreeMeshFile.h"

namespace {

namespace fs = std::filesystem;
using namespace orka::content;
using orka::tes2::Mat4;
using orka::tes2::Quat;
using orka::tes2::Vec3;

constexpr float c_pi = 3.14159265f;

fs::path g_out;
bool g_ok = true;

void put(const std::string& name, const std::string& bytes) { g_ok = writeContentFile(g_out / name, bytes) && g_ok; }

// Mesh building: boxes and prisms into one material, and their collision twins.
struct MeshPart {
  SmMaterial material;
  std::vector<uint16_t> vertexBone;  // the bone each vertex follows (skinned meshes)
};

MeshPart newPart(const std::string& name) {
  MeshPart part;
  part.material.name = name;
  part.material.vertexCount = 0;
  part.material.indexCount = 0;
  return part;
}

// The part of a texture a shape's faces are mapped onto (texture coordinates,
// v down from the picture's top row): a whole texture, or one field of an atlas.
struct UvRect {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};
constexpr UvRect c_wholeTexture{};

void addVertex(MeshPart& part, const Vec3& p, const Vec3& n, float u, float v, uint16_t bone,
               const UvRect& rect = c_wholeTexture) {
  u = rect.u0 + u * (rect.u1 - rect.u0);
  v = rect.v0 + v * (rect.v1 - rect.v0);
  part.material.vertices.insert(part.material.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, u, v});
  part.vertexBone.push_back(bone);
  ++part.material.vertexCount;
}

// A box from min to max: four vertices a face so every face has its own normal.
// Its faces take `rect`, the one facing +y (the soldier's front) `front`.
void addBox(MeshPart& part, const Vec3& min, const Vec3& max, uint16_t bone = 0, const UvRect& rect = c_wholeTexture,
            const std::optional<UvRect>& front = std::nullopt) {
  const Vec3 c[8] = {{min.x, min.y, min.z}, {max.x, min.y, min.z}, {max.x, max.y, min.z}, {min.x, max.y, min.z},
                     {min.x, min.y, max.z}, {max.x, min.y, max.z}, {max.x, max.y, max.z}, {min.x, max.y, max.z}};
  struct Face {
    int v[4];
    Vec3 normal;
  };
  const Face faces[6] = {{{0, 3, 2, 1}, {0, 0, -1}}, {{4, 5, 6, 7}, {0, 0, 1}}, {{0, 1, 5, 4}, {0, -1, 0}},
                         {{3, 7, 6, 2}, {0, 1, 0}},  {{0, 4, 7, 3}, {-1, 0, 0}}, {{1, 2, 6, 5}, {1, 0, 0}}};
  const float uv[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
  for (const Face& f : faces) {
    const auto base = uint16_t(part.material.vertexCount);
    const UvRect& faceRect = front && f.normal.y > 0 ? *front : rect;
    for (int k = 0; k < 4; ++k) addVertex(part, c[f.v[k]], f.normal, uv[k][0], uv[k][1], bone, faceRect);
    part.material.indexes.insert(part.material.indexes.end(),
                                 {base, uint16_t(base + 1), uint16_t(base + 2), base, uint16_t(base + 2), uint16_t(base + 3)});
    part.material.indexCount += 6;
  }
}

// A prism of `sides` round the axis from a to b (axis along x, y or z).
void addPrism(MeshPart& part, const Vec3& a, const Vec3& b, float radius, int sides, uint16_t bone = 0,
              const UvRect& rect = c_wholeTexture) {
  const Vec3 axis = b - a;
  const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
  const Vec3 d(axis.x / length, axis.y / length, axis.z / length);
  const Vec3 side = std::fabs(d.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
  Vec3 u(d.y * side.z - d.z * side.y, d.z * side.x - d.x * side.z, d.x * side.y - d.y * side.x);
  const float ul = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
  u = Vec3(u.x / ul, u.y / ul, u.z / ul);
  const Vec3 w(d.y * u.z - d.z * u.y, d.z * u.x - d.x * u.z, d.x * u.y - d.y * u.x);
  for (int s = 0; s < sides; ++s) {
    const float a0 = 2 * c_pi * float(s) / float(sides), a1 = 2 * c_pi * float(s + 1) / float(sides);
    const Vec3 n0 = u * std::cos(a0) + w * std::sin(a0), n1 = u * std::cos(a1) + w * std::sin(a1);
    const auto base = uint16_t(part.material.vertexCount);
    addVertex(part, a + n0 * radius, n0, float(s) / float(sides), 1, bone, rect);
    addVertex(part, b + n0 * radius, n0, float(s) / float(sides), 0, bone, rect);
    addVertex(part, b + n1 * radius, n1, float(s + 1) / float(sides), 0, bone, rect);
    addVertex(part, a + n1 * radius, n1, float(s + 1) / float(sides), 1, bone, rect);
    part.material.indexes.insert(part.material.indexes.end(),
                                 {base, uint16_t(base + 1), uint16_t(base + 2), base, uint16_t(base + 2), uint16_t(base + 3)});
    part.material.indexCount += 6;
    // The caps as fans from their centres.
    for (const auto& [centre, normal, n, m] :
         {std::tuple{a, d * -1.0f, n1, n0}, std::tuple{b, d, n0, n1}}) {
      const auto cap = uint16_t(part.material.vertexCount);
      addVertex(part, centre, normal, 0.5f, 0.5f, bone, rect);
      addVertex(part, centre + n * radius, normal, 0, 0, bone, rect);
      addVertex(part, centre + m * radius, normal, 1, 0, bone, rect);
      part.material.indexes.insert(part.material.indexes.end(), {cap, uint16_t(cap + 1), uint16_t(cap + 2)});
      part.material.indexCount += 3;
    }
  }
}

// The faces of a six-sided hull by its corners, in addBox's corner order
// (the low face's four, x then z, then the high face's), each face outward.
constexpr int c_hullQuads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {3, 7, 6, 2}, {0, 4, 7, 3}, {1, 2, 6, 5}};

// The collision twin of a six-sided hull: its corners, twelve outward triangles.
void addCollisionHull(CollisionMeshDef& mesh, const std::array<Vec3, 8>& corners, uint16_t material) {
  const auto b = uint16_t(mesh.vertices.size());
  mesh.vertices.insert(mesh.vertices.end(), corners.begin(), corners.end());
  for (const auto& q : c_hullQuads) {
    mesh.triangles.push_back({{uint16_t(b + q[0]), uint16_t(b + q[1]), uint16_t(b + q[2])}, material});
    mesh.triangles.push_back({{uint16_t(b + q[0]), uint16_t(b + q[2]), uint16_t(b + q[3])}, material});
  }
}

void addCollisionBox(CollisionMeshDef& mesh, const Vec3& min, const Vec3& max, uint16_t material) {
  addCollisionHull(mesh,
                   {Vec3{min.x, min.y, min.z}, {max.x, min.y, min.z}, {max.x, max.y, min.z}, {min.x, max.y, min.z},
                    {min.x, min.y, max.z}, {max.x, min.y, max.z}, {max.x, max.y, max.z}, {min.x, max.y, max.z}},
                   material);
}

// A material's sub-shader name: the game finds "StandardMesh/<mesh>/<material>"
// by splitting at the last "/" into the shader file and the name in it, so the
// name is one path segment ("Vehicles/Jeep" becomes "Vehicles_Jeep"); the
// texture keeps the material's full name.
std::string subShaderName(std::string material) {
  std::replace(material.begin(), material.end(), '/', '_');
  return material;
}

// A mesh file of the parts as one lod, a collision lod and its bounds (the
// parts' own unless given); a mesh that casts a shadow has its lod again as
// its shadow mesh.
void putMesh(const std::string& name, const std::vector<MeshPart>& parts, const std::vector<CollisionMeshDef>& collisions,
             const std::optional<std::pair<Vec3, Vec3>>& bounds = std::nullopt, bool lightmap = false,
             bool castsShadow = false, const std::vector<std::vector<Vec3>>& portals = {}) {
  StandardMeshFile file;
  file.version = 10;
  file.lightmap = lightmap;
  file.portalPolygons = portals;
  SmLod lod;
  Vec3 min(1e9f, 1e9f, 1e9f), max(-1e9f, -1e9f, -1e9f);
  for (const MeshPart& part : parts) {
    lod.push_back(part.material);
    lod.back().name = subShaderName(part.material.name);
    const size_t floats = part.material.stride / 4;
    for (size_t i = 0; i < part.material.vertices.size(); i += floats) {
      const Vec3 p(part.material.vertices[i], part.material.vertices[i + 1], part.material.vertices[i + 2]);
      min = Vec3(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
      max = Vec3(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
    }
  }
  file.min = bounds ? bounds->first : min;
  file.max = bounds ? bounds->second : max;
  file.lods = {lod};
  if (castsShadow) file.shadows = {lod};
  file.collisions = collisions;
  put("StandardMesh/" + name + ".sm", file.bytes());
  // Its shader file: each material drawn with the texture of its name, lit.
  std::string shaders;
  std::set<std::string> named;
  for (const MeshPart& part : parts)
    if (named.insert(part.material.name).second)
      shaders += "subshader \"" + subShaderName(part.material.name) + "\" \"StandardMesh\" { texture \"Texture/" +
                 part.material.name + "\"; }\n";
  put("StandardMesh/" + name + ".tsh", shaders);
}

// Textures: a base colour with a light pattern so surfaces read at a distance.
void putTexture(const std::string& name, int size, double r, double g, double b,
                const std::function<double(int, int)>& shade = {}, bool alpha = false,
                const std::function<bool(int, int)>& opaque = {}) {
  std::vector<Rgba> pixels;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double s = shade ? shade(x, y) : (((x / 8 + y / 8) & 1) ? 1.0 : 0.9);
      pixels.push_back({byteOf(r * s), byteOf(g * s), byteOf(b * s), uint8_t(!opaque || opaque(x, y) ? 255 : 0)});
    }
  }
  put("Texture/" + name + ".tga", targaFile(size, size, pixels, alpha));
}

// A texture of any picture: the colour of each texel (0..1 a component).
struct Colour {
  double r, g, b;
};
Colour operator*(const Colour& c, double s) { return {c.r * s, c.g * s, c.b * s}; }
Colour mix(const Colour& a, const Colour& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

void putPicture(const std::string& name, int size, const std::function<Colour(int, int)>& colourAt) {
  std::vector<Rgba> pixels;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const Colour c = colourAt(x, y);
      pixels.push_back({byteOf(c.r), byteOf(c.g), byteOf(c.b), 255});
    }
  put("Texture/" + name + ".tga", targaFile(size, size, pixels));
}

// A fixed hash of a lattice point to 0..1, and value noise over it that tiles
// with the period (so a texture's edges meet): the same numbers on every build.
double latticeValue(int x, int y, int seed) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return double((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}
double smoothNoise(double x, double y, int period, int seed) {
  const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  const double fx = x - x0, fy = y - y0;
  const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const auto at = [&](int dx, int dy) {
    return latticeValue(((x0 + dx) % period + period) % period, ((y0 + dy) % period + period) % period, seed);
  };
  const double top = at(0, 0) + (at(1, 0) - at(0, 0)) * sx, bottom = at(0, 1) + (at(1, 1) - at(0, 1)) * sx;
  return top + (bottom - top) * sy;
}
// Cloth: a fine weave and a soft mottle, round 1.
double clothShade(int x, int y, int seed) {
  const double weave = ((x + y) % 2) ? 0.03 : -0.03;
  return 0.92 + 0.16 * smoothNoise(x / 8.0, y / 8.0, 64, seed) + weave + 0.05 * (latticeValue(x, y, seed) - 0.5);
}

// --- The soldier ---------------------------------------------------------
// The skeleton stands z-up with its root at the hips; the figure faces +y.
struct BoneDef {
  const char* name;
  int parent;
  Vec3 offset;      // from the parent at rest
  Vec3 boxMin, boxMax;  // the body part round the bone, in its own frame
};

const BoneDef c_bones[] = {
    {"Bip01", -1, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {"Bip01 Pelvis", 0, {0, 0, 0}, {-0.17f, -0.1f, -0.12f}, {0.17f, 0.1f, 0.08f}},
    {"Bip01 Spine", 1, {0, 0, 0.08f}, {-0.19f, -0.11f, 0.0f}, {0.19f, 0.11f, 0.25f}},
    {"Bip01 Spine1", 2, {0, 0, 0.25f}, {-0.21f, -0.12f, 0.0f}, {0.21f, 0.12f, 0.22f}},
    {"Bip01 Neck", 3, {0, 0, 0.24f}, {-0.05f, -0.05f, 0.0f}, {0.05f, 0.05f, 0.08f}},
    {"Bip01 Head", 4, {0, 0, 0.08f}, {-0.1f, -0.11f, 0.0f}, {0.1f, 0.11f, 0.24f}},
    {"Bip01 L UpperArm", 3, {-0.25f, 0, 0.2f}, {-0.06f, -0.06f, -0.3f}, {0.06f, 0.06f, 0.02f}},
    {"Bip01 L Forearm", 6, {0, 0, -0.3f}, {-0.05f, -0.05f, -0.26f}, {0.05f, 0.05f, 0.0f}},
    {"Bip01 L Hand", 7, {0, 0, -0.27f}, {-0.04f, -0.05f, -0.1f}, {0.04f, 0.05f, 0.0f}},
    {"Bip01 R UpperArm", 3, {0.25f, 0, 0.2f}, {-0.06f, -0.06f, -0.3f}, {0.06f, 0.06f, 0.02f}},
    {"Bip01 R Forearm", 9, {0, 0, -0.3f}, {-0.05f, -0.05f, -0.26f}, {0.05f, 0.05f, 0.0f}},
    {"Bip01 R Hand", 10, {0, 0, -0.27f}, {-0.04f, -0.05f, -0.1f}, {0.04f, 0.05f, 0.0f}},
    {"Bip01 L Thigh", 1, {-0.1f, 0, -0.08f}, {-0.08f, -0.08f, -0.42f}, {0.08f, 0.08f, 0.0f}},
    {"Bip01 L Calf", 12, {0, 0, -0.43f}, {-0.065f, -0.065f, -0.42f}, {0.065f, 0.065f, 0.0f}},
    {"Bip01 L Foot", 13, {0, 0, -0.43f}, {-0.06f, -0.06f, -0.1f}, {0.06f, 0.2f, -0.02f}},
    {"Bip01 R Thigh", 1, {0.1f, 0, -0.08f}, {-0.08f, -0.08f, -0.42f}, {0.08f, 0.08f, 0.0f}},
    {"Bip01 R Calf", 15, {0, 0, -0.43f}, {-0.065f, -0.065f, -0.42f}, {0.065f, 0.065f, 0.0f}},
    {"Bip01 R Foot", 16, {0, 0, -0.43f}, {-0.06f, -0.06f, -0.1f}, {0.06f, 0.2f, -0.02f}},
};
constexpr int c_boneCount = int(sizeof c_bones / sizeof c_bones[0]);

int boneIndex(const char* name) {
  for (int b = 0; b < c_boneCount; ++b)
    if (std::string(c_bones[b].name) == name) return b;
  return 0;
}

Vec3 restPosition(int bone) {
  Vec3 p;
  for (int b = bone; b >= 0; b = c_bones[b].parent) p = p + c_bones[b].offset;
  return p;
}

Mat4 translation(const Vec3& t) {
  Mat4 m;
  m.setRow(3, t, 1.0f);
  return m;
}

void putSoldierSkeleton() {
  std::vector<SkeletonBoneDef> bones;
  for (const BoneDef& b : c_bones)
    bones.emplace_back(b.name, b.parent < 0 ? uint16_t(0xFFFF) : uint16_t(b.parent), translation(b.offset));
  put("Objects/Soldiers/Soldier.ske", writeSkeletonFile(2, bones));
}

// The soldier's atlas: 128 x 128 texels in fields of 32 (the cloth's two of
// 64), one picture per team. Each body part takes the field of its stuff.
enum class Field { Tunic, Trousers, TunicFront, ChestFront, Skin, Face, Helmet, Belt, Boots, Pack };
struct FieldPlace {
  Field field;
  int x, y, size;
};
constexpr FieldPlace c_fields[] = {{Field::Tunic, 0, 0, 64},       {Field::Trousers, 64, 0, 64},
                                   {Field::TunicFront, 0, 64, 32}, {Field::ChestFront, 32, 64, 32},
                                   {Field::Skin, 64, 64, 32},      {Field::Face, 96, 64, 32},
                                   {Field::Helmet, 0, 96, 32},     {Field::Belt, 32, 96, 32},
                                   {Field::Boots, 64, 96, 32},     {Field::Pack, 96, 96, 32}};
constexpr int c_atlasSize = 128;

// A field's texture coordinates, a texel inside its edges so that filtering
// takes nothing of its neighbours.
UvRect fieldRect(Field field) {
  for (const FieldPlace& f : c_fields)
    if (f.field == field) {
      const float texel = 1.0f / c_atlasSize;
      return {float(f.x + 1) * texel, float(f.y + 1) * texel, float(f.x + f.size - 1) * texel,
              float(f.y + f.size - 1) * texel};
    }
  return c_wholeTexture;
}

// Each team's cloth tells it at a distance where no badge reads: the axis
// soldier's blue field grey, the allied soldier's tan khaki, both apart from
// the olive ground; helmets, belts and boots in the team's kit, the same skin.
struct TeamKit {
  const char* name;
  Colour tunic, trousers, helmet, belt, boots, pack;
};
const TeamKit c_kits[] = {
    {"SoldierAxis", {0.36, 0.41, 0.54}, {0.31, 0.35, 0.46}, {0.33, 0.37, 0.42}, {0.13, 0.12, 0.11}, {0.1, 0.1, 0.1},
     {0.3, 0.33, 0.36}},
    {"SoldierAllied", {0.58, 0.46, 0.26}, {0.52, 0.42, 0.27}, {0.38, 0.37, 0.22}, {0.62, 0.55, 0.37},
     {0.33, 0.22, 0.14}, {0.5, 0.46, 0.3}},
};
constexpr Colour c_skin{0.8, 0.62, 0.5};

// A texel of a field, (x, y) inside it (0 at its top left).
Colour fieldTexel(const TeamKit& kit, Field field, int x, int y, int size) {
  const double cloth = clothShade(x, y, int(field));
  switch (field) {
    case Field::Tunic: return kit.tunic * cloth;
    case Field::Trousers: return kit.trousers * cloth;
    case Field::TunicFront: {
      // A placket down the middle with its buttons.
      const bool placket = x == 15 || x == 16;
      const bool button = (x >= 14 && x <= 17) && (y % 8 >= 3 && y % 8 <= 5);
      return button ? Colour{0.2, 0.2, 0.18} : kit.tunic * (cloth * (placket ? 0.82 : 1.0));
    }
    case Field::ChestFront: {
      // Two breast pockets with their flaps, the placket between them.
      const bool pocket = (x >= 4 && x <= 13) || (x >= 18 && x <= 27);
      const bool edge = pocket && (y == 8 || y == 22 || x == 4 || x == 13 || x == 18 || x == 27) && y >= 8 && y <= 22;
      const bool flap = pocket && y >= 8 && y <= 12;
      const double shade = (x == 15 || x == 16) ? 0.82 : edge ? 0.75 : flap ? 0.9 : 1.0;
      return kit.tunic * (cloth * shade);
    }
    case Field::Skin: return c_skin * (0.95 + 0.05 * smoothNoise(x / 4.0, y / 4.0, 8, 7));
    case Field::Face: {
      // Brows and eyes in the upper half, a mouth below, a shaded nose between.
      const int cx = size / 2;
      const bool eye = (y >= 12 && y <= 14) && ((x >= cx - 9 && x <= cx - 5) || (x >= cx + 4 && x <= cx + 8));
      const bool brow = y == 10 && ((x >= cx - 10 && x <= cx - 4) || (x >= cx + 3 && x <= cx + 9));
      const bool nose = (x >= cx - 1 && x <= cx) && y >= 14 && y <= 19;
      const bool mouth = y == 23 && x >= cx - 5 && x <= cx + 4;
      if (eye) return x % 5 == 2 ? Colour{0.1, 0.08, 0.06} : Colour{0.9, 0.88, 0.85};
      if (brow) return {0.3, 0.22, 0.15};
      if (mouth) return {0.55, 0.3, 0.28};
      return c_skin * (nose ? 0.85 : 1.0);
    }
    case Field::Helmet:
      return kit.helmet * (0.9 + 0.1 * smoothNoise(x / 4.0, y / 4.0, 8, 11) + (y < 3 ? 0.08 : 0.0));
    case Field::Belt: {
      const bool buckle = x >= 13 && x <= 18 && y >= 10 && y <= 21;
      return buckle ? Colour{0.55, 0.52, 0.45} : kit.belt * (0.9 + 0.1 * latticeValue(x, y, 5));
    }
    case Field::Boots: return kit.boots * (0.85 + 0.15 * smoothNoise(x / 4.0, y / 4.0, 8, 13));
    case Field::Pack: {
      const bool strap = x % 16 == 3 || x % 16 == 4;
      return kit.pack * (cloth * (strap ? 0.8 : 1.0));
    }
  }
  return kit.tunic;
}

void putSoldierAtlases() {
  for (const TeamKit& kit : c_kits)
    putPicture(std::string("Soldier/") + kit.name, c_atlasSize, [&kit](int x, int y) {
      for (const FieldPlace& f : c_fields)
        if (x >= f.x && x < f.x + f.size && y >= f.y && y < f.y + f.size)
          return fieldTexel(kit, f.field, x - f.x, y - f.y, f.size);
      return kit.tunic;
    });
}

// The figure: head, torso, arms and legs round the bones, each vertex
// following its bone (limbs as six-sided prisms, the torso, head and feet
// boxes, a helmet and a pack); one mesh, the team's material name picks its
// atlas.
void putSoldierMesh() {
  MeshPart body = newPart("Soldier");
  const auto bone = [](const char* name) { return uint16_t(boneIndex(name)); };
  const auto at = [](const char* name) { return restPosition(boneIndex(name)); };
  const auto box = [&](const char* name, const Vec3& min, const Vec3& max, Field field,
                       std::optional<Field> front = std::nullopt) {
    addBox(body, at(name) + min, at(name) + max, bone(name), fieldRect(field),
           front ? std::optional<UvRect>(fieldRect(*front)) : std::nullopt);
  };
  const auto limb = [&](const char* name, float from, float to, float radius, Field field) {
    addPrism(body, at(name) + Vec3(0, 0, from), at(name) + Vec3(0, 0, to), radius, 6, bone(name), fieldRect(field));
  };
  box("Bip01 Pelvis", {-0.17f, -0.1f, -0.12f}, {0.17f, 0.1f, 0.05f}, Field::Trousers);
  box("Bip01 Pelvis", {-0.18f, -0.11f, 0.03f}, {0.18f, 0.11f, 0.09f}, Field::Belt);
  box("Bip01 Spine", {-0.19f, -0.11f, 0.0f}, {0.19f, 0.11f, 0.25f}, Field::Tunic, Field::TunicFront);
  box("Bip01 Spine1", {-0.21f, -0.12f, 0.0f}, {0.21f, 0.12f, 0.2f}, Field::Tunic, Field::ChestFront);
  box("Bip01 Spine1", {-0.17f, -0.1f, 0.2f}, {0.17f, 0.1f, 0.25f}, Field::Tunic);  // the shoulders' slope
  box("Bip01 Spine1", {-0.14f, -0.2f, -0.02f}, {0.14f, -0.12f, 0.2f}, Field::Pack);
  limb("Bip01 Neck", 0.0f, 0.09f, 0.05f, Field::Skin);
  box("Bip01 Head", {-0.09f, -0.1f, 0.0f}, {0.09f, 0.1f, 0.2f}, Field::Skin, Field::Face);
  limb("Bip01 Head", 0.12f, 0.24f, 0.13f, Field::Helmet);
  limb("Bip01 Head", 0.24f, 0.28f, 0.095f, Field::Helmet);
  for (const char* side : {"L", "R"}) {
    const std::string s = std::string("Bip01 ") + side + " ";
    limb((s + "UpperArm").c_str(), 0.03f, -0.3f, 0.06f, Field::Tunic);
    limb((s + "Forearm").c_str(), 0.0f, -0.26f, 0.05f, Field::Tunic);
    box((s + "Hand").c_str(), {-0.035f, -0.045f, -0.1f}, {0.035f, 0.045f, 0.0f}, Field::Skin);
    limb((s + "Thigh").c_str(), 0.02f, -0.43f, 0.08f, Field::Trousers);
    limb((s + "Calf").c_str(), 0.0f, -0.25f, 0.065f, Field::Trousers);
    limb((s + "Calf").c_str(), -0.23f, -0.43f, 0.07f, Field::Boots);
    box((s + "Foot").c_str(), {-0.06f, -0.06f, -0.1f}, {0.06f, 0.2f, -0.02f}, Field::Boots);
  }
  std::vector<SkinVertexDef> skin;
  for (uint32_t v = 0; v < body.material.vertexCount; ++v) {
    const Vec3 p(body.material.vertices[v * 8], body.material.vertices[v * 8 + 1], body.material.vertices[v * 8 + 2]);
    const uint16_t b = body.vertexBone[v];
    skin.push_back({p, {{b, 1.0f, p - restPosition(b)}}});
  }
  std::vector<std::string> names;
  for (const BoneDef& b : c_bones) names.push_back(b.name);
  put("StandardMesh/Soldier/Soldier.skn", writeSkinFile(2, skin, names));
  for (const char* team : {"SoldierAxis", "SoldierAllied"}) {
    MeshPart teamBody = body;
    teamBody.material.name = std::string("Soldier/") + team;
    // The skinned vertices sit round the hips, z up; the bounds are the
    // figure as it stands in the soldier's frame (y up, the soles a metre
    // below the origin, where his collision body meets the ground), so that
    // the object grid's line and sphere queries reach his head.
    // Its lod again as the shadow mesh: drawn into the shadow texture when
    // the figure has no skeleton to skin it by.
    putMesh(std::string("Soldier/") + team, {teamBody}, {}, std::pair{Vec3(-0.5f, -1.02f, -0.5f), Vec3(0.5f, 1.03f, 0.5f)},
            false, true);
  }
  putSoldierAtlases();
}

// The arms a player sees in his own eyes' view, where the skinned figure
// does not show: each forearm and hand a mesh of its own, held at its bone
// as the soldier places a part bound to one (turned half round about its up
// axis: the limb runs along +z from the joint). A little smaller than the
// figure's own, so that seen from outside the figure hides them; the hands
// bare, the sleeves one grey drab for both teams (the HUD's goldens behind
// them need not depend on the side the server gives a player).
void putFirstPersonArms() {
  const BoneDef& forearm = c_bones[boneIndex("Bip01 R Forearm")];
  const BoneDef& hand = c_bones[boneIndex("Bip01 R Hand")];
  const auto turned = [](const BoneDef& b, float grow) {
    return std::pair{Vec3(-b.boxMax.x - grow, b.boxMin.y - grow, -b.boxMax.z - grow),
                     Vec3(-b.boxMin.x + grow, b.boxMax.y + grow, -b.boxMin.z + grow)};
  };
  MeshPart bare = newPart("Soldier/Hand1p");
  const auto [handMin, handMax] = turned(hand, -0.004f);
  addBox(bare, handMin, handMax);
  putMesh("Soldier/Hand1p", {bare}, {});
  putPicture("Soldier/Hand1p", 32,
             [](int x, int y) { return Colour{0.6, 0.46, 0.37} * (0.95 + 0.05 * smoothNoise(x / 4.0, y / 4.0, 8, 7)); });
  MeshPart sleeve = newPart("Soldier/Forearm1p");
  const auto [sleeveMin, sleeveMax] = turned(forearm, -0.004f);
  addBox(sleeve, sleeveMin, sleeveMax);
  putMesh("Soldier/Forearm1p", {sleeve}, {});
  putPicture("Soldier/Forearm1p", 32, [](int x, int y) { return Colour{0.42, 0.42, 0.36} * clothShade(x, y, 9); });
}

// Joint angles (degrees about the bone's x axis, which swings a limb forward
// and back) a frame; bones not named keep their rest pose.
struct Pose {
  float angle[c_boneCount] = {};
  Vec3 rootMove;             // the hips' shift (crouching, lying)
  float rootTilt = 0;        // the whole body's turn about x (lying, falling)
  // For the first-person arms only: a limb's turn about its parent's long
  // axis after the swing (across the body), its roll about its own, and its
  // joint moved from where it rests.
  float side[c_boneCount] = {};
  float roll[c_boneCount] = {};
  Vec3 shift[c_boneCount];
};

Quat turnX(float degrees) {
  const float h = degrees * c_pi / 360.0f;
  return Quat(std::sin(h), 0, 0, std::cos(h));
}

Quat turnZ(float degrees) {
  const float h = degrees * c_pi / 360.0f;
  return Quat(0, 0, std::sin(h), std::cos(h));
}

// The bone's roll, then its swing, then its turn to the side.
Quat boneTurn(const Pose& pose, int bone) {
  if (pose.side[bone] == 0 && pose.roll[bone] == 0) return turnX(pose.angle[bone]);
  Mat4 rolled, turned;
  rolled.multiply(turnZ(pose.roll[bone]).toMatrix(), turnX(pose.angle[bone]).toMatrix());
  turned.multiply(rolled, turnZ(pose.side[bone]).toMatrix());
  Quat q;
  q.fromMatrix(turned);
  return q;
}

// Whether the bone is the spine or hangs from it (head and arms).
bool inUpperBody(int bone) {
  for (int b = bone; b >= 0; b = c_bones[b].parent)
    if (std::string(c_bones[b].name) == "Bip01 Spine") return true;
  return false;
}

// The lower body's clips pose the whole figure; the upper body's clip is
// sampled after it each frame and so carries only the spine and what hangs
// from it, leaving the hips and legs to the lower body's clip.
enum class ClipBody { Whole, Upper };

void putClip(const std::string& name, int frames, const std::function<void(Pose&, float)>& poseAt,
             ClipBody body = ClipBody::Whole) {
  std::vector<std::vector<Quat>> rotations(c_boneCount);
  std::vector<std::vector<Vec3>> moves(c_boneCount);
  for (int f = 0; f < frames; ++f) {
    Pose pose;
    poseAt(pose, frames > 1 ? float(f) / float(frames - 1) : 0.0f);
    for (int b = 0; b < c_boneCount; ++b) {
      rotations[size_t(b)].push_back(b == 0 ? turnX(pose.rootTilt) : boneTurn(pose, b));
      moves[size_t(b)].push_back(b == 0 ? pose.rootMove : c_bones[b].offset + pose.shift[b]);
    }
  }
  std::vector<AnimationBoneDef> bones;
  for (int b = 0; b < c_boneCount; ++b)
    if (body == ClipBody::Whole || inUpperBody(b))
      bones.push_back(sampledBone(c_bones[b].name, rotations[size_t(b)], moves[size_t(b)], 14));
  put("Animations/Soldier/" + name + ".baf", writeBoneAnimationFile(bones, frames, 14));
}

void putSoldierAnimations() {
  const int lThigh = boneIndex("Bip01 L Thigh"), rThigh = boneIndex("Bip01 R Thigh");
  const int lCalf = boneIndex("Bip01 L Calf"), rCalf = boneIndex("Bip01 R Calf");
  const int lArm = boneIndex("Bip01 L UpperArm"), rArm = boneIndex("Bip01 R UpperArm");
  const int lFore = boneIndex("Bip01 L Forearm"), rFore = boneIndex("Bip01 R Forearm");
  const int rHand = boneIndex("Bip01 R Hand");
  const int spine = boneIndex("Bip01 Spine"), head = boneIndex("Bip01 Head");
  auto stride = [&](Pose& p, float t, float swing, float bend) {
    const float s = std::sin(2 * c_pi * t);
    p.angle[lThigh] = swing * s;
    p.angle[rThigh] = -swing * s;
    p.angle[lCalf] = -bend * std::max(0.0f, -s);
    p.angle[rCalf] = -bend * std::max(0.0f, s);
    p.angle[lArm] = -0.6f * swing * s;
    p.angle[rArm] = 0.6f * swing * s;
    p.rootMove = {0, 0, -0.02f * std::fabs(s)};
  };
  auto aim = [&](Pose& p) {
    p.angle[rArm] = 80;
    p.angle[rFore] = 10;
    p.angle[lArm] = 75;
    p.angle[lFore] = 25;
  };
  putClip("Stand", 40, [&](Pose& p, float t) { p.angle[spine] = 2.0f * std::sin(2 * c_pi * t); });
  putClip("Walk", 32, [&](Pose& p, float t) { stride(p, t, 22, 30); });
  // The run starts mid-stride, a leg reaching forward: a held first frame
  // shows a runner, not a man standing.
  putClip("Run", 20, [&](Pose& p, float t) {
    stride(p, t + 0.25f, 38, 70);
    p.angle[spine] = 10;
  });
  putClip("Crouch", 20, [&](Pose& p, float) {
    p.angle[lThigh] = p.angle[rThigh] = 80;
    p.angle[lCalf] = p.angle[rCalf] = -110;
    p.rootMove = {0, 0, -0.42f};
  });
  // Lying on his front, the way he faces (where the arms aim and the knees
  // bend), his head raised to look ahead. (Tilted the other way he lay on
  // his back, and the aiming clip held his arms up at the sky.)
  putClip("Prone", 20, [&](Pose& p, float) {
    p.rootTilt = -88;
    p.rootMove = {0, 0, -0.8f};
    p.angle[head] = 45;
  });
  // Lying, the rifle is held ahead of the head, the arms along the ground.
  auto proneAim = [&](Pose& p) {
    p.angle[rArm] = 165;
    p.angle[rFore] = 5;
    p.angle[lArm] = 160;
    p.angle[lFore] = 10;
    p.angle[head] = 45;
  };
  // Firing kicks the arms; reloading drops the rifle hand and brings the other to it.
  auto fire = [&](Pose& p, float t) {
    const float kick = 8.0f * std::sin(c_pi * t);
    p.angle[rArm] += kick;
    p.angle[lArm] += kick;
    p.angle[spine] = -0.5f * kick;
  };
  auto reload = [&](Pose& p, float t) {
    const float dip = std::sin(c_pi * t);
    p.angle[rArm] -= 50 * dip;
    p.angle[lFore] += 60 * dip;
    p.angle[head] += 20 * dip;
  };
  putClip("Aim", 20, [&](Pose& p, float) { aim(p); }, ClipBody::Upper);
  putClip("Fire", 8, [&](Pose& p, float t) {
    aim(p);
    fire(p, t);
  }, ClipBody::Upper);
  putClip("Reload", 30, [&](Pose& p, float t) {
    aim(p);
    reload(p, t);
  }, ClipBody::Upper);
  // In his own eyes' view only the arms are posed, the skeleton hung from the
  // eyes (the soldier template's first-person hands offset): the rifle hand
  // of the aim above, with the body held still, so the rifle points where he
  // looks; a shot pushes it back a little and up, a reload drops it out of
  // view. The shoulders come forward (the body behind the eyes is never
  // seen) so that both hands show on the rifle in the lower right: the
  // right hand on the grip, the rifle canted so the hand shows beside the
  // stock, the left hand reaching across under the fore-end.
  auto aim1p = [&](Pose& p) {
    p.angle[rArm] = 80;
    p.angle[rFore] = 10;
    p.roll[rHand] = -25;
    p.shift[rArm] = {0, -0.15f, 0};
    p.angle[lArm] = 72;
    p.side[lArm] = -62;
    p.angle[lFore] = 58;
    p.side[lFore] = 60;
    p.shift[lArm] = {0.15f, -0.465f, -0.022f};
  };
  putClip("Aim1p", 20, [&](Pose& p, float) { aim1p(p); }, ClipBody::Upper);
  putClip("Fire1p", 8, [&](Pose& p, float t) {
    aim1p(p);
    const float kick = std::sin(c_pi * t);
    p.angle[rArm] += 3.0f * kick;
    p.angle[rFore] -= 1.0f * kick;
  }, ClipBody::Upper);
  putClip("Reload1p", 30, [&](Pose& p, float t) {
    aim1p(p);
    const float dip = std::sin(c_pi * t);
    p.angle[rArm] -= 50 * dip;
    p.angle[lFore] += 60 * dip;
  }, ClipBody::Upper);
  putClip("ProneAim", 20, [&](Pose& p, float) { proneAim(p); }, ClipBody::Upper);
  putClip("ProneFire", 8, [&](Pose& p, float t) {
    proneAim(p);
    fire(p, t);
  }, ClipBody::Upper);
  putClip("ProneReload", 30, [&](Pose& p, float t) {
    proneAim(p);
    reload(p, t);
  }, ClipBody::Upper);
  putClip("Die", 30, [&](Pose& p, float t) {
    p.rootTilt = -85 * t * t;
    p.rootMove = {0, 0, -0.8f * t};
    p.angle[lArm] = p.angle[rArm] = 40 * t;
    p.angle[lThigh] = 20 * t;
  });
}

// --- Weapons -------------------------------------------------------------
void putWeapons() {
  // The rifle is held by its grip: it is drawn in the right hand bone's frame,
  // which points along the aiming arm (-z ahead, -y up, as the aim clips
  // turn it), the grip at the origin, the body above the hand, the muzzle 0.75
  // ahead of it (where the sample level's arms put the flash).
  // The barrel runs along the top of the body, so that seen from behind (his
  // own eyes' view) it reaches on past the body's front.
  // Its texture's left half is the stock's wood, the right half blued steel.
  constexpr UvRect wood{0.02f, 0.02f, 0.48f, 0.98f}, steel{0.52f, 0.02f, 0.98f, 0.98f};
  MeshPart rifle = newPart("Weapons/Rifle");
  addBox(rifle, {-0.025f, -0.1f, -0.25f}, {0.025f, -0.04f, 0.35f}, 0, wood);  // stock and body
  addPrism(rifle, {0, -0.1f, -0.3f}, {0, -0.1f, -0.75f}, 0.012f, 6, 0, steel);  // barrel
  addBox(rifle, {-0.004f, -0.135f, -0.72f}, {0.004f, -0.1f, -0.7f}, 0, steel);  // front sight
  addBox(rifle, {-0.015f, -0.04f, -0.2f}, {0.015f, 0.05f, -0.12f}, 0, steel);  // magazine
  putMesh("Weapons/Rifle", {rifle}, {});
  MeshPart bullet = newPart("Weapons/Bullet");
  addPrism(bullet, {0, -0.02f, 0}, {0, 0.02f, 0}, 0.004f, 4);
  putMesh("Weapons/Bullet", {bullet}, {});
  // The tracer's streak: a thin rod 1 cm long behind the round's nose, which
  // the flight stretches along its length (and ten times across), drawn unlit
  // in a near-white yellow so it reads bright against sky and ground alike.
  MeshPart tracer = newPart("Weapons/Tracer");
  addPrism(tracer, {0, 0, -0.01f}, {0, 0, 0}, 0.006f, 4);
  putMesh("Weapons/Tracer", {tracer}, {});
  put("StandardMesh/Weapons/Tracer.tsh", "subshader \"" + subShaderName("Weapons/Tracer") +
                                              "\" \"StandardMesh\" { texture \"Texture/Weapons/Tracer\"; lighting false; }\n");
  putPicture("Weapons/Rifle", 64, [](int x, int y) {
    if (x < 32) {
      // Wood: grain running along the stock, wavering.
      const double grain = std::sin((x + 3.0 * smoothNoise(x / 8.0, y / 16.0, 8, 21)) * 1.6);
      return Colour{0.35, 0.25, 0.15} * (0.9 + 0.08 * grain + 0.04 * latticeValue(x, y, 22));
    }
    return Colour{0.16, 0.17, 0.19} * (0.9 + 0.2 * smoothNoise(x / 4.0, y / 4.0, 16, 23));
  });
  putTexture("Weapons/Bullet", 8, 0.8, 0.6, 0.2);
  putTexture("Weapons/Tracer", 8, 1.0, 0.95, 0.6);
}

// --- Buildings -------------------------------------------------------------
// The sun of the sample level (its "Sky.sunLightDirectionVec", towards the sun)
// that the houses' lightmaps are lit by.
const Vec3 c_sunTowards(-0.4f, 0.8f, 0.45f);

// A face of a lightmapped mesh: its corners at the lightmap cell's (s, t)
// = (0, 1), (0, 0), (1, 0), (1, 1) and its normal, in the mesh's frame.
struct LitFace {
  Vec3 corner[4];
  Vec3 normal;
};

// Object lightmaps give every face a cell of 8 x 8 texels, eight cells a row.
constexpr int c_lightmapCell = 8, c_lightmapColumns = 8, c_lightmapRows = 4;
constexpr int c_lightmapWidth = c_lightmapCell * c_lightmapColumns, c_lightmapHeight = c_lightmapCell * c_lightmapRows;

// Gives the parts (built of quads, four vertices a face) the lightmap's
// coordinate pair, each face on its own cell, and returns the faces in cell
// order. The cell's outer texel centres meet the face's edges, so no
// neighbouring cell bleeds in.
std::vector<LitFace> addLightmapCoordinates(std::vector<MeshPart>& parts) {
  std::vector<LitFace> faces;
  const float corners[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
  for (MeshPart& part : parts) {
    SmMaterial& m = part.material;
    std::vector<float> vertices;
    for (uint32_t v = 0; v < m.vertexCount; v += 4) {
      const int cell = int(faces.size());
      if (cell == c_lightmapColumns * c_lightmapRows) {
        std::fprintf(stderr, "%s has more faces than its lightmap has cells\n", m.name.c_str());
        g_ok = false;
        return faces;
      }
      LitFace face;
      for (uint32_t k = 0; k < 4; ++k) {
        const float* in = &m.vertices[(v + k) * 8];
        face.corner[k] = Vec3(in[0], in[1], in[2]);
        face.normal = Vec3(in[3], in[4], in[5]);
        const float u = (float(cell % c_lightmapColumns * c_lightmapCell) + 0.5f +
                         corners[k][0] * float(c_lightmapCell - 1)) / float(c_lightmapWidth);
        const float w = (float(cell / c_lightmapColumns * c_lightmapCell) + 0.5f +
                         corners[k][1] * float(c_lightmapCell - 1)) / float(c_lightmapHeight);
        vertices.insert(vertices.end(), in, in + 8);
        vertices.insert(vertices.end(), {u, w});
      }
      faces.push_back(face);
    }
    m.vertices = std::move(vertices);
    m.format = c_lightmappedVertexFormat;
    m.stride = c_lightmappedVertexStride;
  }
  return faces;
}

// The quay's loading platform: a low deck of planks, 0.3 high, 16 along x
// and 12 along z, its edges sloping down over a metre so that soldiers and
// wheels go up onto it without a step. Collision material 6 (wood). Its
// planks are mapped from above, two metres to the texture, so they run on
// across the slopes.
void putPlatform() {
  constexpr float c_halfX = 8, c_halfZ = 6, c_height = 0.3f, c_slope = 1;
  const std::array<Vec3, 8> c = {Vec3{-c_halfX, 0, -c_halfZ},
                                 {c_halfX, 0, -c_halfZ},
                                 {c_halfX - c_slope, c_height, -c_halfZ + c_slope},
                                 {-c_halfX + c_slope, c_height, -c_halfZ + c_slope},
                                 {-c_halfX, 0, c_halfZ},
                                 {c_halfX, 0, c_halfZ},
                                 {c_halfX - c_slope, c_height, c_halfZ - c_slope},
                                 {-c_halfX + c_slope, c_height, c_halfZ - c_slope}};
  MeshPart deck = newPart("Buildings/Planks");
  for (const auto& q : c_hullQuads) {
    const Vec3 a = c[size_t(q[1])] - c[size_t(q[0])], b = c[size_t(q[3])] - c[size_t(q[0])];
    Vec3 n(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    n = Vec3(n.x / length, n.y / length, n.z / length);
    // The underside lies on the ground, never seen.
    if (n.y < -0.5f) continue;
    const auto base = uint16_t(deck.material.vertexCount);
    for (int k = 0; k < 4; ++k) {
      const Vec3& p = c[size_t(q[k])];
      addVertex(deck, p, n, p.x * 0.5f, p.z * 0.5f, 0);
    }
    deck.material.indexes.insert(deck.material.indexes.end(), {base, uint16_t(base + 1), uint16_t(base + 2), base,
                                                               uint16_t(base + 2), uint16_t(base + 3)});
    deck.material.indexCount += 6;
  }
  CollisionMeshDef collision;
  addCollisionHull(collision, c, 6);
  putMesh("Buildings/Platform", {deck}, {collision});
  // Weathered boards along x, eight to the texture, with dark seams between
  // them and the grain wavering along each.
  putPicture("Buildings/Planks", 64, [](int x, int y) {
    if (y % 8 == 0) return Colour{0.18, 0.13, 0.08};
    const double grain = std::sin((y + 2.0 * smoothNoise(x / 16.0, y / 4.0, 4, 51)) * 2.1);
    const double board = 0.85 + 0.15 * latticeValue(0, y / 8, 52);
    return Colour{0.48, 0.36, 0.22} * (board * (0.92 + 0.06 * grain));
  });
}

// y up, standing on y 0; collision material 5 (stone). The house carries
// object lightmaps (putObjectLightmaps).
std::vector<LitFace> putBuildings() {
  MeshPart walls = newPart("Buildings/Plaster");
  addBox(walls, {-4, 0, -3}, {4, 4, 3});
  MeshPart roof = newPart("Buildings/Roof");
  addBox(roof, {-4.3f, 4, -3.3f}, {4.3f, 4.4f, 3.3f});
  addBox(roof, {-1, 4.4f, -0.5f}, {-0.4f, 5.4f, 0.1f});  // chimney
  CollisionMeshDef house;
  addCollisionBox(house, {-4, 0, -3}, {4, 4.4f, 3}, 5);
  std::vector<MeshPart> houseParts = {walls, roof};
  std::vector<LitFace> houseFaces = addLightmapCoordinates(houseParts);
  putMesh("Buildings/House", houseParts, {house}, std::nullopt, true, true);
  MeshPart wall = newPart("Buildings/Stone");
  addBox(wall, {-5, 0, -0.3f}, {5, 1.8f, 0.3f});
  CollisionMeshDef wallCollision;
  addCollisionBox(wallCollision, {-5, 0, -0.3f}, {5, 1.8f, 0.3f}, 5);
  putMesh("Buildings/Wall", {wall}, {wallCollision});
  // The shed: a room with a doorway in its +z wall, the doorway its portal
  // (facing out), so the soldiers walking in and out are followed.
  MeshPart shedWalls = newPart("Buildings/Plaster");
  MeshPart shedRoof = newPart("Buildings/Roof");
  CollisionMeshDef shed;
  const std::pair<Vec3, Vec3> shedBoxes[] = {
      {{-3, 0, -3}, {3, 3, -2.7f}},     // back
      {{-3, 0, -2.7f}, {-2.7f, 3, 2.7f}},  // sides
      {{2.7f, 0, -2.7f}, {3, 3, 2.7f}},
      {{-3, 0, 2.7f}, {-1, 3, 3}},       // front, either side of the doorway
      {{1, 0, 2.7f}, {3, 3, 3}},
      {{-1, 2.2f, 2.7f}, {1, 3, 3}},     // over the doorway
  };
  for (const auto& [min, max] : shedBoxes) {
    addBox(shedWalls, min, max);
    addCollisionBox(shed, min, max, 5);
  }
  addBox(shedRoof, {-3.2f, 3, -3.2f}, {3.2f, 3.3f, 3.2f});
  addCollisionBox(shed, {-3.2f, 3, -3.2f}, {3.2f, 3.3f, 3.2f}, 5);
  putMesh("Buildings/Shed", {shedWalls, shedRoof}, {shed}, std::nullopt, false, false,
          {{{-1, 0, 3}, {-1, 2.2f, 3}, {1, 2.2f, 3}, {1, 0, 3}}});
  putPlatform();
  // Rough plaster, mottled, with a few darker flecks.
  putTexture("Buildings/Plaster", 64, 0.85, 0.8, 0.7, [](int x, int y) {
    return 0.9 + 0.1 * smoothNoise(x / 8.0, y / 8.0, 8, 41) - (latticeValue(x, y, 42) > 0.97 ? 0.1 : 0.0);
  });
  putTexture("Buildings/Roof", 64, 0.55, 0.2, 0.15, [](int x, int y) { return (y % 8 < 1 || (x + (y / 8) * 4) % 16 < 1) ? 0.7 : 1.0; });
  putTexture("Buildings/Stone", 64, 0.55, 0.55, 0.52, [](int x, int y) { return (y % 16 < 1 || (x + (y / 16) * 8) % 32 < 1) ? 0.6 : 1.0; });
  return houseFaces;
}

// The houses the sample level places as "HouseMesh"
// (Levels/Harbour/StaticObjects.con): position and turn about y in
// degrees, as its "Object.rotation" lines give them.
struct PlacedHouse {
  int x, y, z;
  float yaw;
};
constexpr PlacedHouse c_levelHouses[] = {{490, 10, 540, 0}, {534, 10, 540, 180}, {512, 10, 470, 90}};

// The sample level's object lightmaps, one for each house it places, named
// by the template and the position, and the palette the level's lightmaps
// share, a grey ramp. They are drawn doubled, so 128 leaves the texture as
// it is: each texel holds the sky's light and the sun's on its face turned as
// the house stands, the walls darkening towards the ground.
void putObjectLightmaps(const std::vector<LitFace>& faces) {
  std::vector<Rgba> palette(256);
  for (int i = 0; i < 256; ++i) palette[size_t(i)] = {uint8_t(i), uint8_t(i), uint8_t(i), 255};
  const std::string folder = "Levels/Harbour/ObjectLightmaps/";
  const float sunLength = std::sqrt(c_sunTowards.x * c_sunTowards.x + c_sunTowards.y * c_sunTowards.y +
                                    c_sunTowards.z * c_sunTowards.z);
  const Vec3 sun(c_sunTowards.x / sunLength, c_sunTowards.y / sunLength, c_sunTowards.z / sunLength);
  for (const PlacedHouse& house : c_levelHouses) {
    // The turn the engine gives the object for that rotation line.
    Mat4 turn;
    turn.rotateAroundAxis(turn.row(1), house.yaw);
    std::vector<uint8_t> indexes(size_t(c_lightmapWidth * c_lightmapHeight), 0);
    for (size_t f = 0; f < faces.size(); ++f) {
      const LitFace& face = faces[f];
      const Vec3 n = turn.rotateVector(face.normal);
      const float sunLight = std::max(0.0f, n.x * sun.x + n.y * sun.y + n.z * sun.z);
      for (int j = 0; j < c_lightmapCell; ++j) {
        for (int i = 0; i < c_lightmapCell; ++i) {
          const float s = float(i) / float(c_lightmapCell - 1), t = float(j) / float(c_lightmapCell - 1);
          const Vec3 p = face.corner[1] * ((1 - s) * (1 - t)) + face.corner[2] * (s * (1 - t)) +
                         face.corner[3] * (s * t) + face.corner[0] * ((1 - s) * t);
          const float ground = 0.7f + 0.3f * std::clamp(p.y / 3.0f, 0.0f, 1.0f);
          // The level's lights on its other meshes (renderer.globalAmbientColor
          // and renderer.diffuseColor), doubled as they are drawn.
          const float light = (0.7f + 0.62f * sunLight) * ground;
          const int x = int(f) % c_lightmapColumns * c_lightmapCell + i;
          const int y = int(f) / c_lightmapColumns * c_lightmapCell + j;
          indexes[size_t(y * c_lightmapWidth + x)] = uint8_t(std::clamp(light * 127.5f, 0.0f, 255.0f));
        }
      }
    }
    const std::string name = "HouseMesh_" + std::to_string(house.x) + "-" + std::to_string(house.y) + "-" +
                             std::to_string(house.z) + ".tga";
    put(folder + name, objectLightmapFile(c_lightmapWidth, c_lightmapHeight, indexes, palette));
  }
  put(folder + "Palette.act", lightmapPaletteFile(palette));
}

// --- Vehicles --------------------------------------------------------------
// Painted plates: a seam round each face (each box face takes the whole
// texture), rivets inside it, the paint worn and dulled a little.
double platedShade(int x, int y, int size, int seed) {
  const int edge = std::min(std::min(x, y), std::min(size - 1 - x, size - 1 - y));
  const bool rivet = edge == 3 && (x + y) % 8 == 0;
  const double wear = 0.94 + 0.1 * smoothNoise(x / 6.0, y / 6.0, size / 6 + 1, seed);
  return (edge < 1 ? 0.7 : rivet ? 0.78 : 1.0) * wear;
}
// Each part its own mesh, y up, facing +z; collision material 10 (light
// metal) for the jeep, 11 (armour) for the tank.
void putVehicles() {
  MeshPart jeep = newPart("Vehicles/Jeep");
  addBox(jeep, {-0.8f, 0.3f, -1.8f}, {0.8f, 0.9f, 1.8f});     // body
  addBox(jeep, {-0.8f, 0.9f, 0.9f}, {0.8f, 1.05f, 1.8f});     // bonnet
  addBox(jeep, {-0.75f, 0.9f, 0.7f}, {0.75f, 1.5f, 0.75f});   // windscreen
  addBox(jeep, {-0.6f, 0.9f, -1.0f}, {0.6f, 1.2f, 0.3f});     // seats
  CollisionMeshDef jeepCollision;
  addCollisionBox(jeepCollision, {-0.8f, 0.3f, -1.8f}, {0.8f, 1.3f, 1.8f}, 10);
  putMesh("Vehicles/JeepBody", {jeep}, {jeepCollision}, std::nullopt, false, true);
  MeshPart wheel = newPart("Vehicles/Tyre");
  addPrism(wheel, {-0.12f, 0, 0}, {0.12f, 0, 0}, 0.38f, 10);
  // The tyre meets the ground through a thin box under its axle.
  CollisionMeshDef tyre;
  addCollisionBox(tyre, {-0.12f, -0.38f, -0.1f}, {0.12f, -0.3f, 0.1f}, 10);
  putMesh("Vehicles/JeepWheel", {wheel}, {tyre});

  MeshPart hull = newPart("Vehicles/Tank");
  addBox(hull, {-1.5f, 0.4f, -3.0f}, {1.5f, 1.5f, 3.0f});
  addBox(hull, {-1.7f, 0.2f, -3.1f}, {-1.5f, 1.1f, 3.1f});  // tracks
  addBox(hull, {1.5f, 0.2f, -3.1f}, {1.7f, 1.1f, 3.1f});
  CollisionMeshDef hullCollision;
  addCollisionBox(hullCollision, {-1.7f, 0.2f, -3.1f}, {1.7f, 1.5f, 3.1f}, 11);
  putMesh("Vehicles/TankHull", {hull}, {hullCollision}, std::nullopt, false, true);
  MeshPart turret = newPart("Vehicles/Tank");
  addBox(turret, {-1.0f, 0, -1.2f}, {1.0f, 0.8f, 1.0f});
  CollisionMeshDef turretCollision;
  addCollisionBox(turretCollision, {-1.0f, 0, -1.2f}, {1.0f, 0.8f, 1.0f}, 11);
  putMesh("Vehicles/TankTurret", {turret}, {turretCollision}, std::nullopt, false, true);
  MeshPart gun = newPart("Vehicles/Tank");
  addPrism(gun, {0, 0, 0}, {0, 0, 3.2f}, 0.09f, 8);
  putMesh("Vehicles/TankGun", {gun}, {});
  // The landing craft: a flat-bottomed hull with an open well between its
  // sides, a wheelhouse at the stern and the ramp at the bow; it floats and
  // runs aground on one box.
  MeshPart craft = newPart("Vehicles/Tank");
  addBox(craft, {-1.6f, 0.0f, -4.0f}, {1.6f, 0.4f, 4.0f});     // bottom
  addBox(craft, {-1.6f, 0.4f, -4.0f}, {-1.4f, 1.4f, 3.6f});    // port side
  addBox(craft, {1.4f, 0.4f, -4.0f}, {1.6f, 1.4f, 3.6f});      // starboard side
  addBox(craft, {-1.6f, 0.4f, 3.6f}, {1.6f, 1.5f, 4.0f});      // ramp
  addBox(craft, {-1.4f, 0.4f, -4.0f}, {1.4f, 2.2f, -2.8f});    // wheelhouse
  CollisionMeshDef craftCollision;
  addCollisionBox(craftCollision, {-1.6f, 0.0f, -4.0f}, {1.6f, 1.4f, 4.0f}, 10);
  putMesh("Vehicles/LandingCraftHull", {craft}, {craftCollision}, std::nullopt, false, true);
  MeshPart road = newPart("Vehicles/Tyre");
  addPrism(road, {-0.15f, 0, 0}, {0.15f, 0, 0}, 0.4f, 10);
  // Each road wheel carries its side of the hull on the ground, as a tyre does.
  CollisionMeshDef track;
  addCollisionBox(track, {-0.15f, -0.4f, -0.1f}, {0.15f, -0.32f, 0.1f}, 11);
  putMesh("Vehicles/TankWheel", {road}, {track});
  // The fighter: fuselage, wings, tail plane and fin in one body mesh (its
  // wing parts are meshless objects that only lift), a gun and the wheels of
  // a tricycle gear. Only the fuselage collides: a wing tip scraping the
  // ground on a bank must not hold the aircraft.
  MeshPart plane = newPart("Vehicles/Plane");
  addBox(plane, {-0.6f, 0.0f, -4.5f}, {0.6f, 1.2f, 3.5f});    // fuselage
  addBox(plane, {-5.0f, 0.35f, -1.0f}, {5.0f, 0.5f, 0.6f});   // wings
  addBox(plane, {-1.8f, 0.6f, -4.5f}, {1.8f, 0.7f, -3.6f});   // tail plane
  addBox(plane, {-0.05f, 1.2f, -4.5f}, {0.05f, 2.4f, -3.6f});  // fin
  addBox(plane, {-0.4f, 1.2f, -0.6f}, {0.4f, 1.6f, 0.6f});    // canopy
  CollisionMeshDef planeCollision;
  addCollisionBox(planeCollision, {-0.6f, 0.0f, -4.5f}, {0.6f, 1.2f, 3.5f}, 10);
  putMesh("Vehicles/PlaneBody", {plane}, {planeCollision}, std::nullopt, false, true);
  MeshPart planeGun = newPart("Vehicles/Plane");
  addPrism(planeGun, {0, 0, 0}, {0, 0, 1.0f}, 0.05f, 6);
  putMesh("Vehicles/PlaneGun", {planeGun}, {});
  MeshPart planeWheel = newPart("Vehicles/Tyre");
  addPrism(planeWheel, {-0.1f, 0, 0}, {0.1f, 0, 0}, 0.3f, 10);
  CollisionMeshDef planeTyre;
  addCollisionBox(planeTyre, {-0.1f, -0.3f, -0.1f}, {0.1f, -0.24f, 0.1f}, 10);
  putMesh("Vehicles/PlaneWheel", {planeWheel}, {planeTyre});
  putPicture("Vehicles/Plane", 64, [](int x, int y) { return Colour{0.45, 0.5, 0.4} * platedShade(x, y, 64, 31); });
  putPicture("Vehicles/Jeep", 64, [](int x, int y) { return Colour{0.35, 0.4, 0.25} * platedShade(x, y, 64, 32); });
  // The armour's paint: a grey-green ground with blotches of dark green and
  // brown over it.
  putPicture("Vehicles/Tank", 64, [](int x, int y) {
    const double green = smoothNoise(x / 12.0, y / 12.0, 64 / 12 + 1, 33), brown = smoothNoise(x / 10.0, y / 10.0, 7, 34);
    Colour paint{0.4, 0.42, 0.35};
    if (green > 0.62) paint = mix(paint, Colour{0.24, 0.3, 0.2}, std::min(1.0, (green - 0.62) * 12));
    else if (brown > 0.66) paint = mix(paint, Colour{0.4, 0.32, 0.22}, std::min(1.0, (brown - 0.66) * 12));
    return paint * platedShade(x, y, 64, 35);
  });
  // Rubber with the tread's grooves across it.
  putPicture("Vehicles/Tyre", 16, [](int x, int y) { return Colour{0.1, 0.1, 0.1} * ((x % 4 == 0 || y % 8 == 0) ? 0.6 : 1.0); });
}

// --- Trees -------------------------------------------------------------------
// A pine: a six-sided trunk and rings of crossed leaf cards narrowing upwards.
void putTrees() {
  TreeFile tree;
  tree.views = 1;
  tree.vertexList.clear();
  tree.indexes.clear();
  auto quad = [&](const Vec3 (&c)[4], const Vec3& normal) {
    const auto base = uint16_t(tree.vertexList.size());
    const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int k = 0; k < 4; ++k) {
      TreeVertex v;
      v.position = c[k];
      v.normal = normal;
      v.u = uv[k][0];
      v.v = uv[k][1];
      v.swayU = c[k].y / 8.0f;  // the higher, the more it sways
      tree.vertexList.push_back(v);
    }
    tree.indexes.insert(tree.indexes.end(), {base, uint16_t(base + 1), uint16_t(base + 2), base, uint16_t(base + 2),
                                             uint16_t(base + 3)});
  };
  // Leaves first: the per-view list draws from the first index.
  int leafQuads = 0;
  for (int ring = 0; ring < 5; ++ring) {
    const float y = 2.0f + 1.2f * float(ring), r = 2.2f - 0.4f * float(ring), h = 1.8f;
    for (int k = 0; k < 3; ++k) {
      const float a = c_pi * float(k) / 3.0f + 0.4f * float(ring);
      const Vec3 d(std::cos(a) * r, 0, std::sin(a) * r);
      quad({{-d.x, y, -d.z}, {d.x, y, d.z}, {d.x, y + h, d.z}, {-d.x, y + h, -d.z}}, {0, 1, 0});
      ++leafQuads;
    }
  }
  const int trunkFirst = int(tree.indexes.size());
  int trunkQuads = 0;
  for (int s = 0; s < 6; ++s) {
    const float a0 = 2 * c_pi * float(s) / 6, a1 = 2 * c_pi * float(s + 1) / 6;
    const Vec3 p0(0.25f * std::cos(a0), 0, 0.25f * std::sin(a0)), p1(0.25f * std::cos(a1), 0, 0.25f * std::sin(a1));
    const Vec3 q0(0.08f * std::cos(a0), 7.5f, 0.08f * std::sin(a0)), q1(0.08f * std::cos(a1), 7.5f, 0.08f * std::sin(a1));
    quad({p0, p1, q1, q0}, {std::cos((a0 + a1) / 2), 0, std::sin((a0 + a1) / 2)});
    ++trunkQuads;
  }
  tree.lists[0] = {{0, leafQuads * 2, "Texture/Trees/PineLeaves"}};
  tree.lists[1] = {{trunkFirst, trunkQuads * 2, "Texture/Trees/Bark"}};
  tree.lists[2] = {};
  tree.lists[3] = {};
  tree.min = {-2.2f, 0, -2.2f};
  tree.max = {2.2f, 8.6f, 2.2f};
  tree.gradientMin = {-2.2f, 2.0f, -2.2f};
  tree.gradientMax = {2.2f, 8.6f, 2.2f};
  CollisionMeshDef trunk;
  addCollisionBox(trunk, {-0.25f, 0, -0.25f}, {0.25f, 7.5f, 0.25f}, 6);
  tree.collision = trunk;
  put("TreeMesh/Trees/Pine.tm", tree.bytes());
  putTexture("Trees/Bark", 32, 0.4, 0.28, 0.18, [](int x, int) { return (x % 6 < 1) ? 0.7 : 1.0; });
  // Needles: a green card, transparent between its branches.
  putTexture("Trees/PineLeaves", 64, 0.16, 0.36, 0.14, [](int x, int y) { return 0.8 + 0.2 * ((x * 7 + y * 3) % 5) / 4.0; },
             true, [](int x, int y) { return std::abs(x - 32) < 30 - y / 3 && (x + y) % 6 != 0; });
}

// --- Effects -------------------------------------------------------------
// The muzzle flash's card (the sparks of an impact take it too): a white-hot core going yellow, then orange, its
// alpha falling off to nothing at the rim, so overlapping cards read as one
// ragged burst.
void putEffects() {
  constexpr int c_size = 32;
  std::vector<Rgba> pixels;
  for (int y = 0; y < c_size; ++y)
    for (int x = 0; x < c_size; ++x) {
      const double dx = (x + 0.5) / c_size * 2.0 - 1.0, dy = (y + 0.5) / c_size * 2.0 - 1.0;
      const double d = std::min(1.0, std::sqrt(dx * dx + dy * dy));
      const double heat = 1.0 - d;
      pixels.push_back({255, byteOf(0.55 + 0.45 * heat), byteOf(0.15 + 0.85 * heat * heat),
                        byteOf(std::pow(heat, 1.5))});
    }
  put("Texture/Effects/flash.tga", targaFile(c_size, c_size, pixels, true));
  // The impacts' puff: white, so each card takes its colour from its template
  // (dust, spray, smoke), lumpy and soft-edged so that a few cards read as a cloud.
  pixels.clear();
  for (int y = 0; y < c_size; ++y)
    for (int x = 0; x < c_size; ++x) {
      const double dx = (x + 0.5) / c_size * 2.0 - 1.0, dy = (y + 0.5) / c_size * 2.0 - 1.0;
      const double lumps = 0.12 * std::sin(5.0 * std::atan2(dy, dx)) + 0.08 * std::sin(9.0 * dx + 7.0 * dy);
      const double d = std::min(1.0, std::sqrt(dx * dx + dy * dy) + lumps);
      const double density = std::max(0.0, 1.0 - d);
      const double shade = 0.8 + 0.2 * density;
      pixels.push_back({byteOf(shade), byteOf(shade), byteOf(shade), byteOf(std::sqrt(density))});
    }
  put("Texture/Effects/puff.tga", targaFile(c_size, c_size, pixels, true));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  g_out = fs::absolute(argv[1]);
  putSoldierSkeleton();
  putSoldierMesh();
  putFirstPersonArms();
  putSoldierAnimations();
  putWeapons();
  putObjectLightmaps(putBuildings());
  putVehicles();
  putTrees();
  putEffects();
  // The console's backdrop: without it the client's console never opens.
  putTexture("white", 8, 1.0, 1.0, 1.0, [](int, int) { return 1.0; });
  if (!g_ok) {
    std::fprintf(stderr, "could not write the mod's models into %s\n", g_out.string().c_str());
    return 1;
  }
  return 0;
}
