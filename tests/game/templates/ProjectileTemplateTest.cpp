// The projectile family's commands and the template's script writer.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/io/MemoryStream.h"
#include "engine/world/BlockPool.h"
#include "engine/world/IObject.h"
#include "game/templates/ProjectileTemplate.h"
#include "tests/engine/input/LogCapture.h"
#include "tests/game/templates/ProjectileTestSupport.h"

namespace orka::ks::test {
namespace {

using ProjectileTemplateTest = ProjectileWorld;

std::string bundleLines(ProjectileTemplate* t) {
  auto* stream = new tes2::io::MemoryStream();
  EXPECT_TRUE(t->BundleTemplate::writeScript(static_cast<tes2::io::IMemoryStream*>(stream)));
  std::string text(reinterpret_cast<const char*>(stream->getBuffer()), stream->getSize());
  stream->release();
  return text;
}

TEST_F(ProjectileTemplateTest, FreshTemplateWritesTimeToLiveAndBothMaterialsAfterTheBundleLines) {
  run("ObjectTemplate.create Projectile shell\n");
  ProjectileTemplate* t = projectileTemplate("shell");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->getClassId(), 38037u);
  for (uint32_t family : {38037u, 38001u, 38014u, 37999u}) EXPECT_EQ(t->queryTemplateInterface(family), t) << family;
  EXPECT_EQ(t->queryTemplateInterface(38036), nullptr);
  EXPECT_EQ(t->getFlags() & 0x42u, 0x42u);  // not in grid, precached
  EXPECT_EQ(t->collisionGroups & 8u, 8u);

