#include "game/events/ScoreEvents.h"

namespace orka::ks {

using namespace coding;

bool GEVote::write(BitStream& stream) {
  writeType(stream, c_type);
  stream.writeUInt(option, 8);
  stream.writeUInt(votes, 8);
  stream.writeUInt(needed, 8);
  stream.writeRanged(kind, 0, c_maxKind);
  return finish(stream);
}

bool GEVote::read(BitStream& stream) {
  option = uint8_t(stream.readUInt(8));
  votes = uint8_t(stream.readUInt(8));
  needed = uint8_t(stream.readUInt(8));
  if (!readRanged(stream, c_maxKind, kind)) return refuse(stream);
  return finish(stream);
}

bool GETeamKill::write(BitStream& stream) {
  writeType(stream, c_type);
  stream.writeUInt(code & 3, 2);
  return finish(stream);
}

bool GETeamKill::read(BitStream& stream) {
  code = stream.readUInt(2);
  return finish(stream);
}

bool GEScoreMsg::write(BitStream& stream) {
  writeType(stream, c_type);
  if (!stream.writeRanged(kind, 0, c_maxKind)) return refuse(stream);
  stream.writeUInt(playerId, 8);
  if (kind == c_kill || kind == c_teamKill) {
    stream.writeUInt(otherPlayerId, 8);
    stream.writeUInt(weaponTemplateId, 32);
    stream.writeUInt(uint32_t(detail) & 0xff, 8);
  }
  return finish(stream);
}

bool GEScoreMsg::read(BitStream& stream) {
  if (!readRanged(stream, c_maxKind, kind)) return refuse(stream);
  playerId = uint8_t(stream.readUInt(8));
  if (kind == c_kill || kind == c_teamKill) {
    otherPlayerId = uint8_t(stream.readUInt(8));
    weaponTemplateId = stream.readUInt(32);
    detail = int32_t(stream.readUInt(8));
  }
  return finish(stream);
}

bool coding::writeStats(BitStream& stream, uint32_t type, const StatsEntries& stats) {
  writeType(stream, type);
  if (stats.lastIndex >= StatsEntries::c_entries) return false;
  stream.writeUInt(stats.lastIndex, 8);
  stream.writeUInt(stats.playerId, 8);
  // All ten pairs go, the unused ones too.
  for (uint32_t i = 0; i < StatsEntries::c_entries; ++i) {
    stream.writeUInt(stats.keys[i], 32);
    stream.writeUInt(stats.counts[i], 16);
  }
  return true;
}

bool coding::readStats(BitStream& stream, StatsEntries& stats) {
  stats.lastIndex = uint8_t(stream.readUInt(8));
  // A handler walks lastIndex + 1 entries: more than ten is malformed.
  if (stats.lastIndex >= StatsEntries::c_entries) return false;
  stats.playerId = uint8_t(stream.readUInt(8));
  for (uint32_t i = 0; i < StatsEntries::c_entries; ++i) {
    stats.keys[i] = stream.readUInt(32);
    stats.counts[i] = uint16_t(stream.readUInt(16));
  }
  return true;
}

bool GERadioMessage::write(BitStream& stream) {
  writeType(stream, c_type);
  stream.writeUInt(message, 16);
  stream.writeUInt(teamFlag ? 1 : 0, 1);
  stream.writeUInt(playerId, 8);
  return finish(stream);
}

bool GERadioMessage::read(BitStream& stream) {
  message = uint16_t(stream.readUInt(16));
  teamFlag = uint8_t(stream.readUInt(1));
  playerId = uint8_t(stream.readUInt(8));
  return finish(stream);
}

}  // namespace orka::ks
