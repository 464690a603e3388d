// The AI weapon template takes its shell's ballistics from the shell itself:
// the drag its physics node flies with (pi r^2 drag / mass) and its gravity
// modifier, so the aimer lays the gun on the arc the shell really follows;
// and the fire arm's muzzle velocity unless the AI script gave one.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "ai/bot/world/AIWeaponObject.h"
#include "ai/bot/world/AITemplates.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/IObject.h"
#include "tests/game/objects/firearms/FireArmsTestSupport.h"

namespace orka::ks::ai::weaponballistics_test {
namespace {

namespace world = tes2::world;

class AIWeaponBallistics : public test::FireArmsWorld {};

struct ShellCase {
  const char* name;
  std::string shellLines;  // the shell template's own lines
  float dragValue;         // the shell's drag (0: none set)
  float mass;              // 1 for a shell without mobile physics
  float gravityFactor;
  float scriptVelocity;  // the AI script's exitVelocity (0: none)
  float exitVelocity;    // what the template aims with
};

TEST_F(AIWeaponBallistics, TheTemplateTakesTheShellsDragAndGravityModifier) {
  const ShellCase cases[] = {
      // The sample tank's shell: no drag, full gravity. The weapon template
      // used to assume a drag of pi r^2 / mass and no gravity at all.
      // With no exitVelocity of the script's, the fire arm's own velocity is the shell's speed.
      {"plain", "", 0.0f, 1.0f, 1.0f, 0.0f, 250.0f},
      {"light", "ObjectTemplate.gravityModifier 0.25\n", 0.0f, 1.0f, 0.25f, 300.0f, 300.0f},
  };
  for (const ShellCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string shellName = std::string("shell_") + c.name, cannonName = std::string("cannon_") + c.name;
    // Only the names the creations print: an unknown command prints its error.
    EXPECT_EQ(run("ObjectTemplate.create Projectile " + shellName + "\n" + c.shellLines +
                  "ObjectTemplate.create FireArms " + cannonName + "\nObjectTemplate.projectileTemplate " + shellName +
                  "\nObjectTemplate.velocity 250\nObjectTemplate.magSize 1\n"),
              shellName + cannonName);
    world::IObject* shell = find(shellName)->createObject();
    ASSERT_NE(shell, nullptr);
    const float radius = shell->getRadius();
    shell->release();
    world::IObject* cannon = find(cannonName)->createObject();
    ASSERT_NE(cannon, nullptr);
    AIWeaponTemplate weaponTemplate(3);
    weaponTemplate.exitVelocity = c.scriptVelocity;
    AIWeaponData* data = weaponTemplate.createAIObject(true, cannon);
    ASSERT_NE(data, nullptr);
    cannon->setComponent(world::CIAiWeapon, static_cast<AIComponent*>(data));
    data->release();
    cannon->start();
    EXPECT_TRUE(weaponTemplate.isFilled());
    EXPECT_FLOAT_EQ(weaponTemplate.gravityFactor, c.gravityFactor);
    EXPECT_FLOAT_EQ(weaponTemplate.drag, std::numbers::pi_v<float> * radius * radius * c.dragValue / c.mass);
    EXPECT_FLOAT_EQ(weaponTemplate.exitVelocity, c.exitVelocity);
    cannon->release();
  }
}

}  // namespace
}  // namespace orka::ks::ai::weaponballistics_test
