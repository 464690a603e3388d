#pragma once
// The game-event stream's typed queueing: each builds its event straight in
// the event pool, gives it the stream's next event id and queues it without
// a clone. Each answers false ("mem err" logged) and queues nothing when the
// pool gives no block.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Vec.h"
#include "game/events/SessionEvents.h"

namespace orka::tes2::net {
class GameEventManager;
}

namespace orka::ks {

using tes2::net::GameEventManager;

// What a player announcement takes from the game's player.
class IEventPlayer {
 public:
  virtual ~IEventPlayer() = default;
  virtual std::string getName() const = 0;
  virtual uint8_t getPlayerId() const = 0;
  virtual uint8_t getTeam() const = 0;
  virtual uint8_t getSpawnGroup() const = 0;
  virtual uint16_t getNetworkId() const = 0;
  // 0 when the player has none.
  virtual uint16_t getDefaultVehicleNetworkId() const = 0;
  virtual uint16_t getSoldierNetworkId() const = 0;
  virtual uint16_t getKitNetworkId() const = 0;
  virtual bool isBot() const = 0;
};

bool queueCreateMultipleObjects(GameEventManager& manager, uint32_t templateId, uint16_t firstNetworkId,
                                uint32_t count);
bool queueDestroyObject(GameEventManager& manager, uint16_t networkId);
bool queueCreateObject(GameEventManager& manager, uint32_t templateId, uint16_t networkId, bool placed,
                       const tes2::Vec3& position, const tes2::Vec3& rotation);
// A client's request for a player: the name (cut to 31 characters) and the team.
bool queueCreatePlayer(GameEventManager& manager, std::string_view name, uint8_t team);
// The player as the server announces it; remote is 0 for the player's own connection.
bool queueCreatePlayerFrom(GameEventManager& manager, const IEventPlayer& player, bool remote);
bool queueDestroyPlayer(GameEventManager& manager, uint8_t playerId);
// The level (GESetLevel) and then the client's name text (GEClientName),
// both or neither.
bool queueSetLevel(GameEventManager& manager, std::string_view level, std::string_view gameModeScript,
                   const LevelSettings& settings, std::string_view clientName);
// At most 8 characters of the password; a command of 64 characters or more
// is refused rather than cut, so a cut command never runs.
bool queueRemoteCommand(GameEventManager& manager, std::string_view password, std::string_view command);

}  // namespace orka::ks
