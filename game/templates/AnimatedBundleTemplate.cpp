// Animated bundle templates: skeleton, bones, part bindings, their property
// commands, the writer and the skeleton and skin builders.
#include "game/templates/AnimatedBundleTemplate.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/geom/AnimatedMeshTemplate.h"
#include "engine/geom/BinaryStream.h"
#include "engine/geom/IGeometryTemplateManager.h"
#include "engine/geom/Skeleton.h"
#include "engine/io/StreamHolder.h"
#include "engine/iofile/PathSafety.h"
#include "engine/world/ScriptText.h"
#include "engine/world/TemplatePropertyCommand.h"
#include "game/templates/GameTemplateModule.h"
#include "game/templates/TemplateSkeleton.h"

namespace orka::ks {

using tes2::Mat4;
using tes2::Vec3;
using tes2::world::IObjectTemplate;
using tes2::world::scriptNumber;
using tes2::world::scriptVector;

namespace {

constexpr const char* P = "ObjectTemplate.";
const std::string c_separator = "rem -------------------------------------\n";

std::string builtBoneName(size_t index) { return "bone" + std::to_string(index); }

// A name as the built files hold it: 16-bit length with the zero byte, then the bytes.
void writeBoneName(tes2::geom::BinaryWriter& out, size_t index) {
  const std::string name = builtBoneName(index);
  out.u16(static_cast<uint16_t>(name.size() + 1));
  out.bytes(name.c_str(), static_cast<uint32_t>(name.size() + 1));
}

// The build commands write files; a script may only put them inside the game's folders.
bool allowedBuildPath(const char* command, const std::string& path) {
  if (tes2::io::isPathInsideGameTree(path)) return true;
  ORKA_LOG(tes2::DTError) << command << " refused a path outside the game folders: " << path;
  return false;
}

using tes2::ConsoleFunction;
using tes2::world::TemplatePropertyCommand;

tes2::ConsoleObject s_objectTemplate("ObjectTemplate", tes2::c_fullAccess);

AnimatedBundleTemplate* animated(IObjectTemplate* t) { return static_cast<AnimatedBundleTemplate*>(t); }

// The family's commands are all methods that take exactly their arguments.
#define ANIMATED_METHOD(command, ...)                                                                \
  TemplatePropertyCommand s_##command(gameTemplateCommandList(), #command, CLSID_AnimatedBundleTemplate, "void", \
                                      __VA_ARGS__)

ANIMATED_METHOD(createSkeleton, {"std::string"}, 1, 1,
                [](ConsoleFunction& c, IObjectTemplate* t) { animated(t)->createSkeleton(c.argText(0)); });
ANIMATED_METHOD(bindToSkeletonPart, {"std::string"}, 1, 1,
                [](ConsoleFunction& c, IObjectTemplate* t) { animated(t)->bindToSkeletonPart(c.argText(0)); });
ANIMATED_METHOD(useSkeletonPartAsMain, {"std::string"}, 1, 1,
                [](ConsoleFunction&, IObjectTemplate* t) { animated(t)->useSkeletonPartAsMain(); });
ANIMATED_METHOD(buildSkin, {"std::string", "std::string"}, 2, 2, [](ConsoleFunction& c, IObjectTemplate* t) {
  animated(t)->buildSkin(c.argText(0), c.argText(1));
});
ANIMATED_METHOD(buildSkeleton, {"std::string"}, 1, 1,
                [](ConsoleFunction& c, IObjectTemplate* t) { animated(t)->buildSkeleton(c.argText(0)); });
ANIMATED_METHOD(useAsBone, {"Vec3"}, 1, 1,
                [](ConsoleFunction& c, IObjectTemplate* t) { animated(t)->useAsBone(c.argVec3(0)); });
ANIMATED_METHOD(setCheckBoneDistance, {"float"}, 1, 1,
                [](ConsoleFunction& c, IObjectTemplate* t) { animated(t)->checkBoneDistance = c.argFloat(0); });
ANIMATED_METHOD(setBoneOriginOffset, {"Vec3"}, 1, 1,
                [](ConsoleFunction& c, IObjectTemplate* t) { animated(t)->setBoneOriginOffset(c.argVec3(0)); });
ANIMATED_METHOD(setAnimatedTextureSpeed, {"Vec2"}, 1, 1,
                [](ConsoleFunction& c, IObjectTemplate* t) { animated(t)->animatedTextureSpeed = c.argVec2(0); });
ANIMATED_METHOD(addSkeletonIK, {"std::string", "Vec3", "Vec3"}, 3, 3,
                [](ConsoleFunction& c, IObjectTemplate* t) {
                  animated(t)->addSkeletonIK(c.argText(0), c.argVec3(1), c.argVec3(2));
                });
ANIMATED_METHOD(setAnimationState, {"std::string"}, 1, 1,
                [](ConsoleFunction& c, IObjectTemplate* t) { animated(t)->animationState = c.argText(0); });

#undef ANIMATED_METHOD

}  // namespace

AnimatedBundleTemplate::~AnimatedBundleTemplate() { delete m_skeleton; }

IObjectTemplate* AnimatedBundleTemplate::queryTemplateInterface(uint32_t family) {
  return family == CLSID_AnimatedBundleTemplate ? this : BundleTemplate::queryTemplateInterface(family);
}

void AnimatedBundleTemplate::createSkeleton(const std::string& path) {
  skeletonFile = path;
  tes2::geom::Skeleton* loaded = loadTemplateSkeleton(path);
  delete m_skeleton;
  m_skeleton = loaded;
}

