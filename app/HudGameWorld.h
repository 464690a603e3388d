#pragma once
// The HUD map's view of the running game and of the menu host: players,
// vehicles, control points, flags, supply depots and spawn groups read from
// the game's managers at each paint. Main thread only.
#include "menus/KsHudWorld.h"

namespace orka::menus {
class IMenuGame;
class KsMenu;
}  // namespace orka::menus

namespace orka::ks {

class Setup;

class HudGameWorld final : public IHudWorld {
 public:
  HudGameWorld(Setup& setup, menus::IMenuGame& game, menus::KsMenu& menu)
      : m_setup(setup), m_game(game), m_menu(menu) {}

  bool readScene(int32_t localPlayerId, HudLocalPlayer& local, HudScene& scene) override;
  bool findPlayer(int32_t playerId, bool& alive) override;
  bool hasEntryPoint(int32_t vehicleId, int32_t team, float radius) override;
  void cancelCall(int32_t playerId, int32_t which) override;
  bool objectExists(int32_t objectId) override;
  void selectSpawnGroup(int32_t group) override;
  void requestSpawn(int32_t playerId, int32_t group) override;
  void applySpawnKit(int32_t playerId, int32_t kit) override;
  bool isInputBusy() override;
  void clearArtilleryTarget() override;

  std::u16string lookupText(const std::string& key) override;
  void addChatMessage(const std::u16string& text) override;
  void setCentreMessage(const std::u16string& text) override;
  void clearCentreMessage() override;
  void playMenuSound(int32_t trigger) override;
  bool toolTipsOn() override;
  void showToolTip(int32_t index, const std::string& textKey, float time) override;
  void hideToolTip(int32_t index) override;
  void storeVehicleKeyName() override;
  menus::ITicketPage* ticketPage() override;
  menus::IMessagePage* messagePage() override;

  std::vector<HudCamera> readArtilleryCameras() override;
  bool findPlayerTeam(int32_t playerId, int32_t& team) override;
  bool controlsArtillery(int32_t playerId) override;
  bool hasCurrentWeapon(int32_t playerId) override;
  void setArtilleryCameraChoice(int32_t cameraId) override;
  void addPlayerMessage(const std::u16string& text, int32_t playerId, int32_t team) override;
  bool readArtilleryAim(int32_t playerId, ArtilleryAim& aim) override;

 private:
  Setup& m_setup;
  menus::IMenuGame& m_game;
  menus::KsMenu& m_menu;
  // The group picked on the map, until a spawn screen keeps it; -1 before any pick.
  int32_t m_selectedSpawnGroup = -1;
};

}  // namespace orka::ks
