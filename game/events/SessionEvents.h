#pragma once
// Events that set up and run a session between a server and one client: its
// identity, level and settings, the map list and welcome lines, the game
// status, the time limit, the client's line speed, content answer and remote
// commands, and the debug and regression checks.
#include <cstdint>
#include <string_view>

#include "game/events/EventCoding.h"

namespace orka::ks {

class GEAckEvent final : public GameEventOf<2> {
 public:
  GEAckEvent() = default;
  explicit GEAckEvent(uint32_t a) : answer(a) {}
  bool read(BitStream& stream) override;
  bool write(BitStream& stream) override;
  uint32_t answer = 0;
};

class GEDebugEvent final : public GameEventOf<3> {
 public:
  GEDebugEvent() = default;
  explicit GEDebugEvent(int32_t n) : number(n) {}
  bool read(BitStream& stream) override;
  bool write(BitStream& stream) override;
  int32_t number = 0;
};

class GESimulation final : public GameEventOf<4> {
 public:
  GESimulation() = default;
  GESimulation(bool simulation, float time) : simulating(simulation), gameTime(time) {}
  bool read(BitStream& stream) override;
  bool write(BitStream& stream) override;
  uint8_t simulating = 0;
  float gameTime = 0;
};

class GEConnectionType final : public GameEventOf<15> {
 public:
  static constexpr uint32_t c_max = 6;
  GEConnectionType() = default;
  explicit GEConnectionType(uint8_t type) : connectionType(type) {}
  bool read(BitStream& stream) override;
  bool write(BitStream& stream) override;
  uint8_t connectionType = 0;
};

class GEUpdateRate final : public GameEventOf<16> {
 public:
  GEUpdateRate() = default;
  explicit GEUpdateRate(uint8_t r) : rate(r) {}
  bool read(BitStream& stream) override;
  bool write(BitStream& stream) override;
  uint8_t rate = 0;
};

class GEMap final : public GameEventOf<19> {
 public:
  static constexpr uint32_t c_capacity = 63;
  GEMap() = default;
  // Keeps at most 63 characters of the name.
  GEMap(bool listed, std::string_view name);
  bool read(BitStream& stream) override;
  bool write(BitStream& stream) override;
  std::string_view text() const { return coding::areaText(name, sizeof name); }
  uint8_t listed = 0;
  uint8_t length = 0;
  char name[64] = {};
};

class GEGameSettings final : public GameEventOf<22> {
 public:
  bool read(BitStream& stream) override;
  bool write(BitStream& stream) override;
  uint8_t externalViews = 0;
  uint8_t noseCamAllowed = 0;
  float soldierFriendlyFire = 0;
  float ratio = 0;
  uint32_t timeLimit = 0;
  uint32_t gameTime = 0;
  uint8_t crossHairCenter = 0;
};

class GEWelcomeLine final : public GameEventOf<23> {
 public:
  GEWelcomeLine() = default;
  // Keeps at most 63 characters; the count holds the terminator too.
  GEWelcomeLine(int32_t index, std::string_view line);
  bool read(BitStream& stream) override;
  bool write(BitStream& stream) override;
  std::string_view line() const { return coding::areaText(text, sizeof text); }
  int32_t lineIndex = 0;
  char text[64] = {};
  uint32_t count = 0;
};

class GERegressionStatus final : public GameEventOf<24> {
 public:
  GERegressionStatus() = default;
  explicit GERegressionStatus(uint32_t s) : status(s) {}
  bool read(BitStream& stream) override;
  bool write(BitStream& stream) override;
  // The client's ghosts start over from a full update.
  void onDelivered(const int32_t& connectionId) override;
  uint32_t status = 0;
};

class GECheckSumEvent final : public GameEventOf<25> {
 public:
  bool read(BitStream& stream) override;
  bool write(BitStream& stream) override;
  // Bit strings with their lengths in bits.
  uint8_t first[64] = {};
  uint8_t firstLength = 0;
  uint8_t second[32] = {};
  uint8_t secondLength = 0;
  uint32_t value = 0;
};

class GEServerInfoEvent final : public GameEventOf<26> {
 public:
  static constexpr uint32_t c_capacity = 15;
  GEServerInfoEvent() = default;
  // Each identifier is cut to 15 characters, with a message when longer.
  GEServerInfoEvent(std::string_view gameId, std::string_view modId, std::string_view mapId);
  bool read(BitStream& stream) override;
  bool write(BitStream& stream) override;
  char gameId[16] = {};
  uint8_t gameIdLength = 0;
  char modId[16] = {};
  uint8_t modIdLength = 0;
  char mapId[16] = {};
  uint8_t mapIdLength = 0;
};

class GEServerInfoEvent2 final : public GameEventOf<27> {
 public:
  static constexpr uint32_t c_capacity = 31;
  GEServerInfoEvent2() = default;
  // Cut to 31 characters, with a message when longer.
  explicit GEServerInfoEvent2(std::string_view name);
  bool read(BitStream& stream) override;
  bool write(BitStream& stream) override;
  char serverName[32] = {};
  uint8_t length = 0;
};

class GEGameStatus final : public GameEventOf<36> {
 public:
  // Announces a restart for a new map, with the game code.
  static constexpr uint8_t c_newGame = 5;
  GEGameStatus() = default;
  // The code (four digits) goes only with status 5.
  explicit GEGameStatus(uint8_t status, std::string_view code = {});
  bool read(BitStream& stream) override;
  bool write(BitStream& stream) override;
  uint8_t status = 0;
  char gameCode[5] = {};
};

class GETimeLimit final : public GameEventOf<41> {
 public:
  GETimeLimit() = default;
  GETimeLimit(uint32_t limit, uint32_t time) : timeLimit(limit), gameTime(time) {}
  bool read(BitStream& stream) override;
  bool write(BitStream& stream) override;
  uint32_t timeLimit = 0;
  uint32_t gameTime = 0;
};

class GEDatabaseComplete final : public GameEventOf<52> {
 public:
  GEDatabaseComplete() = default;
  GEDatabaseComplete(uint16_t a, uint16_t b) : first(a), second(b) {}
  bool read(BitStream& stream) override;
  bool write(BitStream& stream) override;
  // The spawn point manager's and the score manager's network ids.
  uint16_t first = 0;
  uint16_t second = 0;
};

class GEDatabaseCompleteAck final : public GameEventOf<53> {
 public:
  bool read(BitStream&) override { return true; }
  bool write(BitStream& stream) override;
};

// The level settings that go with the level to a new client.
struct LevelSettings {
  uint32_t gamePlayMode = 0;
  uint8_t desertionTime = 0;
  uint8_t soldierNameTagDistance = 0;
  uint16_t vehicleNameTagDistance = 0;
  uint8_t templateNameChecksum = 0;
  uint16_t team1Tickets = 0;
  uint16_t team2Tickets = 0;
  uint8_t minPlayers = 0;
  uint32_t timeLimit = 0;
};

class GESetLevel final : public GameEventOf<54> {
 public:
  static constexpr uint32_t c_capacity = 63;
  GESetLevel() = default;
  // Each name is cut to 63 characters.
  GESetLevel(std::string_view level, std::string_view gameModeScript, const LevelSettings& settings);
  bool read(BitStream& stream) override;
  bool write(BitStream& stream) override;
  char levelPath[64] = {};
  char gameModeScript[64] = {};
  LevelSettings settings;
};

class GEClientName final : public GameEventOf<55> {
 public:
  static constexpr uint32_t c_capacity = 63;
  GEClientName() = default;
  explicit GEClientName(std::string_view text);
  bool read(BitStream& stream) override;
  bool write(BitStream& stream) override;
  char name[64] = {};
};

class GERemoteCommand final : public GameEventOf<61> {
 public:
  static constexpr uint32_t c_passwordCapacity = 8;
  static constexpr uint32_t c_commandCapacity = 63;
  GERemoteCommand() = default;
  // At most 8 characters of the password and 63 of the command.
  GERemoteCommand(std::string_view password, std::string_view command);
  bool read(BitStream& stream) override;
  bool write(BitStream& stream) override;
  std::string_view password() const { return coding::areaText(area, c_passwordCapacity); }
  std::string_view command() const { return coding::areaText(area + c_passwordCapacity, 64); }
  // The password's first 8 bytes, then the command's 64: a ninth password
  // byte would be the command's first.
  char area[72] = {};
};

}  // namespace orka::ks
