// The server's tables and the settings it limits.
#include <gtest/gtest.h>

#include "game/server/GameServer.h"

namespace orka::ks::test {
namespace {

using namespace tes2;
using namespace tes2::world;

TEST(GameServerSettings, AnswersItsInterfaces) {
  auto* server = new GameServer();
  IGameServer* table = static_cast<IGameServer*>(server->queryInterface(IID_IGameServer));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(server->queryInterface(IID_INetworkGame), table);
  EXPECT_EQ(server->queryInterface(IID_IGame), static_cast<IGame*>(server));
  EXPECT_EQ(server->queryInterface(IID_IBase), static_cast<IGame*>(server));
  EXPECT_EQ(server->queryInterface(IID_IGameClient), nullptr);
  EXPECT_EQ(table->addRef(), 2u);
  EXPECT_EQ(server->release(), 1u);
  table->release();
}

}  // namespace
}  // namespace orka::ks::test
