// The server list file's pieces: player counts, the host name escape, the
// quoted values and one server's block.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "menus/join/ServerListCache.h"

namespace orka::ks {
namespace {

TEST(SplitPlayerCounts, CutsAtTheFirstAndSecondSlash) {
  const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
      {"10/32", "10", "32", "0"},
      {"10/32(3)", "10", "32(3)", "0"},
      {"1/2/3", "1", "2", "3"},
      {"1/2/3/4", "1", "2", "3/4"},
      {"/", "", "", "0"},
      {"12", "12", "0", "0"},
      {"", "0", "0", "0"},
  };
  for (const auto& [text, players, max, reserved] : cases) {
    std::string p = "x", m = "x", r = "x";
    splitPlayerCounts(text, p, m, r);
    EXPECT_EQ(p, players) << text;
    EXPECT_EQ(m, max) << text;
    EXPECT_EQ(r, reserved) << text;
  }
}

TEST(HostNameEscape, PercentFirstThenBlanksAndBackInTheOtherOrder) {
  const std::pair<const char*, const char*> cases[] = {
      {"> 50% off  now", "50%69%32off%32%32now"},
      {"> a%32b", "a%6932b"},
      {"> %69", "%6969"},
      {"> %", "%69"},
      {"> ", ""},
      {">", ""},
  };
  for (const auto& [shown, written] : cases) {
    EXPECT_EQ(escapeHostName(shown), written) << shown;
    EXPECT_EQ("> " + unescapeHostName(written), std::string(shown).size() >= 2 ? shown : "> ") << shown;
  }
  // A replacement is never replaced again: "%3269" gives " 69", not "%".
  EXPECT_EQ(unescapeHostName("%3269"), " 69");
  EXPECT_EQ(unescapeHostName("%6932"), "%32");
}

TEST(CacheValues, AreQuotedWithQuotesAndControlCharactersAsUnderscores) {
  EXPECT_EQ(quoteCacheValue(""), "\"\"");
  EXPECT_EQ(quoteCacheValue("Gold Coast"), "\"Gold Coast\"");
  EXPECT_EQ(quoteCacheValue("a\"b\nc\rd\te\x7f" "f"), "\"a_b_c_d_e_f\"");
  EXPECT_EQ(quoteCacheValue("caf\xc3\xa9"), "\"caf\xc3\xa9\"");
}

TEST(CacheBlock, HoldsEighteenLinesAndAnEmptyLine) {
  CachedServer server;
  server.shownName = "> 50% off  now";
  server.address = "10.0.0.5";
  server.hostPort = "14567";
  server.queryPort = 23000;
  server.mapName = "Gold_Coast";
  server.playerCount = "10/32(3)";
  server.gameType = "conquest";
  server.ping = "45";
  server.password = "0";
  server.dedicated = "";
  server.version = "1.0";
  server.status = "3";
  server.gameName = "Kestal";
  server.mapId = "1";
  EXPECT_EQ(formatServerBlock(server),
            "game.begin\n"
            "game.hostname \"50%69%32off%32%32now\"\n"
            "game.hostip \"10.0.0.5\"\n"
            "game.hostport \"14567\"\n"
            "game.queryport \"23000\"\n"
            "game.mapname \"Gold Coast\"\n"
            "game.numPlayers \"10\"\n"
            "game.maxPlayers \"32(3)\"\n"
            "game.gameType \"conquest\"\n"
            "game.ping \"45\"\n"
            "game.password \"0\"\n"
            "game.dedicated \"\"\n"
            "game.version \"1.0\"\n"
            "game.status \"3\"\n"
            "game.gameName \"Kestal\"\n"
            "game.mapId \"1\"\n"
            "game.reservedslots \"0\"\n"
            "game.end\n"
            "\n");
  EXPECT_EQ(serverKeyText(server),
            "\\status\\3\\mapId\\1\\gameName\\Kestal\\version\\1.0\\dedicated\\\\password\\0"
            "\\maxplayers\\32(3)\\numplayers\\10\\gametype\\conquest\\mapname\\Gold Coast\\hostport\\14567"
            "\\hostname\\50% off  now\\ping\\45\\reservedslots\\0");
}

TEST(CacheNumbers, ReadLikeTheServersWholeNumbers) {
  const std::pair<const char*, int32_t> cases[] = {
      {"23000", 23000}, {"  -12x", -12}, {"+7", 7}, {"abc", 0}, {"", 0}, {"99999999999", 2147483647},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(readLeadingInt(text), value) << text;
}

}  // namespace
}  // namespace orka::ks
