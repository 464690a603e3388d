#pragma once
// Events that replicate objects and players (creation, removal, vehicles,
// names, teams, pickups) and carry a client's requests for its player.
#include <cstdint>
#include <string_view>

#include "engine/core/Vec.h"
#include "game/events/EventCoding.h"

namespace orka::ks {

class GECreateMultipleObjects final : public GameEventOf<5> {
 public:
  // The count goes in 4 bits.
  static constexpr uint32_t c_maxCount = 15;
  GECreateMultipleObjects() = default;
  GECreateMultipleObjects(uint32_t templ, uint16_t first, uint32_t n)
      : templateId(templ), firstNetworkId(first), count(n) {}
  bool read(BitStream& stream) override;
  // A count above 15 is refused without an error code.
  bool write(BitStream& stream) override;
  // The client is told of each object now: ghosting may start.
  void onDelivered(const int32_t& connectionId) override;
  uint32_t templateId = 0;
  uint16_t firstNetworkId = 0;
  uint32_t count = 0;
};

class GEDestroyObject final : public GameEventOf<6> {
 public:
  GEDestroyObject() = default;
  explicit GEDestroyObject(uint16_t id) : networkId(id) {}
  bool read(BitStream& stream) override;
  bool write(BitStream& stream) override;
  uint16_t networkId = 0;
};

class GECreateObject final : public GameEventOf<7> {
 public:
  GECreateObject() = default;
  GECreateObject(uint32_t templ, uint16_t id, bool isPlaced, const tes2::Vec3& pos, const tes2::Vec3& rot)
      : templateId(templ), networkId(id), placed(isPlaced), position(pos), rotation(rot) {}
  bool read(BitStream& stream) override;
  bool write(BitStream& stream) override;
  void onDelivered(const int32_t& connectionId) override;
  uint32_t templateId = 0;
  uint16_t networkId = 0;
  uint8_t placed = 0;
  tes2::Vec3 position;
  tes2::Vec3 rotation;
};

class GECreatePlayer final : public GameEventOf<8> {
 public:
  static constexpr uint32_t c_nameCapacity = 31;
  GECreatePlayer() = default;
  // A client's request: the name (cut to 31 characters) and the team.
  GECreatePlayer(std::string_view name, uint8_t team);
  bool read(BitStream& stream) override;
  bool write(BitStream& stream) override;
  std::string_view playerName() const { return coding::areaText(name, sizeof name); }
  uint8_t team = 0;
  uint8_t spawnGroup = 0;
  // Set when the receiving client is not the player's owner.
  uint8_t remote = 0;
  char name[32] = {};
  uint8_t playerId = 0;
  uint16_t playerNetworkId = 0;
  uint16_t defaultVehicleNetworkId = 0;
  uint16_t soldierNetworkId = 0;
  uint16_t kitNetworkId = 0;
  uint8_t bot = 0;
};

// A player id and a vehicle's network id: the player's default vehicle, or
// the one the player now controls.
template <uint32_t Type>
class GEPlayerVehicleEvent final : public GameEventOf<Type> {
 public:
  GEPlayerVehicleEvent() = default;
  GEPlayerVehicleEvent(uint8_t player, uint16_t vehicle) : playerId(player), vehicleNetworkId(vehicle) {}
  bool read(BitStream& stream) override {
    playerId = uint8_t(stream.readUInt(8));
    vehicleNetworkId = uint16_t(stream.readUInt(16));
    return coding::finish(stream);
  }
  bool write(BitStream& stream) override {
    coding::writeType(stream, Type);
    stream.writeUInt(playerId, 8);
    stream.writeUInt(vehicleNetworkId, 16);
    return coding::finish(stream);
  }
  uint8_t playerId = 0;
  uint16_t vehicleNetworkId = 0;
};
using GESetDefaultVehicle = GEPlayerVehicleEvent<9>;
using GESetVehicle = GEPlayerVehicleEvent<10>;

class GEExitVehicle final : public GameEventOf<11> {
 public:
  GEExitVehicle() = default;
  GEExitVehicle(uint8_t player, bool flag) : playerId(player), exitFlag(flag) {}
  bool read(BitStream& stream) override;
  bool write(BitStream& stream) override;
  uint8_t playerId = 0;
  uint8_t exitFlag = 0;
};

// A record of one 8-bit player id.
template <uint32_t Type>
class GEPlayerIdEvent final : public GameEventOf<Type> {
 public:
  GEPlayerIdEvent() = default;
  explicit GEPlayerIdEvent(uint8_t player) : playerId(player) {}
  bool read(BitStream& stream) override {
    playerId = uint8_t(stream.readUInt(8));
    return coding::finish(stream);
  }
  bool write(BitStream& stream) override {
    coding::writeType(stream, Type);
    stream.writeUInt(playerId, 8);
    return coding::finish(stream);
  }
  uint8_t playerId = 0;
};
using GEDestroyPlayer = GEPlayerIdEvent<12>;
using GECreatePlayerAck = GEPlayerIdEvent<17>;

class GESetPlayerName final : public GameEventOf<13> {
 public:
  GESetPlayerName() = default;
  // Keeps at most 32 characters; the count holds the terminator too.
  GESetPlayerName(uint8_t player, std::string_view text);
  bool read(BitStream& stream) override;
  bool write(BitStream& stream) override;
  std::string_view playerName() const { return coding::areaText(name, sizeof name); }
  char name[33] = {};
  uint32_t count = 0;
  uint8_t playerId = 0;
};

class GESetTempCamera final : public GameEventOf<14> {
 public:
  GESetTempCamera() = default;
  explicit GESetTempCamera(uint16_t id) : cameraNetworkId(id) {}
  bool read(BitStream& stream) override;
  bool write(BitStream& stream) override;
  uint16_t cameraNetworkId = 0;
};

class GEFlagHolder final : public GameEventOf<30> {
 public:
  GEFlagHolder() = default;
  GEFlagHolder(bool isHolding, uint8_t player) : holding(isHolding), playerId(player) {}
  bool read(BitStream& stream) override;
  bool write(BitStream& stream) override;
  uint8_t holding = 0;
  uint8_t playerId = 0;
};

class GEHandlePickup final : public GameEventOf<35> {
 public:
  GEHandlePickup() = default;
  GEHandlePickup(uint8_t player, uint16_t kit) : playerId(player), kitNetworkId(kit) {}
  bool read(BitStream& stream) override;
  bool write(BitStream& stream) override;
  uint8_t playerId = 0;
  uint16_t kitNetworkId = 0;
};

class GEControlPointCaptured final : public GameEventOf<37> {
 public:
  bool read(BitStream& stream) override;
  bool write(BitStream& stream) override;
  uint8_t first = 0;
  uint8_t second = 0;
};

class GEViewObject final : public GameEventOf<38> {
 public:
  GEViewObject() = default;
  GEViewObject(uint8_t player, uint16_t object) : playerId(player), objectNetworkId(object) {}
  bool read(BitStream& stream) override;
  bool write(BitStream& stream) override;
  uint8_t playerId = 0;
  uint16_t objectNetworkId = 0;
};

class GESpawnRequest final : public GameEventOf<47> {
 public:
  GESpawnRequest() = default;
  GESpawnRequest(uint8_t group, uint8_t kitChoice) : spawnGroup(group), kit(kitChoice) {}
  bool read(BitStream& stream) override;
  bool write(BitStream& stream) override;
  // 0 withdraws the choice.
  uint8_t spawnGroup = 0;
  uint8_t kit = 0;
};

class GESuicide final : public GameEventOf<51> {
 public:
  bool read(BitStream&) override { return true; }
  bool write(BitStream& stream) override;
};

class GESetTeam final : public GameEventOf<57> {
 public:
  GESetTeam() = default;
  GESetTeam(uint8_t player, uint8_t teamId) : playerId(player), team(teamId) {}
  bool read(BitStream& stream) override;
  bool write(BitStream& stream) override;
  uint8_t playerId = 0;
  uint8_t team = 0;
};

class GETriggerObjectSpawner final : public GameEventOf<59> {
 public:
  GETriggerObjectSpawner() = default;
  explicit GETriggerObjectSpawner(uint32_t id) : spawnerId(id) {}
  bool read(BitStream& stream) override;
  // Only the low 8 bits of the id go.
  bool write(BitStream& stream) override;
  uint32_t spawnerId = 0;
};

class GEHitFromPos final : public GameEventOf<60> {
 public:
  GEHitFromPos() = default;
  GEHitFromPos(uint8_t from, uint8_t strength) : sector(from), intensity(strength) {}
  bool read(BitStream& stream) override;
  bool write(BitStream& stream) override;
  uint8_t sector = 0;
  uint8_t intensity = 0;
};

class GEKitRequest final : public GameEventOf<62> {
 public:
  GEKitRequest() = default;
  explicit GEKitRequest(uint8_t kitChoice) : kit(kitChoice) {}
  bool read(BitStream& stream) override;
  bool write(BitStream& stream) override;
  uint8_t kit = 0;
};

}  // namespace orka::ks
