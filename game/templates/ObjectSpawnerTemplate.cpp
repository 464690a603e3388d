// Object spawner templates, their property commands and their script writer.
#include "game/templates/ObjectSpawnerTemplate.h"

#include "engine/world/TemplatePropertyCommand.h"
#include "game/templates/GameTemplateModule.h"
#include "game/templates/ScriptLines.h"

namespace orka::ks {

namespace {

using tes2::ConsoleFunction;
using tes2::world::IObjectTemplate;
using tes2::world::TemplateFieldProperty;
using tes2::world::TemplatePropertyCommand;

tes2::ConsoleObject s_objectTemplate("ObjectTemplate", tes2::c_fullAccess);

ObjectSpawnerTemplate* spawner(IObjectTemplate* t) { return static_cast<ObjectSpawnerTemplate*>(t); }

#define SPAWNER_FIELD(command, typeName, field)                                                          \
  TemplateFieldProperty<ObjectSpawnerTemplate, decltype(ObjectSpawnerTemplate::field)> s_##command(      \
      gameTemplateCommandList(), #command, CLSID_ObjectSpawnerTemplate, typeName, &ObjectSpawnerTemplate::field);

void setBothDelays(ConsoleFunction& c, IObjectTemplate* t) {
  spawner(t)->minSpawnDelay = c.argFloat(0);
  spawner(t)->maxSpawnDelay = c.argFloat(0);
}

TemplatePropertyCommand s_setObjectTemplate(gameTemplateCommandList(), "setObjectTemplate",
                                            CLSID_ObjectSpawnerTemplate, "void", {"int", "std::string"}, 2, 2,
                                            [](ConsoleFunction& c, IObjectTemplate* t) {
                                              spawner(t)->setObjectTemplate(c.argInt(0), c.argText(1));
                                            });
// Two names of one behaviour; neither reads back.
TemplatePropertyCommand s_setSpawnDelay(gameTemplateCommandList(), "setSpawnDelay", CLSID_ObjectSpawnerTemplate,
                                        "void", {"float"}, 1, 1, &setBothDelays);
TemplatePropertyCommand s_spawnDelay(gameTemplateCommandList(), "spawnDelay", CLSID_ObjectSpawnerTemplate, "void",
                                     {"float"}, 1, 1, &setBothDelays);
SPAWNER_FIELD(spawnDelayAtStart, "bool", spawnDelayAtStart)
SPAWNER_FIELD(timeToLive, "float", timeToLive)
SPAWNER_FIELD(distance, "float", distance)
// Scripts give the team unsigned; it is kept as the signed number.
TemplatePropertyCommand s_team(
    gameTemplateCommandList(), "team", CLSID_ObjectSpawnerTemplate, "U32",
    [](ConsoleFunction& c, IObjectTemplate* t) { c.setResultUInt(static_cast<uint32_t>(spawner(t)->team)); },
    [](ConsoleFunction& c, IObjectTemplate* t) { spawner(t)->team = static_cast<int32_t>(c.argUInt(0)); });
TemplatePropertyCommand s_objectTemplateName(
    gameTemplateCommandList(), "objectTemplate", CLSID_ObjectSpawnerTemplate, "std::string",
    [](ConsoleFunction& c, IObjectTemplate* t) { c.setResultText(spawner(t)->getObjectTemplates()); },
    [](ConsoleFunction& c, IObjectTemplate* t) { spawner(t)->setObjectTemplate(0, c.argText(0)); });
SPAWNER_FIELD(nrOfObjectToSpawn, "int", nrOfObjectToSpawn)
SPAWNER_FIELD(maxNrOfObjectSpawned, "U32", maxNrOfObjectSpawned)
SPAWNER_FIELD(radius, "float", radius)
SPAWNER_FIELD(maxSpawnDelay, "float", maxSpawnDelay)
SPAWNER_FIELD(minSpawnDelay, "float", minSpawnDelay)
SPAWNER_FIELD(useButtonRadius, "float", useButtonRadius)
SPAWNER_FIELD(effectOnSpawn, "std::string", effectOnSpawn)
SPAWNER_FIELD(spawnOffset, "Vec3", spawnOffset)
SPAWNER_FIELD(damageWhenLost, "float", damageWhenLost)
SPAWNER_FIELD(holdObject, "bool", holdObject)
SPAWNER_FIELD(teamOnVehicle, "bool", teamOnVehicle)

#undef SPAWNER_FIELD

}  // namespace

IObjectTemplate* ObjectSpawnerTemplate::queryTemplateInterface(uint32_t family) {
  return family == CLSID_ObjectSpawnerTemplate ? this : SimpleObjectTemplate::queryTemplateInterface(family);
}

std::string ObjectSpawnerTemplate::getObjectTemplates() const {
  std::string names;
  for (const auto& [team, name] : objectTemplates) names += name + "\n";
  return names;
}

float ObjectSpawnerTemplate::spawnDelay(int32_t players, int32_t maxPlayers) const {
  const float share = maxPlayers > 0 ? static_cast<float>(players) / static_cast<float>(maxPlayers) : 0.0f;
  return minSpawnDelay + (maxSpawnDelay - minSpawnDelay) * (1.0f - share);
}

bool ObjectSpawnerTemplate::writeScript(tes2::io::IBasicStream* out) {
  if (!SimpleObjectTemplate::writeScript(out)) return false;
  std::string text;
  ScriptLines lines(text);
  // Signed, so a team -1 entry reads back as the "int" it was.
  for (const auto& [team, name] : objectTemplates) lines.line("setObjectTemplate", std::to_string(team) + " " + name);
  lines.numberUnless("minSpawnDelay", minSpawnDelay, 30.0f);
  lines.numberUnless("maxSpawnDelay", maxSpawnDelay, 60.0f);
  lines.flag("spawnDelayAtStart", spawnDelayAtStart);
  // The capitals read back through the case-blind lookup.
  lines.numberUnless("TimeToLive", timeToLive, 30.0f);
  lines.numberUnless("Distance", distance, 100.0f);
  if (nrOfObjectToSpawn != -1) lines.integer("nrOfObjectToSpawn", nrOfObjectToSpawn);
  if (maxNrOfObjectSpawned != 1) lines.line("maxNrOfObjectSpawned", std::to_string(maxNrOfObjectSpawned));
  lines.numberUnless("radius", radius, 5.0f);
  lines.numberUnless("useButtonRadius", useButtonRadius, 0.0f);
  lines.vectorUnlessZero("spawnOffset", spawnOffset);
  if (team != 0) lines.line("team", std::to_string(static_cast<uint32_t>(team)));
  lines.flag("holdObject", holdObject);
  lines.flag("teamOnVehicle", teamOnVehicle);
  return writeAll(out, text);
}

}  // namespace orka::ks