  const std::string bundle = bundleLines(t);
  EXPECT_NE(bundle.find("ObjectTemplate.hasPointPhysics 1\n"), std::string::npos);
  EXPECT_EQ(script(t), bundle +
                           "ObjectTemplate.timeToLive CRD_UNIFORM/3/0/0\n"
                           "ObjectTemplate.material -1\n"
                           "ObjectTemplate.material2 -1\n");
}

TEST_F(ProjectileTemplateTest, DamageTypeAndRadiusConvertBetweenCommandAndField) {
  run("ObjectTemplate.create Projectile shell\n");
  ProjectileTemplate* t = projectileTemplate("shell");
  ASSERT_NE(t, nullptr);
  run("ObjectTemplate.damageType 3.9\n");
  EXPECT_EQ(t->damageType, 3);
  EXPECT_EQ(run("ObjectTemplate.damageType\n"), "3");
  run("ObjectTemplate.damageType -1.5\n");
  EXPECT_EQ(t->damageType, -1);
  // No whole number fits: the field keeps what it had.
  run("ObjectTemplate.damageType 1e20\n");
  EXPECT_EQ(t->damageType, -1);

  run("ObjectTemplate.radius 12\n");
  EXPECT_EQ(t->radius, 12.0f);
  EXPECT_EQ(run("ObjectTemplate.getRadius\n"), "12");
  EXPECT_NE(script(t).find("ObjectTemplate.radius 12\n"), std::string::npos);
  t->radius = 7.9f;
  EXPECT_EQ(run("ObjectTemplate.radius\n"), "7");
}

// Each row: the line run on a fresh template, then the writer line it should
// give ("" for none of that command).
TEST_F(ProjectileTemplateTest, WriterRowsFollowTheirConditions) {
  const struct {
    const char* set;
    const char* command;
    const char* written;
  } cases[] = {
      {"explodeNearEnemyDistance 0", "explodeNearEnemyDistance", "ObjectTemplate.explodeNearEnemyDistance 0\n"},
      {"explodeNearEnemyDistance -0.5", "explodeNearEnemyDistance", ""},
      {"gravityModifier 1.0000001", "gravityModifier", "ObjectTemplate.gravityModifier 1\n"},
      {"gravityModifier 1", "gravityModifier", ""},
      {"dieAfterColl 0", "dieAfterColl", "ObjectTemplate.dieAfterColl 0\n"},
      {"dieAfterColl 1", "dieAfterColl", ""},
      {"detonateOnWaterCollision 0", "detonateOnWaterCollision", "ObjectTemplate.detonateOnWaterCollision 0\n"},
      {"endEffectTemplate boom", "endEffectTemplate", "ObjectTemplate.endEffectTemplate boom\n"},
      {"startEffectTemplate trail", "startEffectTemplate", ""},
      {"minDamage 0.5", "minDamage", ""},
      {"isSticky 1", "isSticky", ""},
      {"timeToLive CRD_NORMAL/2/0.5/1", "timeToLive", "ObjectTemplate.timeToLive CRD_NORMAL/2/0.5/1\n"},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string name = "p" + std::to_string(n++);
    run("ObjectTemplate.create Projectile " + name + "\nObjectTemplate." + c.set + "\n");
    const std::string text = script(projectileTemplate(name));
    const std::string key = std::string("ObjectTemplate.") + c.command + " ";
    const size_t at = text.find(key);
    const std::string line = at == std::string::npos ? "" : text.substr(at, text.find('\n', at) - at + 1);
    EXPECT_EQ(line, c.written) << c.set;
  }
}

TEST_F(ProjectileTemplateTest, EveryCommandReadsBackAndTheWrittenScriptReplays) {
  const std::pair<const char*, const char*> values[] = {
      {"timeToLive", "CRD_EXPONENTIAL/1.5/0/1"},
      {"damageType", "4"},
      {"explodeNearEnemyDistance", "6.5"},
      {"gravityModifier", "0.25"},
      {"endEffectTemplate", "boom"},
      {"startEffectTemplate", "trail"},
      {"hasCollisionEffect", "1"},
      {"hasOnTimeEffect", "1"},
      {"invisibleAtEndEffect", "1"},
      {"dieAfterColl", "0"},
      {"dieAtObjectHit", "1"},
      {"stopAtEndEffect", "1"},
      {"invisible", "1"},
      {"material2", "17"},
      {"radius", "25"},
      {"minDamage", "0.5"},
      {"distToStartLoseDamage", "10"},
      {"distToMinDamage", "30"},
      {"isSticky", "1"},
      {"damageOwner", "1"},
      {"detonateOnWaterCollision", "0"},
      {"forceOnExplosion", "80"},
      {"tracerScaler", "2"},
      {"fadeOnDist", "1"},
      {"minDist", "3"},
      {"maxDist", "12"},
      {"minDistAlpha", "0.9"},
      {"maxDistAlpha", "0.1"},
      {"YModOnExplosion", "2.5"},
      {"useMMOnEndEffect", "1"},
      {"noFFSound", "1"},
      {"timeToRemoveTK", "5"},
      {"addToProjectileList", "1"},
      {"projectileType", "1"},
      {"ProximityFusePrimer", "2"},
  };
  ASSERT_EQ(std::size(values), 35u);
  run("ObjectTemplate.create Projectile full\n");
  for (const auto& [command, value] : values) run(std::string("ObjectTemplate.") + command + " " + value + "\n");
  for (const auto& [command, value] : values)
    EXPECT_EQ(run(std::string("ObjectTemplate.") + command + "\n"), value) << command;

  // What the writer gives comes back the same through a fresh template.
  const std::string written = script(projectileTemplate("full"));
  EXPECT_NE(written.find("ObjectTemplate.radius 25\n"), std::string::npos);
  EXPECT_NE(written.find("ObjectTemplate.hasOnTimeEffect 1\n"), std::string::npos);
  run("ObjectTemplate.create Projectile again\n" + written.substr(written.find('\n') + 1));
  const std::string again = script(projectileTemplate("again"));
  EXPECT_EQ(again.substr(again.find('\n')), written.substr(written.find('\n')));
}

TEST_F(ProjectileTemplateTest, CommandsAreOfferedOnlyWhileAProjectileIsActive) {
  run("ObjectTemplate.create Bundle plain\n");
  EXPECT_EQ(run("ObjectTemplate.minDamage 0.5\n"), "Unknown object or method!");
  run("ObjectTemplate.create Projectile shell\n");
  EXPECT_EQ(run("ObjectTemplate.minDamage 0.5 1\n"), "Properties only takes one argument!");
  EXPECT_EQ(run("ObjectTemplate.minDamage 0.5\n"), "");
  EXPECT_EQ(projectileTemplate("shell")->minDamage, 0.5f);
}

TEST_F(ProjectileTemplateTest, NoPoolNoProjectile) {
  run("ObjectTemplate.create Projectile shell\n");
  projectilePool().release();
  tes2::test::LogCapture log;
  EXPECT_EQ(projectileTemplate("shell")->createObject(), nullptr);
  EXPECT_EQ(log.texts(), std::vector<std::string>{"mem err"});
  projectilePool().create();
}

// The start effect's lookup gates both names: once it is found the end effect is not looked up again.
TEST_F(ProjectileTemplateTest, EffectNamesResolveAtConstructionWhileTheStartEffectIsUnknown) {
  run("ObjectTemplate.create Projectile shell\nObjectTemplate.startEffectTemplate trail\n"
      "ObjectTemplate.endEffectTemplate boom\n");
  ProjectileTemplate* t = projectileTemplate("shell");
  IObject* first = t->createObject();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(t->startEffect, nullptr);
  EXPECT_EQ(t->endEffect, nullptr);

  run("ObjectTemplate.create Bundle trail\n");
  IObject* second = t->createObject();
  ASSERT_NE(t->startEffect, nullptr);
  EXPECT_EQ(t->startEffect->getName(), "trail");
  EXPECT_EQ(t->endEffect, nullptr);

  run("ObjectTemplate.create Bundle boom\n");
  IObject* third = t->createObject();
  EXPECT_EQ(t->endEffect, nullptr);
  for (IObject* p : {first, second, third}) p->release();
}

}  // namespace
}  // namespace orka::ks::test