void AnimatedBundleTemplate::bindToSkeletonPart(const std::string& boneName) {
  if (!m_skeleton) return;
  const uint16_t bone = findScriptBone(*m_skeleton, boneName);
  if (bone == tes2::geom::Skeleton::c_noBone) return;
  partBindings.push_back({lastChildIndex(), bone});
}

void AnimatedBundleTemplate::useAsBone(const Vec3& offset) { bones.push_back({lastChildIndex(), -1, offset, {}}); }

void AnimatedBundleTemplate::setBoneOriginOffset(const Vec3& offset) {
  if (!bones.empty()) bones.back().originOffset = offset;
}

void AnimatedBundleTemplate::addSkeletonIK(const std::string& boneName, const Vec3& position, const Vec3& angles) {
  const uint16_t id = static_cast<uint16_t>(findScriptBoneName(boneName));
  Mat4 rotation;
  rotation.rotateByAngles(angles);
  for (SkeletonIkEntry& entry : ikEntries) {
    if (entry.boneId != id) continue;
    entry.position = position;
    entry.rotation = rotation;
    return;
  }
  ikEntries.push_back({id, lastChildIndex(), -1, position, rotation});
}

bool AnimatedBundleTemplate::buildSkeleton(const std::string& path) {
  if (!allowedBuildPath("buildSkeleton", path)) return false;
  tes2::io::StreamHolder file;
  if (!file.open(path, 0, 1, 0)) return false;
  tes2::geom::BinaryWriter out(file.get());
  out.i32(1);
  out.i32(static_cast<int32_t>(bones.size()));
  for (size_t i = 0; i < bones.size(); ++i) {
    writeBoneName(out, i);
    out.u16(0xFFFF);
    // The first three columns, each ending with one translation component.
    const Mat4& transform = getChildTransform(bones[i].childIndex);
    for (int column = 0; column < 3; ++column)
      for (int row = 0; row < 4; ++row) out.f32(transform.at(row, column));
  }
  return out.ok();
}

bool AnimatedBundleTemplate::buildSkin(const std::string& meshName, const std::string& path) {
  if (!allowedBuildPath("buildSkin", path)) return false;
  auto* manager = tes2::geom::g_geometryTemplateManager.get();
  tes2::geom::IGeometryTemplate* geometry = manager ? manager->getTemplate(meshName) : nullptr;
  if (!geometry || geometry->getClassId() != tes2::geom::CLSID_AnimatedMeshTemplate) return false;
  auto* mesh = dynamic_cast<tes2::geom::AnimatedMeshTemplate*>(geometry);
  std::vector<Vec3> vertices;
  if (!mesh || !mesh->getVertexData(vertices)) return false;
  return writeSkin(vertices, path);
}

bool AnimatedBundleTemplate::writeSkin(const std::vector<Vec3>& vertices, const std::string& path) {
  struct Record {
    Vec3 position;
    uint16_t bone;
    Vec3 offset;
  };
  std::vector<Record> records;
  for (const Vec3& vertex : vertices) {
    for (size_t i = 0; i < bones.size(); ++i) {
      const AnimatedBone& bone = bones[i];
      const Vec3 position = getChildTransform(bone.childIndex).row(3);
      const Vec3 d = vertex - position;
      if (!(std::sqrt(d.lengthSquared()) < checkBoneDistance)) continue;
      // Above the bone's origin line the bone offset is taken away, below it is added.
      const bool above = vertex.y > position.y - bone.originOffset.y;
      records.push_back({vertex, static_cast<uint16_t>(i), above ? d - bone.offset : d + bone.offset});
      break;
    }
  }
  tes2::io::StreamHolder file;
  if (!file.open(path, 0, 1, 0)) return false;
  tes2::geom::BinaryWriter out(file.get());
  out.i32(1);
  out.i32(static_cast<int32_t>(records.size()));
  for (const Record& record : records) {
    out.vec3(record.position);
    out.u8(1);
    out.u16(record.bone);
    out.f32(1.0f);
    out.vec3(record.offset);
  }
  out.u16(static_cast<uint16_t>(bones.size()));
  for (size_t i = 0; i < bones.size(); ++i) writeBoneName(out, i);
  return out.ok();
}

bool AnimatedBundleTemplate::writeScript(tes2::io::IBasicStream* out) {
  if (!SimpleObjectTemplate::writeScript(out)) return false;
  std::string text;
  if (explodePartAtDestroy) text += std::string(P) + "setExplodePartAtDestroy 1\n";
  if (m_skeleton) text += std::string(P) + "createSkeleton " + tes2::world::scriptName(skeletonFile) + "\n";
  if (animatedTextureSpeed.x != 0.0f || animatedTextureSpeed.y != 0.0f)
    text += std::string(P) + "setAnimatedTextureSpeed " + scriptNumber(animatedTextureSpeed.x) + "/" +
            scriptNumber(animatedTextureSpeed.y) + "\n";
  const auto& entries = children();
  if (entries.empty()) return writeAll(out, text);
  if (!writeAll(out, text + c_separator)) return false;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!writeChildEntry(entries[i], out)) return false;
    std::string boneLines;
    for (const AnimatedBone& bone : bones) {
      if (bone.childIndex != static_cast<int32_t>(i)) continue;
      boneLines += std::string(P) + "useAsBone " + scriptVector(bone.offset) + "\n";
      boneLines += std::string(P) + "setBoneOriginOffset " + scriptVector(bone.originOffset) + "\n";
    }
    if (!writeAll(out, boneLines)) return false;
  }
  return writeAll(out, c_separator);
}

}  // namespace orka::ks
