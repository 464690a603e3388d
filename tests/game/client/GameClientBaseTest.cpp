#include <gtest/gtest.h>

#include "game/client/GameClient.h"

namespace orka::ks {
namespace {

TEST(GameClientTables, StateTextsAndMarkerColours) {
  EXPECT_STREQ(GameClient::stateText(GameClient::CSConnected), "Connected");
  EXPECT_STREQ(GameClient::stateText(GameClient::CSNotConnected), "Not connected");
  EXPECT_EQ(GameClient::markerColour(1), 0xffff0000u);
}

}  // namespace
}  // namespace orka::ks
