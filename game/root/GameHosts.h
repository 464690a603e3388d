#pragma once
// What the game root needs of the start-up object, the menu host and the
// display side. Start-up and the menus implement these; until then the
// game runs without them (null), as a dedicated server would.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Vec.h"

namespace orka::tes2::world {
class IObject;
}

namespace orka::ks {

class IMenuHost {
 public:
  virtual ~IMenuHost() = default;
  virtual std::string getActiveModName() = 0;
  // The mod that holds the level when no mod is active.
  virtual std::string getModNameOfLevel(const std::string& levelPath) = 0;
  virtual void levelLoaded() = 0;
  // A listed object carries the local player's id (his projectile).
  virtual void localPlayerObjectAdded(tes2::world::IObject* object) = 0;
};

class IGameSetup {
 public:
  virtual ~IGameSetup() = default;
  virtual void loadAdminSettings() = 0;
  virtual void setRemoteAdminPassword(const std::string& password) = 0;
  virtual void setRemoteAdminEnabled(bool on) = 0;
  virtual const std::vector<std::string>& getMapList() = 0;
  virtual IMenuHost* getMenuHost() = 0;
  virtual void mountArchives(const std::string& modName) = 0;
  // Runs without a game of its own (the editor).
  virtual bool isToolMode() = 0;
  virtual bool hasWindow() = 0;

  // What a server tells a joining client; neutral answers until start-up fills them.
  virtual std::string getGameIdText() { return {}; }
  virtual std::string getModIdText() { return {}; }
  virtual const std::vector<std::string>& getWelcomeLines() {
    static const std::vector<std::string> none;
    return none;
  }
  virtual tes2::Vec3 getBeforeSpawnCameraPosition(int32_t /*team*/) { return {}; }
  virtual bool getServerCrossHairCenterPoint() { return true; }
  // 0 accepts every client; 1 and 2 compare the client's content checksum.
  virtual int32_t getContentCheckMode() { return 0; }
  // The accepted content checksums; empty when the server uses its own.
  virtual const std::vector<uint32_t>& getAcceptedContentChecksums() {
    static const std::vector<uint32_t> none;
    return none;
  }
  // The remote console: whether it has clients, and a line for them.
  virtual bool remoteConsoleHasClients() { return false; }
  virtual void remoteConsolePrint(const std::string& /*line*/) {}
};

// The renderer, sky and file-manager steps of level loading.
class ILevelDisplay {
 public:
  virtual ~ILevelDisplay() = default;
  virtual void resetTextureChecksum() = 0;
  virtual void setTextureChecksumming(bool on) = 0;
  virtual void setTextureLoading(bool on) = 0;
  virtual void releaseTexture(const std::string& name) = 0;
  virtual void addLevelDirectory(const std::string& path) = 0;
  virtual void prepareSky() = 0;
};

// Null until start-up sets them.
extern IGameSetup* g_gameSetup;
extern ILevelDisplay* g_levelDisplay;

}  // namespace orka::ks
