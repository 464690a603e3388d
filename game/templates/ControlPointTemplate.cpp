// Control point templates: the family's property commands and the writer.
#include "game/templates/ControlPointTemplate.h"

#include "engine/world/ScriptText.h"
#include "engine/world/TemplatePropertyCommand.h"
#include "game/templates/ControlPoint.h"
#include "game/templates/GameTemplateModule.h"
#include "game/templates/ScriptLines.h"

namespace orka::ks {

namespace {

using tes2::ConsoleFunction;
using tes2::world::IObjectTemplate;
using tes2::world::TemplateFieldProperty;
using tes2::world::TemplatePropertyCommand;

tes2::ConsoleObject s_objectTemplate("ObjectTemplate", tes2::c_fullAccess);

ControlPointTemplate* point(IObjectTemplate* t) { return static_cast<ControlPointTemplate*>(t); }

#define POINT_FIELD(command, typeName)                                                                       \
  TemplateFieldProperty<ControlPointTemplate, decltype(ControlPointTemplate::command)> s_##command(           \
      gameTemplateCommandList(), #command, CLSID_ControlPointTemplate, typeName, &ControlPointTemplate::command);

#define POINT_METHOD(command, ...)                                                                        \
  TemplatePropertyCommand s_##command(gameTemplateCommandList(), #command, CLSID_ControlPointTemplate, "void", \
                                      __VA_ARGS__)

POINT_FIELD(radius, "float")
POINT_FIELD(team, "int")
POINT_FIELD(timeToGetControl, "float")
POINT_FIELD(timeToLoseControl, "float")
POINT_FIELD(disableIfEnemyInsideRadius, "bool")
POINT_FIELD(disableWhenLosingControl, "bool")
POINT_FIELD(loseControlWhenEnemyClose, "bool")
POINT_FIELD(loseControlWhenNotClose, "bool")
POINT_FIELD(spawnGroupId, "int")
POINT_FIELD(secondSpawnGroupId, "int")
POINT_FIELD(objectSpawnerId, "int")
POINT_FIELD(areaValueTeam1, "U32")
POINT_FIELD(areaValueTeam2, "U32")
POINT_METHOD(setAreaValue, {"U32"}, 1, 1,
             [](ConsoleFunction& c, IObjectTemplate* t) { point(t)->setAreaValue(c.argUInt(0)); });
POINT_METHOD(areaValue, {"U32"}, 1, 1,
             [](ConsoleFunction& c, IObjectTemplate* t) { point(t)->setAreaValue(c.argUInt(0)); });
POINT_FIELD(unableToChangeTeam, "bool")
POINT_FIELD(onlyTakeableByTeam, "U32")
POINT_FIELD(minNrToTakeControl, "U32")
POINT_FIELD(controlPointName, "std::string")
POINT_METHOD(setTeamGeometry, {"int", "std::string"}, 2, 2,
             [](ConsoleFunction& c, IObjectTemplate* t) { point(t)->setTeamGeometry(c.argInt(0), c.argText(1)); });

// The skeleton commands again under this family. The animated bundle's, filed
// earlier, answer first for a control point; these do the same.
POINT_METHOD(createSkeleton, {"std::string"}, 1, 1,
             [](ConsoleFunction& c, IObjectTemplate* t) { point(t)->createSkeleton(c.argText(0)); });
POINT_METHOD(bindToSkeletonPart, {"std::string"}, 1, 1,
             [](ConsoleFunction& c, IObjectTemplate* t) { point(t)->bindToSkeletonPart(c.argText(0)); });
POINT_METHOD(useSkeletonPartAsMain, {"std::string"}, 1, 1,
             [](ConsoleFunction&, IObjectTemplate* t) { point(t)->useSkeletonPartAsMain(); });
POINT_METHOD(buildSkin, {"std::string", "std::string"}, 2, 2,
             [](ConsoleFunction& c, IObjectTemplate* t) { point(t)->buildSkin(c.argText(0), c.argText(1)); });
POINT_METHOD(buildSkeleton, {"std::string"}, 1, 1,
             [](ConsoleFunction& c, IObjectTemplate* t) { point(t)->buildSkeleton(c.argText(0)); });
POINT_METHOD(useAsBone, {"Vec3"}, 1, 1,
             [](ConsoleFunction& c, IObjectTemplate* t) { point(t)->useAsBone(c.argVec3(0)); });
POINT_METHOD(setCheckBoneDistance, {"float"}, 1, 1,
             [](ConsoleFunction& c, IObjectTemplate* t) { point(t)->checkBoneDistance = c.argFloat(0); });
POINT_METHOD(setBoneOriginOffset, {"Vec3"}, 1, 1,
             [](ConsoleFunction& c, IObjectTemplate* t) { point(t)->setBoneOriginOffset(c.argVec3(0)); });
POINT_METHOD(setAnimatedTextureSpeed, {"Vec2"}, 1, 1,
             [](ConsoleFunction& c, IObjectTemplate* t) { point(t)->animatedTextureSpeed = c.argVec2(0); });
POINT_METHOD(addSkeletonIK, {"std::string", "Vec3", "Vec3"}, 3, 3, [](ConsoleFunction& c, IObjectTemplate* t) {
  point(t)->addSkeletonIK(c.argText(0), c.argVec3(1), c.argVec3(2));
});
POINT_METHOD(setAnimationState, {"std::string"}, 1, 1,
             [](ConsoleFunction& c, IObjectTemplate* t) { point(t)->animationState = c.argText(0); });

#undef POINT_FIELD
#undef POINT_METHOD

}  // namespace

