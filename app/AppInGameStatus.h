#pragma once
// The in-game status step's view of the running game: the game and player
// managers, the option pages, the spawn screen, the tool tips, the loading and
// debriefing pages. Each call looks them up afresh. Main thread only.
#include <memory>

#include "menus/InGameStatus.h"

namespace orka::menus {
class KsMenu;
}

namespace orka::ks {

class HudBoat;
class IKsMenu;
class Setup;

class AppInGameStatus final : public menus::IInGameStatus {
 public:
  // menu: the program's menu (its effects volume); host: the menu host it belongs to.
  AppInGameStatus(Setup& setup, IKsMenu& menu, menus::KsMenu& host);
  ~AppInGameStatus() override;

  bool hasLocalPlayer() override;
  bool gameExists() override;
  int32_t getGameStatus() override;
  int32_t getPlayMode() override;
  int32_t getPlayersNeeded() override;
  int32_t getPlayerCount() override;
  int32_t getRoundEndTime() override;
  float getGameClock() override;

  bool isLocalPlayerAlive() override;
  int32_t getLocalPlayerTeam() override;
  float getRespawnDelay() override;
  bool isFlagCarrier() override;
  float getHitIndicationTime() override;
  int32_t getChaseTarget() override;
  bool findPlayer(int32_t id, std::string& name, float& hitPoints, float& maximum) override;
  int32_t getSoldierKit() override;
  tes2::world::IObject* getControlledObject() override;
  bool controlsOwnSoldier() override;
  tes2::Vec3 getControlledPosition() override;
  bool readControlledTransform(tes2::Mat4& transform) override;
  bool readSoldierPose(int32_t& pose, std::string& icon, bool& parachute) override;
  int32_t getControlMapId() override;
  int32_t getControlledVehicleCategory() override;
  bool controlledHasTurret() override;
  ks::IHudSubmarine* getControlledSubmarine() override;
  bool readKitIcons(menus::KitIcons& icons) override;
  bool readSoldierArmor(float& hitPoints, float& maximum) override;
  bool readControlledArmor(float& hitPoints, float& minimum, float& maximum) override;

  bool toolTipsOn() override;
  bool radioToolTipsOn() override;
  float getEffectsVolume() override;
  std::u16string getInputKeyName(int32_t input) override;
  void applyInterfaceMouse() override;
  void applyMouse(menus::MouseGroup group) override;
  void setGameVolume(float volume) override;
  void holdInput(int32_t steps) override;
  float getMaxViewDistance() override;
  int32_t getViewDistancePercent() override;
  float getViewDistance() override;
  void setViewDistance(float distance) override;

  bool isLoadingTextShown() override;
  void clearLoadingStarted() override;
  void hideDebriefing() override;
  void resetDebriefingRound() override;

  void showTip(const menus::StatusTip& tip) override;
  void queueTip(const menus::StatusTip& tip) override;
  bool showQueuedTip() override;

  int32_t getSpawnKit() override;
  void setSpawnKit(int32_t kit) override;
  void setSpawnAlive(bool alive) override;
  void armSpawnScreen() override;
  void spawned() override;
  void setSpawnClosedByPlayer(bool closed) override;
  void updateSpawnText(float frameTime) override;
  void reopenSpawnScreen() override;
  bool isSpawnScreenActive() override;
  void checkKitChange() override;

 private:
  Setup& m_setup;
  IKsMenu& m_menu;
  menus::KsMenu& m_host;
  // The boat the submarine page reads, pointed at the controlled position each frame.
  std::unique_ptr<HudBoat> m_boat;
};

}  // namespace orka::ks
