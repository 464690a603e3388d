#pragma once
// A game server with a level to stand in, for the tests that need the
// server's own world: the game's templates made by script lines, the physics
// the program runs (node, response and material managers over a flat ground,
// and the tree physics that the networkable module installs), network ids,
// and a client over 127.0.0.1 whose player stands in the level as his soldier.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/net/NetworkDescriptorManager.h"
#include "engine/net/SocketSystem.h"
#include "game/objects/KsSoldier.h"
#include "tests/game/objects/bundles/ObjectWorld.h"
#include "tests/game/server/LoopbackClient.h"
#include "tests/game/server/ServerFixture.h"

namespace orka::tes2 {
class IModule;
}
namespace orka::tes2::net {
class NetworkableInfoManager;
}
namespace orka::tes2::world {
class PhysicsNodeManager;
class ResponsePhysicsManager;
class PhysicsSystem;
class MaterialManager;
namespace test {
class FlatGround;
}
}  // namespace orka::tes2::world

namespace orka::ks::test {

class ServerLevel : public ObjectWorld {
 protected:
  static constexpr float c_step = 1.0f / 30.0f;
  // Where the player's soldier stands: high above the ground, so only its
  // velocity and gravity move it.
  static tes2::Vec3 soldierStart() { return {0.0f, 50.0f, 0.0f}; }

  void SetUp() override;
  void TearDown() override;

  // One server tick of the given fixed steps; the client answers. The
  // server's clock moves one step each.
  void step(int32_t steps = 1);
  // Runs ticks until done, for at most ten seconds.
  bool until(const std::function<bool()>& done);
  // A started object of the template, made as the server makes objects.
  tes2::world::IObject* spawn(const std::string& templateName, const tes2::Vec3& position);
  // How many objects of the template the world holds.
  size_t countOf(const std::string& templateName) const;
  // Another client joins as the named player of the team: its connection's
  // player, or null. Its ghost stream reads nothing (the objects it names are
  // the server's own, in this process); the others given are pumped while it joins.
  KsPlayer* joinAnother(LoopbackClient& other, const std::string& name, int32_t team,
                        const std::vector<std::unique_ptr<LoopbackClient>>& others = {});
  // Objects of the template made from now on are replicated under a
  // networkable info of that name and base priority, as the sample level's
  // infos and the program's networkable kinds make them.
  void replicate(const std::string& templateName, const std::string& infoName, float basePriority);

  TestSetup setup;
  RecordingLog log;
  TestServer* server = nullptr;
  std::unique_ptr<LoopbackClient> client = std::make_unique<LoopbackClient>();
  int32_t connectionId = -1;
  KsPlayer* player = nullptr;
  KsSoldierImpl* soldier = nullptr;

 public:
  // The server's clock.
  static double s_now;

 private:
  void startPhysics();
  void endPhysics();

  tes2::net::SocketSystem m_sockets;
  tes2::io::SocketFactory* m_previousFactory = nullptr;
  tes2::net::NetworkDescriptorManager m_descriptors;
  tes2::IModule* m_networkables = nullptr;
  tes2::world::test::FlatGround* m_ground = nullptr;
  tes2::world::PhysicsNodeManager* m_nodes = nullptr;
  tes2::world::ResponsePhysicsManager* m_responses = nullptr;
  tes2::world::PhysicsSystem* m_system = nullptr;
  tes2::world::MaterialManager* m_materials = nullptr;
  tes2::world::PlayerManager* m_players = nullptr;
  tes2::net::NetworkableInfoManager* m_infos = nullptr;
};

}  // namespace orka::ks::test