IObjectTemplate* ControlPointTemplate::queryTemplateInterface(uint32_t family) {
  return family == CLSID_ControlPointTemplate ? this : AnimatedBundleTemplate::queryTemplateInterface(family);
}

tes2::world::IObject* ControlPointTemplate::createObject() { return new ControlPoint(this); }

std::string ControlPointTemplate::teamGeometry(int32_t owner) const {
  auto found = teamGeometries.find(owner);
  return found == teamGeometries.end() ? std::string() : found->second;
}

bool ControlPointTemplate::writeScript(tes2::io::IBasicStream* out) {
  // The skeleton, bones and animation state of a control point are not written.
  if (!BundleTemplate::writeScript(out)) return false;
  std::string text;
  ScriptLines lines(text);
  lines.number("radius", radius);
  lines.integer("team", team);
  lines.integer("spawnGroupId", spawnGroupId);
  if (secondSpawnGroupId != -1) lines.integer("secondSpawnGroupId", secondSpawnGroupId);
  lines.integer("objectSpawnerId", objectSpawnerId);
  lines.line("areaValueTeam1", std::to_string(areaValueTeam1));
  lines.line("areaValueTeam2", std::to_string(areaValueTeam2));
  lines.number("timeToGetControl", timeToGetControl);
  lines.number("timeToLoseControl", timeToLoseControl);
  lines.line("disableIfEnemyInsideRadius", disableIfEnemyInsideRadius ? "1" : "0");
  lines.line("disableWhenLosingControl", disableWhenLosingControl ? "1" : "0");
  lines.line("loseControlWhenEnemyClose", loseControlWhenEnemyClose ? "1" : "0");
  lines.line("loseControlWhenNotClose", loseControlWhenNotClose ? "1" : "0");
  lines.line("minNrToTakeControl", std::to_string(minNrToTakeControl));
  // Without these a saved level would lose them.
  if (!controlPointName.empty()) lines.line("controlPointName", tes2::world::scriptName(controlPointName));
  lines.flag("unableToChangeTeam", unableToChangeTeam);
  if (onlyTakeableByTeam != 0) lines.line("onlyTakeableByTeam", std::to_string(onlyTakeableByTeam));
  for (const auto& [owner, geometry] : teamGeometries)
    lines.line("setTeamGeometry", std::to_string(owner) + " " + geometry);
  return writeAll(out, text);
}

}  // namespace orka::ks
