// The Physics console object: the physics system's global settings.
#include "engine/core/ConsoleCommand.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/WorldModule.h"

namespace orka::tes2::world {

namespace {

IPhysicsSystem* physics() { return queryAs<IPhysicsSystem>(g_physicsSystem, IID_IPhysicsSystem); }
bool hasPhysics() { return physics() != nullptr; }

// Declared before the commands so that they join it.
ConsoleObject s_physicsObject("Physics", c_fullAccess);

ConsoleFunction s_gravity(
    worldCommandBatch(), "gravity", CKProperty, "float", [](ConsoleFunction& c) { c.setResultFloat(physics()->getGravity()); },
    [](ConsoleFunction& c) { physics()->setGravity(c.argFloat(0)); }, &hasPhysics, true);
ConsoleFunction s_wind(
    worldCommandBatch(), "wind", CKProperty, "Vec3",
    [](ConsoleFunction& c) {
      Vec3 wind;
      c.setResultVec3(physics()->getWind(wind));
    },
    [](ConsoleFunction& c) {
      Vec3 wind = c.argVec3(0);
      physics()->setWind(wind.x, wind.y, wind.z);
    },
    &hasPhysics, true);
ConsoleFunction s_airDensityZeroAtHeight(
    worldCommandBatch(), "airDensityZeroAtHeight", CKProperty, "float",
    [](ConsoleFunction& c) { c.setResultFloat(physics()->getAirDensityZeroAtHeight()); },
    [](ConsoleFunction& c) { physics()->setAirDensityZeroAtHeight(c.argFloat(0)); }, &hasPhysics, true);
ConsoleFunction s_listProperties(worldCommandBatch(), "listProperties", CKMethod, "std::string", {}, 0, 0,
                                 [](ConsoleFunction& c) {
                                   std::string text;
                                   c.setResultText(physics()->listProperties(text));
                                 },
                                 &hasPhysics, true);

}  // namespace

}  // namespace orka::tes2::world
