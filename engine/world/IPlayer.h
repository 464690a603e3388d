#pragma once
// What the text form of player references needs of players and their manager.
#include <string>

#include "engine/core/IBase.h"

namespace orka::tes2::world {

constexpr InterfaceId IID_IPlayerManager = 50035;
constexpr ClassId CLSID_PlayerManager = 50036;

class IPlayer : public IBase {
 public:
  virtual const std::string& getName() = 0;
  // Controlled on another machine.
  virtual bool isRemote() = 0;
  virtual bool isBot() = 0;
};

class IPlayerManager : public IBase {
 public:
  // Compared without regard to case; null when no player has the name.
  virtual IPlayer* findPlayerByName(const std::string& name) = 0;
};

// The "PlayerManager" singleton; null until the registry creates it.
extern IPlayerManager* g_playerManager;

}  // namespace orka::tes2::world
