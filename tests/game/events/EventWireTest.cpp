#include <cstring>
#include <functional>
#include <set>
#include <string>

#include "EventTestSupport.h"
#include "game/events/ObjectEvents.h"
#include "game/events/ScoreEvents.h"
#include "game/events/SessionEvents.h"

namespace orka::ks {
namespace {

using tes2::Vec3;
using tes2::net::BitStream;
using tes2::net::GameEvent;
using tes2::net::GameEventRegistry;
using tes2::net::newGameEventRecord;

class EventWireTest : public test::EventTest {};

struct Case {
  const char* name;
  std::function<GameEvent*()> make;
  // The written length in bits; 0 when the case does not fix it.
  uint32_t bits = 0;
  // Checks on the record read back.
  std::function<void(const GameEvent&)> check = nullptr;
  // False where the reader changes a byte the format leaves unspecified.
  bool sameBits = true;
};

template <class T, class... Args>
std::function<GameEvent*()> make(Args... args) {
  return [=] { return newGameEventRecord<T>(args...); };
}

template <class T>
std::function<GameEvent*()> filled(std::function<void(T&)> fill) {
  return [=] {
    T* event = newGameEventRecord<T>();
    fill(*event);
    return event;
  };
}

template <class T>
const T& as(const GameEvent& event) {
  return static_cast<const T&>(event);
}

StatsEntries threeEntries() {
  StatsEntries stats;
  stats.lastIndex = 2;
  stats.playerId = 9;
  for (uint32_t i = 0; i < 3; ++i) {
    stats.keys[i] = 1000 + i;
    stats.counts[i] = uint16_t(7 * (i + 1));
  }
  return stats;
}

std::vector<Case> allCases() {
  LevelSettings settings{7, 30, 40, 300, 0xab, 250, 260, 4, 1800};
  return {
      {"GEAckEvent", make<GEAckEvent>(0xdeadbeefu), 39},
      {"GEDebugEvent", make<GEDebugEvent>(-123456), 39,
       [](const GameEvent& e) { EXPECT_EQ(as<GEDebugEvent>(e).number, -123456); }},
      {"GESimulation", make<GESimulation>(true, 12.5f), 40,
       [](const GameEvent& e) { EXPECT_EQ(as<GESimulation>(e).gameTime, 12.5f); }},
      {"GECreateMultipleObjects", make<GECreateMultipleObjects>(77u, uint16_t(500), 15u), 59},
      {"GEDestroyObject", make<GEDestroyObject>(uint16_t(0xbeef)), 23},
      {"GECreateObject", make<GECreateObject>(12u, uint16_t(34), false, Vec3(1, 2, 3), Vec3(4, 5, 6)), 56,
       [](const GameEvent& e) {
         const auto& o = as<GECreateObject>(e);
         EXPECT_EQ(o.position.x + o.position.y + o.position.z + o.rotation.x + o.rotation.y + o.rotation.z, 0.f);
       }},
      {"GECreateObject placed", make<GECreateObject>(12u, uint16_t(34), true, Vec3(1, 2, 3), Vec3(4, 5, -6)), 248,
       [](const GameEvent& e) { EXPECT_EQ(as<GECreateObject>(e).rotation.z, -6.f); }},
      {"GECreatePlayer", []() -> GameEvent* {
         auto& p = *newGameEventRecord<GECreatePlayer>("Sergeant", uint8_t(2));
         p.spawnGroup = 11;
         p.remote = 1;
         p.playerId = 254;
         p.playerNetworkId = 509;
         p.defaultVehicleNetworkId = 600;
         p.soldierNetworkId = 601;
         p.kitNetworkId = 602;
         p.bot = 1;
         return &p;
       },
       344, [](const GameEvent& e) { EXPECT_EQ(as<GECreatePlayer>(e).playerName(), "Sergeant"); }},
      {"GESetDefaultVehicle", make<GESetDefaultVehicle>(uint8_t(3), uint16_t(900)), 31},
      {"GESetVehicle", make<GESetVehicle>(uint8_t(4), uint16_t(901)), 31},
      {"GEExitVehicle", make<GEExitVehicle>(uint8_t(8), true), 16},
      {"GEDestroyPlayer", make<GEDestroyPlayer>(uint8_t(200)), 15},
      {"GESetPlayerName", make<GESetPlayerName>(uint8_t(6), std::string("Rookie")), 7 + 8 + 56 + 8,
       [](const GameEvent& e) { EXPECT_EQ(as<GESetPlayerName>(e).playerName(), "Rookie"); }},
      {"GESetTempCamera", make<GESetTempCamera>(uint16_t(1234)), 23},
      {"GEConnectionType", make<GEConnectionType>(uint8_t(6)), 10},
      {"GEUpdateRate", make<GEUpdateRate>(uint8_t(30)), 15},
      {"GECreatePlayerAck", make<GECreatePlayerAck>(uint8_t(17)), 15},
      {"GEVote", make<GEVote>(uint8_t(5), uint8_t(0x81), uint8_t(4), 3u), 34},
      {"GEMap", make<GEMap>(true, std::string("maps/coast")), 7 + 1 + 8 + 80,
       [](const GameEvent& e) { EXPECT_EQ(as<GEMap>(e).text(), "maps/coast"); }},
      {"GEGameSettings", filled<GEGameSettings>([](GEGameSettings& s) {
         s.externalViews = 1;
         s.noseCamAllowed = 0;
         s.soldierFriendlyFire = 0.5f;
         s.ratio = 1.25f;
         s.timeLimit = 1200;
         s.gameTime = 77;
         s.crossHairCenter = 1;
       }),
       138},
      {"GEWelcomeLine", make<GEWelcomeLine>(-5, std::string("Welcome")), 7 + 8 + 64 + 8,
       [](const GameEvent& e) {
         EXPECT_EQ(as<GEWelcomeLine>(e).lineIndex, -5);
         EXPECT_EQ(as<GEWelcomeLine>(e).line(), "Welcome");
       }},
      {"GERegressionStatus", make<GERegressionStatus>(0x01020304u), 39},
      {"GECheckSumEvent", filled<GECheckSumEvent>([](GECheckSumEvent& c) {
         c.firstLength = 255;
         for (int i = 0; i < 32; ++i) c.first[i] = uint8_t(i * 7);
         c.secondLength = 13;
         c.second[0] = 0xa5;
         c.second[1] = 0x1f;
         c.value = 99;
       }),
       7 + 8 + 255 + 8 + 13 + 32},
      {"GEServerInfoEvent", make<GEServerInfoEvent>(std::string("game"), std::string("mod"), std::string("map")),
       7 + 24 + 80},
      {"GEServerInfoEvent2", make<GEServerInfoEvent2>(std::string("Server")), 7 + 8 + 48},
      {"GEFlagHolder", make<GEFlagHolder>(true, uint8_t(12)), 16},
      {"GEHandlePickup", make<GEHandlePickup>(uint8_t(12), uint16_t(4000)), 31},
      {"GEGameStatus", make<GEGameStatus>(uint8_t(3)), 15},
      {"GEGameStatus new game", []() -> GameEvent* {
         auto* g = newGameEventRecord<GEGameStatus>(uint8_t(5), "4711");
         g->gameCode[4] = '9';
         return g;
       },
       55,
       [](const GameEvent& e) {
         EXPECT_EQ(std::string(as<GEGameStatus>(e).gameCode, 4), "4711");
         EXPECT_EQ(as<GEGameStatus>(e).gameCode[4], 0) << "the fifth byte is zeroed";
       },
       false},
      {"GEControlPointCaptured", filled<GEControlPointCaptured>([](GEControlPointCaptured& c) {
         c.first = 1;
         c.second = 2;
       }),
       23},
      {"GEViewObject", make<GEViewObject>(uint8_t(1), uint16_t(65535)), 31},
      {"GETeamKill", make<GETeamKill>(3u), 9},
      {"GETimeLimit", make<GETimeLimit>(900u, 45u), 71},
      {"GEScoreMsg kind 7", make<GEScoreMsg>(7u, uint8_t(3)), 19},
      {"GEScoreMsg kind 3", make<GEScoreMsg>(3u, uint8_t(3), uint8_t(4), 5555u, -1), 67,
       [](const GameEvent& e) { EXPECT_EQ(as<GEScoreMsg>(e).detail, 255) << "the low 8 bits of -1"; }},
      {"GESpawnRequest", make<GESpawnRequest>(uint8_t(2), uint8_t(4)), 23},
      {"GEStatsKills", filled<GEStatsKills>([](GEStatsKills& s) { s.stats = threeEntries(); }), 503},
      {"GEStatsShots", filled<GEStatsShots>([](GEStatsShots& s) { s.stats = threeEntries(); }), 503,
       [](const GameEvent& e) {
         EXPECT_EQ(as<GEStatsShots>(e).stats.lastIndex, 2);
         EXPECT_EQ(as<GEStatsShots>(e).stats.counts[2], 21);
       }},
      {"GEStatsHits", filled<GEStatsHits>([](GEStatsHits& s) { s.stats = threeEntries(); }), 503},
      {"GESuicide", make<GESuicide>(), 7},
      {"GEDatabaseComplete", make<GEDatabaseComplete>(uint16_t(10), uint16_t(11)), 39},
      {"GEDatabaseCompleteAck", make<GEDatabaseCompleteAck>(), 7},
      {"GESetLevel", make<GESetLevel>(std::string("levels/coast"), std::string("conquest.con"), settings),
       7 + 1024 + 112 + 32,
       [](const GameEvent& e) {
         const auto& s = as<GESetLevel>(e);
         EXPECT_STREQ(s.gameModeScript, "conquest.con");
         EXPECT_EQ(s.settings.gamePlayMode, 7u);
         EXPECT_EQ(s.settings.vehicleNameTagDistance, 300);
         EXPECT_EQ(s.settings.timeLimit, 1800u);
       }},
      {"GEClientName", make<GEClientName>(std::string("Host_ClientID_3")), 519},
      {"GESetTeam", make<GESetTeam>(uint8_t(5), uint8_t(2)), 23},
      {"GERadioMessage", make<GERadioMessage>(uint16_t(40000), true, uint8_t(7)), 32},
      {"GETriggerObjectSpawner", make<GETriggerObjectSpawner>(300u), 15,
       [](const GameEvent& e) { EXPECT_EQ(as<GETriggerObjectSpawner>(e).spawnerId, 44u); }},
      {"GEHitFromPos", make<GEHitFromPos>(uint8_t(5), uint8_t(200)), 18},
      {"GERemoteCommand", make<GERemoteCommand>(std::string("12345678"), std::string("x")), 591,
       [](const GameEvent& e) {
         EXPECT_EQ(as<GERemoteCommand>(e).password(), "12345678");
         EXPECT_EQ(as<GERemoteCommand>(e).command(), "x");
       }},
      {"GEKitRequest", make<GEKitRequest>(uint8_t(3)), 15},
  };
}

// Write, then the 7-bit id and read on a fresh stream: the id and the bit
// count agree, and writing the record read back gives the same bits, so
// every field on the wire came back.
TEST_F(EventWireTest, EveryTypeReadsBackWhatItWrote) {
  std::set<uint32_t> covered;
  for (const Case& c : allCases()) {
    SCOPED_TRACE(c.name);
    GameEvent* sent = c.make();
    ASSERT_NE(sent, nullptr);
    BitStream out(256), in(256), again(256);
    ASSERT_TRUE(sent->write(out));
    if (c.bits) {
      EXPECT_EQ(out.size(), c.bits);
    }
    test::loadInto(in, out);
    const uint32_t type = in.readUInt(GameEvent::c_typeBits);
    EXPECT_EQ(type, sent->getType());
    auto* creator = GameEventRegistry::instance().getCreator(type);
    ASSERT_NE(creator, nullptr);
    GameEvent* received = creator->create();
    ASSERT_NE(received, nullptr);
    ASSERT_TRUE(received->read(in));
    EXPECT_EQ(in.readPosition(), out.size()) << "both sides agree on the length";
    ASSERT_TRUE(received->write(again));
    EXPECT_EQ(again.size(), out.size());
    if (c.sameBits) {
      EXPECT_EQ(test::hexOf(again), test::hexOf(out));
    }
    if (c.check) c.check(*received);
    covered.insert(type);
    sent->destroy();
    received->destroy();
  }
  std::set<uint32_t> registered;
  for (uint32_t type = 0; type < 128; ++type)
    if (GameEventRegistry::instance().getCreator(type)) registered.insert(type);
  EXPECT_EQ(covered, registered) << "every registered type is in the table";
  EXPECT_EQ(registered.size(), 47u);
}

TEST_F(EventWireTest, GoldenBits) {
  BitStream out(256);
  GESetTeam team(5, 2);
  ASSERT_TRUE(team.write(out));
  EXPECT_EQ(out.size(), 23u);
  EXPECT_EQ(test::hexOf(out), "398102") << "the team goes before the player";

  BitStream command(256);
  ASSERT_TRUE(GERemoteCommand("pw", "x").write(command));
  const int expected[] = {1, 0, 1, 1, 1, 1, 0};
  for (int i = 0; i < 7; ++i) EXPECT_EQ((command.data()[0] >> i) & 1, expected[i]) << "bit " << i;

  BitStream score(256);
  ASSERT_TRUE(GEScoreMsg(3, 1, 2, 0, -1).write(score));
  // The detail is the last 8 bits: 59..66.
  uint32_t detail = 0;
  for (uint32_t bit = 59; bit < 67; ++bit) detail |= uint32_t((score.data()[bit / 8] >> (bit % 8)) & 1) << (bit - 59);
  EXPECT_EQ(detail, 255u);
}

// A value a field cannot carry fails the write with the stream's error
// cleared, for the stream manager to rewind.
TEST_F(EventWireTest, OutOfRangeValuesAreRefusedWithACleanStream) {
  struct Refusal {
    const char* name;
    std::function<GameEvent*()> make;
  } refusals[] = {
      {"GEVote kind 4", make<GEVote>(uint8_t(1), uint8_t(0), uint8_t(0), 4u)},
      {"GEScoreMsg kind 11", make<GEScoreMsg>(11u, uint8_t(1))},
      {"GEConnectionType 7", make<GEConnectionType>(uint8_t(7))},
      {"GECreateMultipleObjects count 16", make<GECreateMultipleObjects>(1u, uint16_t(2), 16u)},
      {"GEStatsShots last index 10", filled<GEStatsShots>([](GEStatsShots& s) { s.stats.lastIndex = 10; })},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    GameEvent* event = r.make();
    BitStream out(256);
    EXPECT_FALSE(event->write(out));
    EXPECT_FALSE(out.hasError());
    EXPECT_EQ(out.errorCode(), 0);
    event->destroy();
  }
  BitStream out(256);
  EXPECT_TRUE(GECreateMultipleObjects(1, 2, 15).write(out));
}

// Crafted sections whose counts or values no writer of ours sends fail
// their read without writing past the record.
TEST_F(EventWireTest, CraftedFieldsFailTheRead) {
  struct Crafted {
    const char* name;
    std::function<void(BitStream&)> write;
    std::function<GameEvent*()> make;
  } cases[] = {
      {"GESetPlayerName count 200",
       [](BitStream& s) {
         s.writeUInt(200, 8);
         for (int i = 0; i < 201; ++i) s.writeUInt('a', 8);
       },
       make<GESetPlayerName>()},
      {"GEMap length 255",
       [](BitStream& s) {
         s.writeUInt(1, 1);
         s.writeUInt(255, 8);
         for (int i = 0; i < 255; ++i) s.writeUInt('m', 8);
       },
       make<GEMap>()},
      {"GEWelcomeLine count 65",
       [](BitStream& s) {
         s.writeUInt(65, 8);
         for (int i = 0; i < 66; ++i) s.writeUInt('w', 8);
       },
       make<GEWelcomeLine>()},
      {"GEServerInfoEvent modId length 16",
       [](BitStream& s) {
         s.writeUInt(0, 8);
         s.writeUInt(16, 8);
         for (int i = 0; i < 40; ++i) s.writeUInt('i', 8);
       },
       make<GEServerInfoEvent>()},
      {"GEVote kind 5", [](BitStream& s) { s.writeUInt(5u << 24, 27); }, make<GEVote>()},
      {"GEScoreMsg kind 12", [](BitStream& s) { s.writeUInt(12, 4); s.writeUInt(1, 8); }, make<GEScoreMsg>()},
      {"GEConnectionType 7", [](BitStream& s) { s.writeUInt(7, 3); }, make<GEConnectionType>()},
      {"GEStatsHits last index 200",
       [](BitStream& s) {
         for (int i = 0; i < 63; ++i) s.writeUInt(200, 8);
       },
       make<GEStatsHits>()},
      {"GECreatePlayer cut short", [](BitStream& s) { s.writeUInt(0, 30); }, make<GECreatePlayer>()},
  };
  for (const Crafted& c : cases) {
    SCOPED_TRACE(c.name);
    BitStream out(512), in(512);
    c.write(out);
    test::loadInto(in, out);
    GameEvent* event = c.make();
    EXPECT_FALSE(event->read(in));
    EXPECT_FALSE(in.hasError());
    event->destroy();
  }
}

}  // namespace
}  // namespace orka::ks
