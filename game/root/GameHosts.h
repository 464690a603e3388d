#pragma once
// What the game root needs of the start-up object, the menu host and the
// display side. Start-up and the menus implement these; until then the
// game runs without them (null), as a dedicated server would.
#include <string>
#include <vector>

namespace orka::tes2::world {
class IObject;
}

namespace orka::ks {

// The menu's parts that console commands test for; opaque to the game layer.
class KsListBoxData;
class KsHudNode;
class DebriefingPage;

class IMenuHost {
 public:
  virtual ~IMenuHost() = default;
  virtual std::string getActiveModName() = 0;
  // The mod that holds the level when no mod is active.
  virtual std::string getModNameOfLevel(const std::string& levelPath) = 0;
  virtual void levelLoaded() = 0;
  // A listed object carries the local player's id (his projectile).
  virtual void localPlayerObjectAdded(tes2::world::IObject* object) = 0;
  // The message list "ChatMessages"; null until the menu registers its data.
  virtual KsListBoxData* getChatList() { return nullptr; }
  // The in-game HUD node that holds the buddy list; null before it exists.
  virtual KsHudNode* getHudNode() { return nullptr; }
  // The in-game pages' debriefing page; null before it exists.
  virtual DebriefingPage* getDebriefingPage() { return nullptr; }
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
