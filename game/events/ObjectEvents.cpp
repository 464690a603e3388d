#include "game/events/ObjectEvents.h"

#include "game/events/GameEventServer.h"

namespace orka::ks {

using namespace coding;

bool GECreateMultipleObjects::write(BitStream& stream) {
  if (count > c_maxCount) return false;
  writeType(stream, c_type);
  stream.writeUInt(templateId, 32);
  stream.writeUInt(firstNetworkId, 16);
  stream.writeUInt(count, 4);
  return finish(stream);
}

bool GECreateMultipleObjects::read(BitStream& stream) {
  templateId = stream.readUInt(32);
  firstNetworkId = uint16_t(stream.readUInt(16));
  count = stream.readUInt(4);
  return finish(stream);
}

void GECreateMultipleObjects::onDelivered(const int32_t& connectionId) {
  IGameEventServer* server = gameEventServer();
  if (!server) return;
  for (uint32_t i = 0; i < count; ++i) server->addObjectToConnection(connectionId, uint32_t(firstNetworkId) + i);
}

bool GEDestroyObject::write(BitStream& stream) {
  writeType(stream, c_type);
  stream.writeUInt(networkId, 16);
  return finish(stream);
}

bool GEDestroyObject::read(BitStream& stream) {
  networkId = uint16_t(stream.readUInt(16));
  return finish(stream);
}

bool GECreateObject::write(BitStream& stream) {
  writeType(stream, c_type);
  stream.writeUInt(templateId, 32);
  stream.writeUInt(networkId, 16);
  stream.writeUInt(placed ? 1 : 0, 1);
  if (placed) {
    for (float v : {position.x, position.y, position.z, rotation.x, rotation.y, rotation.z}) writeFloat(stream, v);
  }
  return finish(stream);
}

bool GECreateObject::read(BitStream& stream) {
  templateId = stream.readUInt(32);
  networkId = uint16_t(stream.readUInt(16));
  placed = uint8_t(stream.readUInt(1));
  position = tes2::Vec3();
  rotation = tes2::Vec3();
  if (placed) {
    for (float* v : {&position.x, &position.y, &position.z, &rotation.x, &rotation.y, &rotation.z})
      *v = readFloat(stream);
  }
  return finish(stream);
}

void GECreateObject::onDelivered(const int32_t& connectionId) {
  if (IGameEventServer* server = gameEventServer()) server->addObjectToConnection(connectionId, networkId);
}

GECreatePlayer::GECreatePlayer(std::string_view text, uint8_t teamId) : team(teamId) {
  copyText(name, sizeof name, c_nameCapacity, text);
}

bool GECreatePlayer::write(BitStream& stream) {
  writeType(stream, c_type);
  stream.writeUInt(team, 3);
  stream.writeUInt(spawnGroup, 4);
  stream.writeUInt(remote ? 1 : 0, 1);
  stream.writeUInt(playerId, 8);
  stream.writeUInt(playerNetworkId, 16);
  stream.writeUInt(defaultVehicleNetworkId, 16);
  stream.writeUInt(soldierNetworkId, 16);
  stream.writeUInt(kitNetworkId, 16);
  stream.writeUInt(bot ? 1 : 0, 1);
  writeArea(stream, name, sizeof name);
  return finish(stream);
}

bool GECreatePlayer::read(BitStream& stream) {
  team = uint8_t(stream.readUInt(3));
  spawnGroup = uint8_t(stream.readUInt(4));
  remote = uint8_t(stream.readUInt(1));
  playerId = uint8_t(stream.readUInt(8));
  playerNetworkId = uint16_t(stream.readUInt(16));
  defaultVehicleNetworkId = uint16_t(stream.readUInt(16));
  soldierNetworkId = uint16_t(stream.readUInt(16));
  kitNetworkId = uint16_t(stream.readUInt(16));
  bot = uint8_t(stream.readUInt(1));
  readArea(stream, name, sizeof name);
  return finish(stream);
}

bool GEExitVehicle::write(BitStream& stream) {
  writeType(stream, c_type);
  stream.writeUInt(exitFlag ? 1 : 0, 1);
  stream.writeUInt(playerId, 8);
  return finish(stream);
}

bool GEExitVehicle::read(BitStream& stream) {
  exitFlag = uint8_t(stream.readUInt(1));
  playerId = uint8_t(stream.readUInt(8));
  return finish(stream);
}

GESetPlayerName::GESetPlayerName(uint8_t player, std::string_view text)
    : count(uint32_t(copyText(name, sizeof name, sizeof name - 1, text)) + 1), playerId(player) {}

bool GESetPlayerName::write(BitStream& stream) {
  writeType(stream, c_type);
  if (!writeTerminatedText(stream, name, count, sizeof name)) return refuse(stream);
  stream.writeUInt(playerId, 8);
  return finish(stream);
}

bool GESetPlayerName::read(BitStream& stream) {
  if (!readTerminatedText(stream, name, count, sizeof name)) return refuse(stream);
  playerId = uint8_t(stream.readUInt(8));
  return finish(stream);
}

bool GESetTempCamera::write(BitStream& stream) {
  writeType(stream, c_type);
  stream.writeUInt(cameraNetworkId, 16);
  return finish(stream);
}

bool GESetTempCamera::read(BitStream& stream) {
  cameraNetworkId = uint16_t(stream.readUInt(16));
  return finish(stream);
}

bool GEFlagHolder::write(BitStream& stream) {
  writeType(stream, c_type);
  stream.writeUInt(holding ? 1 : 0, 1);
  stream.writeUInt(playerId, 8);
  return finish(stream);
}

bool GEFlagHolder::read(BitStream& stream) {
  holding = uint8_t(stream.readUInt(1));
  playerId = uint8_t(stream.readUInt(8));
  return finish(stream);
}

bool GEHandlePickup::write(BitStream& stream) {
  writeType(stream, c_type);
  stream.writeUInt(playerId, 8);
  stream.writeUInt(kitNetworkId, 16);
  return finish(stream);
}

bool GEHandlePickup::read(BitStream& stream) {
  playerId = uint8_t(stream.readUInt(8));
  kitNetworkId = uint16_t(stream.readUInt(16));
  return finish(stream);
}

bool GEControlPointCaptured::write(BitStream& stream) {
  writeType(stream, c_type);
  stream.writeUInt(first, 8);
  stream.writeUInt(second, 8);
  return finish(stream);
}

bool GEControlPointCaptured::read(BitStream& stream) {
  first = uint8_t(stream.readUInt(8));
  second = uint8_t(stream.readUInt(8));
  return finish(stream);
}

bool GEViewObject::write(BitStream& stream) {
  writeType(stream, c_type);
  stream.writeUInt(playerId, 8);
  stream.writeUInt(objectNetworkId, 16);
  return finish(stream);
}

bool GEViewObject::read(BitStream& stream) {
  playerId = uint8_t(stream.readUInt(8));
  objectNetworkId = uint16_t(stream.readUInt(16));
  return finish(stream);
}

bool GESpawnRequest::write(BitStream& stream) {
  writeType(stream, c_type);
  stream.writeUInt(spawnGroup, 8);
  stream.writeUInt(kit, 8);
  return finish(stream);
}

bool GESpawnRequest::read(BitStream& stream) {
  spawnGroup = uint8_t(stream.readUInt(8));
  kit = uint8_t(stream.readUInt(8));
  return finish(stream);
}

bool GESuicide::write(BitStream& stream) {
  writeType(stream, c_type);
  return finish(stream);
}

bool GESetTeam::write(BitStream& stream) {
  writeType(stream, c_type);
  stream.writeUInt(team, 8);
  stream.writeUInt(playerId, 8);
  return finish(stream);
}

bool GESetTeam::read(BitStream& stream) {
  team = uint8_t(stream.readUInt(8));
  playerId = uint8_t(stream.readUInt(8));
  return finish(stream);
}

bool GETriggerObjectSpawner::write(BitStream& stream) {
  writeType(stream, c_type);
  stream.writeUInt(spawnerId & 0xff, 8);
  return finish(stream);
}

bool GETriggerObjectSpawner::read(BitStream& stream) {
  spawnerId = stream.readUInt(8);
  return finish(stream);
}

bool GEHitFromPos::write(BitStream& stream) {
  writeType(stream, c_type);
  stream.writeUInt(sector, 3);
  stream.writeUInt(intensity, 8);
  return finish(stream);
}

bool GEHitFromPos::read(BitStream& stream) {
  sector = uint8_t(stream.readUInt(3));
  intensity = uint8_t(stream.readUInt(8));
  return finish(stream);
}

bool GEKitRequest::write(BitStream& stream) {
  writeType(stream, c_type);
  stream.writeUInt(kit, 8);
  return finish(stream);
}

bool GEKitRequest::read(BitStream& stream) {
  kit = uint8_t(stream.readUInt(8));
  return finish(stream);
}

}  // namespace orka::ks
