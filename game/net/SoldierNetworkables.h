#pragma once
// Gives the networkable module the factories of the soldier, item, kit and
// projectile networkables, which the engine cannot name.
namespace orka::ks {

void registerSoldierNetworkables();

}  // namespace orka::ks
