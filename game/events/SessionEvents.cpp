#include "game/events/SessionEvents.h"

#include <cstring>

#include "engine/core/Debug.h"
#include "game/events/GameEventServer.h"

namespace orka::ks {

using namespace coding;
using tes2::DTError;

namespace {

// Cuts an identifier of the server info to its capacity, saying so when it is longer.
uint8_t copyIdentifier(char* area, size_t areaSize, std::string_view text, const char* what) {
  const std::string_view whole = text.substr(0, text.find('\0'));
  if (whole.size() >= areaSize) ORKA_LOG(DTError) << what << " to long " << whole;
  return uint8_t(copyText(area, areaSize, areaSize - 1, whole));
}

}  // namespace

bool GEAckEvent::write(BitStream& stream) {
  writeType(stream, c_type);
  stream.writeUInt(answer, 32);
  return finish(stream);
}

bool GEAckEvent::read(BitStream& stream) {
  answer = stream.readUInt(32);
  return finish(stream);
}

bool GEDebugEvent::write(BitStream& stream) {
  writeType(stream, c_type);
  stream.writeSigned(number, 32);
  return finish(stream);
}

bool GEDebugEvent::read(BitStream& stream) {
  number = stream.readSigned(32);
  return finish(stream);
}

bool GESimulation::write(BitStream& stream) {
  writeType(stream, c_type);
  stream.writeUInt(simulating ? 1 : 0, 1);
  writeFloat(stream, gameTime);
  return finish(stream);
}

bool GESimulation::read(BitStream& stream) {
  simulating = uint8_t(stream.readUInt(1));
  gameTime = readFloat(stream);
  return finish(stream);
}

bool GEConnectionType::write(BitStream& stream) {
  writeType(stream, c_type);
  stream.writeRanged(connectionType, 0, c_max);
  return finish(stream);
}

bool GEConnectionType::read(BitStream& stream) {
  uint32_t value = 0;
  if (!readRanged(stream, c_max, value)) return refuse(stream);
  connectionType = uint8_t(value);
  return finish(stream);
}

bool GEUpdateRate::write(BitStream& stream) {
  writeType(stream, c_type);
  stream.writeUInt(rate, 8);
  return finish(stream);
}

bool GEUpdateRate::read(BitStream& stream) {
  rate = uint8_t(stream.readUInt(8));
  return finish(stream);
}

GEMap::GEMap(bool isListed, std::string_view text) : listed(isListed) {
  length = uint8_t(copyText(name, sizeof name, c_capacity, text));
}

bool GEMap::write(BitStream& stream) {
  writeType(stream, c_type);
  stream.writeUInt(listed ? 1 : 0, 1);
  if (!writeCountedText(stream, name, length, c_capacity)) return refuse(stream);
  return finish(stream);
}

bool GEMap::read(BitStream& stream) {
  listed = uint8_t(stream.readUInt(1));
  if (!readCountedText(stream, name, length, c_capacity)) return refuse(stream);
  return finish(stream);
}

bool GEGameSettings::write(BitStream& stream) {
  writeType(stream, c_type);
  writeFloat(stream, soldierFriendlyFire);
  stream.writeUInt(externalViews ? 1 : 0, 1);
  stream.writeUInt(noseCamAllowed ? 1 : 0, 1);
  writeFloat(stream, ratio);
  stream.writeUInt(timeLimit, 32);
  stream.writeUInt(gameTime, 32);
  stream.writeUInt(crossHairCenter ? 1 : 0, 1);
  return finish(stream);
}

bool GEGameSettings::read(BitStream& stream) {
  soldierFriendlyFire = readFloat(stream);
  externalViews = uint8_t(stream.readUInt(1));
  noseCamAllowed = uint8_t(stream.readUInt(1));
  ratio = readFloat(stream);
  timeLimit = stream.readUInt(32);
  gameTime = stream.readUInt(32);
  crossHairCenter = uint8_t(stream.readUInt(1));
  return finish(stream);
}

GEWelcomeLine::GEWelcomeLine(int32_t index, std::string_view line)
    : lineIndex(index), count(uint32_t(copyText(text, sizeof text, sizeof text - 1, line)) + 1) {}

bool GEWelcomeLine::write(BitStream& stream) {
  writeType(stream, c_type);
  if (!writeTerminatedText(stream, text, count, sizeof text)) return refuse(stream);
  stream.writeSigned(lineIndex, 8);
  return finish(stream);
}

bool GEWelcomeLine::read(BitStream& stream) {
  if (!readTerminatedText(stream, text, count, sizeof text)) return refuse(stream);
  lineIndex = stream.readSigned(8);
  return finish(stream);
}

bool GERegressionStatus::write(BitStream& stream) {
  writeType(stream, c_type);
  stream.writeUInt(status, 32);
  return finish(stream);
}

bool GERegressionStatus::read(BitStream& stream) {
  status = stream.readUInt(32);
  return finish(stream);
}

void GERegressionStatus::onDelivered(const int32_t& connectionId) {
  if (IGameEventServer* server = gameEventServer()) server->requestFullUpdate(connectionId);
}

bool GECheckSumEvent::write(BitStream& stream) {
  writeType(stream, c_type);
  stream.writeUInt(firstLength, 8);
  stream.writeBits(first, firstLength);
  stream.writeUInt(secondLength, 8);
  stream.writeBits(second, secondLength);
  stream.writeUInt(value, 32);
  return finish(stream);
}

bool GECheckSumEvent::read(BitStream& stream) {
  // 255 bits at most: both areas hold that.
  firstLength = uint8_t(stream.readUInt(8));
  stream.readBits(first, firstLength);
  secondLength = uint8_t(stream.readUInt(8));
  stream.readBits(second, secondLength);
  value = stream.readUInt(32);
  return finish(stream);
}

GEServerInfoEvent::GEServerInfoEvent(std::string_view game, std::string_view mod, std::string_view map)
    : gameIdLength(copyIdentifier(gameId, sizeof gameId, game, "gameId")),
      modIdLength(copyIdentifier(modId, sizeof modId, mod, "modId")),
      mapIdLength(copyIdentifier(mapId, sizeof mapId, map, "mapId")) {}

bool GEServerInfoEvent::write(BitStream& stream) {
  writeType(stream, c_type);
  if (!writeCountedText(stream, gameId, gameIdLength, c_capacity) ||
      !writeCountedText(stream, modId, modIdLength, c_capacity) ||
      !writeCountedText(stream, mapId, mapIdLength, c_capacity))
    return refuse(stream);
  return finish(stream);
}

bool GEServerInfoEvent::read(BitStream& stream) {
  if (!readCountedText(stream, gameId, gameIdLength, c_capacity) ||
      !readCountedText(stream, modId, modIdLength, c_capacity) ||
      !readCountedText(stream, mapId, mapIdLength, c_capacity))
    return refuse(stream);
  return finish(stream);
}

GEServerInfoEvent2::GEServerInfoEvent2(std::string_view name)
    : length(copyIdentifier(serverName, sizeof serverName, name, "serverName")) {}

bool GEServerInfoEvent2::write(BitStream& stream) {
  writeType(stream, c_type);
  if (!writeCountedText(stream, serverName, length, c_capacity)) return refuse(stream);
  return finish(stream);
}

bool GEServerInfoEvent2::read(BitStream& stream) {
  if (!readCountedText(stream, serverName, length, c_capacity)) return refuse(stream);
  return finish(stream);
}

GEGameStatus::GEGameStatus(uint8_t s, std::string_view code) : status(s) {
  copyText(gameCode, sizeof gameCode, sizeof gameCode - 1, code);
}

bool GEGameStatus::write(BitStream& stream) {
  writeType(stream, c_type);
  stream.writeUInt(status, 8);
  if (status == c_newGame) stream.writeBits(gameCode, 40);
  return finish(stream);
}

bool GEGameStatus::read(BitStream& stream) {
  status = uint8_t(stream.readUInt(8));
  if (status == c_newGame) {
    stream.readBits(gameCode, 40);
    gameCode[4] = 0;
  }
  return finish(stream);
}

bool GETimeLimit::write(BitStream& stream) {
  writeType(stream, c_type);
  stream.writeUInt(timeLimit, 32);
  stream.writeUInt(gameTime, 32);
  return finish(stream);
}

bool GETimeLimit::read(BitStream& stream) {
  timeLimit = stream.readUInt(32);
  gameTime = stream.readUInt(32);
  return finish(stream);
}

bool GEDatabaseComplete::write(BitStream& stream) {
  writeType(stream, c_type);
  stream.writeUInt(first, 16);
  stream.writeUInt(second, 16);
  return finish(stream);
}

bool GEDatabaseComplete::read(BitStream& stream) {
  first = uint16_t(stream.readUInt(16));
  second = uint16_t(stream.readUInt(16));
  return finish(stream);
}

bool GEDatabaseCompleteAck::write(BitStream& stream) {
  writeType(stream, c_type);
  return finish(stream);
}

GESetLevel::GESetLevel(std::string_view level, std::string_view script, const LevelSettings& values)
    : settings(values) {
  copyText(levelPath, sizeof levelPath, c_capacity, level);
  copyText(gameModeScript, sizeof gameModeScript, c_capacity, script);
}

bool GESetLevel::write(BitStream& stream) {
  writeType(stream, c_type);
  writeArea(stream, levelPath, sizeof levelPath);
  writeArea(stream, gameModeScript, sizeof gameModeScript);
  stream.writeUInt(settings.desertionTime, 8);
  stream.writeUInt(settings.soldierNameTagDistance, 8);
  stream.writeUInt(settings.vehicleNameTagDistance, 16);
  stream.writeUInt(settings.templateNameChecksum, 8);
  stream.writeUInt(settings.team1Tickets, 16);
  stream.writeUInt(settings.team2Tickets, 16);
  stream.writeUInt(settings.minPlayers, 8);
  stream.writeUInt(settings.timeLimit, 32);
  stream.writeUInt(settings.gamePlayMode, 32);
  return finish(stream);
}

bool GESetLevel::read(BitStream& stream) {
  readArea(stream, levelPath, sizeof levelPath);
  readArea(stream, gameModeScript, sizeof gameModeScript);
  settings.desertionTime = uint8_t(stream.readUInt(8));
  settings.soldierNameTagDistance = uint8_t(stream.readUInt(8));
  settings.vehicleNameTagDistance = uint16_t(stream.readUInt(16));
  settings.templateNameChecksum = uint8_t(stream.readUInt(8));
  settings.team1Tickets = uint16_t(stream.readUInt(16));
  settings.team2Tickets = uint16_t(stream.readUInt(16));
  settings.minPlayers = uint8_t(stream.readUInt(8));
  settings.timeLimit = stream.readUInt(32);
  settings.gamePlayMode = stream.readUInt(32);
  return finish(stream);
}

GEClientName::GEClientName(std::string_view text) { copyText(name, sizeof name, c_capacity, text); }

bool GEClientName::write(BitStream& stream) {
  writeType(stream, c_type);
  writeArea(stream, name, sizeof name);
  return finish(stream);
}

bool GEClientName::read(BitStream& stream) {
  readArea(stream, name, sizeof name);
  return finish(stream);
}

GERemoteCommand::GERemoteCommand(std::string_view password, std::string_view command) {
  copyText(area + c_passwordCapacity, 64, c_commandCapacity, command);
  // A shorter password ends in a zero; a full one runs into the command's area.
  char pass[c_passwordCapacity + 1];
  const size_t n = copyText(pass, sizeof pass, c_passwordCapacity, password);
  std::memcpy(area, pass, n < c_passwordCapacity ? n + 1 : n);
}

bool GERemoteCommand::write(BitStream& stream) {
  writeType(stream, c_type);
  stream.writeBits(area, 72);
  stream.writeBits(area + c_passwordCapacity, 512);
  return finish(stream);
}

bool GERemoteCommand::read(BitStream& stream) {
  // The byte at offset 8 comes twice; the command's copy wins.
  stream.readBits(area, 72);
  stream.readBits(area + c_passwordCapacity, 512);
  area[sizeof area - 1] = 0;
  return finish(stream);
}

}  // namespace orka::ks
