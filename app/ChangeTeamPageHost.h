#pragma once
// The spawn screen's view of the running program: the local player, the
// player list, the game's kit table and spawn groups, the network game, the
// supply depots and carriers where kits change, the option pages and the
// input hold-off of the application. Main thread only.
#include <string>
#include <vector>

#include "menus/ChangeTeamPage.h"

namespace orka::ks {

class SetupChangeTeamPageHost final : public IChangeTeamPageHost {
 public:
  bool hasLocalPlayer() override;
  int32_t getLocalTeam() override;
  bool isLocalPlayerAlive() override;
  bool isLocalPlayerOnFoot() override;
  bool hasChosenSpawnPoint() override;
  std::vector<SpawnScreenPlayer> getPlayers() override;
  bool findKitTemplate(int32_t key, std::string& templateName) override;
  bool readKitTexts(const std::string& templateName, int32_t slot, KitSlotTexts& texts) override;
  bool getSpawnGroupTeam(int32_t group, int32_t& team) override;
  bool gameExists() override;
  int32_t getGameStatus() override;
  bool requestTeamChange(int32_t team) override;
  void killLocalPlayer() override;
  void sendKit(int32_t kit) override;
  void setSpawnKit(int32_t kit) override;
  bool getControlledPosition(tes2::Vec3& position) override;
  // The depot templates list no kits yet: no depot offers one.
  std::vector<KitDepot> getKitDepots() override;
  bool isControlledApc() override;
  void holdInput(int32_t steps) override;
  void applyScreenMouse() override;
  bool renderWhenSpawnMenu() override;
  bool getRadioToolTipOption() override;
  std::u16string lookupWide(const std::string& key) override;
};

// Opens or closes the in-game manager's spawn screen for the program's routes
// (a game start or replay, the local player's death, the in-game menu key).
void setSpawnScreenActive(bool active);

}  // namespace orka::ks
