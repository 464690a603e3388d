#pragma once
// What the AI's cheat command changes outside the AI: the local player's
// team tickets and score events, the game server's god mode, the kills, the
// spawn-at-camera and AI-statistics switches and the gravity. The default
// host reaches the program's globals; tests put in their own.
#include <cstdint>

namespace orka::tes2::world {
class IGameServer;
class IPlayer;
}  // namespace orka::tes2::world

namespace orka::ks::ai {

class AICheatHost {
 public:
  virtual ~AICheatHost() = default;
  virtual tes2::world::IPlayer* getLocalPlayer();
  // Team 0 for a player the game keeps no standing for.
  virtual int32_t getTeam(tes2::world::IPlayer* player);
  virtual int32_t getTickets(int32_t team);
  // Never below 0.
  virtual void setTickets(int32_t team, int32_t tickets);
  virtual void recordScore(tes2::world::IPlayer* player, int32_t kind);
  // Null when the game is not a server.
  virtual tes2::world::IGameServer* getGameServer();
  virtual int32_t getGameStatus();
  virtual void killPlayer(int32_t playerId);
  // Each inverts its switch and answers the new value.
  virtual bool toggleSpawnAtCamera();
  virtual bool toggleAIStats();
  virtual void setGravity(float gravity);

 protected:
  // Held here until the game and the application read them.
  bool m_spawnAtCamera = false;
  bool m_aiStats = false;
};

// The host in use; null puts the default back.
void setAICheatHost(AICheatHost* host);
AICheatHost& getAICheatHost();

}  // namespace orka::ks::ai
