#pragma once
// The two owners of every menu page: the front end with the option menus, and
// the in-game menus with the HUD. Each creates its pages through a factory
// (the pages' own classes live elsewhere; a factory that cannot make a page
// gives null and that place stays empty), hands them the GUI system and lets
// them register their data and functions. Each manager is a process-wide
// singleton reached through its own pointer. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "menus/HostPage.h"
#include "menus/HostPageHosts.h"
#include "menus/KsMenuHosts.h"
#include "menus/MenuPage.h"

namespace orka::tes2::world {
class IObject;
class IPlayer;
}

namespace orka::ks {
class DirectionBarPage;
class ReloadTimePage;
class SubmarinePage;
}  // namespace orka::ks

namespace orka::menus {

// A page as its manager holds it: deleted through its own class.
class ManagedPage : public MenuPage {
 public:
  virtual ~ManagedPage() = default;
};

// ---- front-end pages: what the menu host and the rest of the program ask of them ----

class IProfilePage : public ManagedPage, public IMenuProfilePage {
 public:
  virtual void selectProfile(const std::string& name) = 0;
  // "ShowProfile": the profile dialog is shown.
  virtual bool isProfileFlagSet() = 0;
  // "ShowMainProfile": the main profile view is shown.
  virtual bool isMainProfileShown() { return false; }
};

// Also what the create-game page saves through.
class IGeneralOptionsPage : public ManagedPage, public IMenuGeneralOptionsPage, public IHostOptionsPage {};

class ISoundOptionsPage : public ManagedPage, public IMenuSoundOptionsPage {
 public:
  virtual void update(int32_t value) = 0;
};

class IVideoOptionsPage : public ManagedPage, public IMenuVideoOptionsPage {
 public:
  virtual void update(int32_t value) = 0;
};

class IControlSettings;

class IControlsOptionsPage : public ManagedPage, public IMenuControlsPage {
 public:
  // The group settings the control commands set; null: none.
  virtual IControlSettings* getControlSettings() { return nullptr; }
};

class IServerInfoPage : public ManagedPage {
 public:
  // Picks up what the other pages registered.
  virtual void linkPages() = 0;
};

// The internet and the LAN server list.
class IServerListPage : public ManagedPage, public IMenuServerListPage {};

// The single-player screen; the campaign and skirmish lists are its parts.
class ISinglePlayerPage : public ManagedPage, public IMenuSinglePlayerPage {
 public:
  virtual IMenuLevelPage* getCampaignPage() = 0;
  virtual IMenuLevelPage* getSkirmishPage() = 0;
  // The start-up's launches after a restart ("+continueSkirmish 1", "+continueCampaign 1").
  virtual void continueSkirmish() {}
  virtual void continueCampaign(const std::string& /*profile*/, int32_t /*campaignId*/, bool /*newCampaign*/) {}
};

class ICustomGamePage : public ManagedPage, public IMenuCustomGamePage {};

class IFilterPage : public ManagedPage, public IMenuFilterPage {};

// The join, password and loading screen; also the create-game page's loading screen.
class IJoinPage : public ManagedPage, public IMenuJoinPage, public IHostJoinPage {};

// Makes the front-end pages; a page the factory does not make answers null.
class IFrontEndPageFactory {
 public:
  virtual ~IFrontEndPageFactory() = default;
  virtual std::unique_ptr<IProfilePage> createProfilePage() { return nullptr; }
  virtual std::unique_ptr<IGeneralOptionsPage> createGeneralOptionsPage() { return nullptr; }
  virtual std::unique_ptr<ISoundOptionsPage> createSoundOptionsPage() { return nullptr; }
  virtual std::unique_ptr<IVideoOptionsPage> createVideoOptionsPage() { return nullptr; }
  virtual std::unique_ptr<IControlsOptionsPage> createControlsOptionsPage() { return nullptr; }
  virtual std::unique_ptr<HostPage> createHostPage() { return std::make_unique<HostPage>(); }
  virtual std::unique_ptr<IServerInfoPage> createServerInfoPage() { return nullptr; }
  virtual std::unique_ptr<IServerListPage> createInternetJoinPage(IServerInfoPage* /*serverInfo*/) { return nullptr; }
  virtual std::unique_ptr<IServerListPage> createLanJoinPage(IServerInfoPage* /*serverInfo*/) { return nullptr; }
  virtual std::unique_ptr<ISinglePlayerPage> createSinglePlayerPage() { return nullptr; }
  virtual std::unique_ptr<ICustomGamePage> createCustomGamePage() { return nullptr; }
  virtual std::unique_ptr<IFilterPage> createFilterPage() { return nullptr; }
  virtual std::unique_ptr<IJoinPage> createJoinPage() { return nullptr; }
};

class FrontEndManager {
 public:
  static constexpr int c_pageCount = 13;

  // Creates the pages in table order (none without a factory); the factory
  // is used only here.
  explicit FrontEndManager(IFrontEndPageFactory* factory);
  virtual ~FrontEndManager();
  FrontEndManager(const FrontEndManager&) = delete;
  FrontEndManager& operator=(const FrontEndManager&) = delete;

  virtual void setSystem(glyx::System* system);
  // Both answer true whatever the pages answer.
  virtual bool registerData();
  virtual bool registerFunctions();
  virtual void linkPages();
  // The sound and the video options' per-frame update.
  virtual void update(int32_t value);

  // The profile page's; nothing (or empty, false) without one.
  void loadProfile();
  void selectProfile(const std::string& name);
  std::string getProfileName();
  bool isProfileFlagSet();
  // The profile page's dialog or main view shows (false without the page).
  bool isProfileViewShown();

  glyx::System* getSystem() const { return m_system; }
  // The page at place 0 to 12 of the table; null outside it or when it was not made.
  MenuPage* getPage(int index) const;
  // The menu host's faces of these pages.
  void fillPages(KsMenuPages& pages) const;

  IProfilePage* getProfilePage() const { return m_profile.get(); }
  IGeneralOptionsPage* getGeneralOptionsPage() const { return m_generalOptions.get(); }
  ISoundOptionsPage* getSoundOptionsPage() const { return m_soundOptions.get(); }
  IVideoOptionsPage* getVideoOptionsPage() const { return m_videoOptions.get(); }
  IControlsOptionsPage* getControlsPage() const { return m_controls.get(); }
  HostPage* getHostPage() const { return m_host.get(); }
  IServerInfoPage* getServerInfoPage() const { return m_serverInfo.get(); }
  IServerListPage* getInternetJoinPage() const { return m_internetJoin.get(); }
  IServerListPage* getLanJoinPage() const { return m_lanJoin.get(); }
  ISinglePlayerPage* getSinglePlayerPage() const { return m_singlePlayer.get(); }
  ICustomGamePage* getCustomGamePage() const { return m_customGame.get(); }
  IFilterPage* getFilterPage() const { return m_filter.get(); }
  IJoinPage* getJoinPage() const { return m_join.get(); }

 private:
  glyx::System* m_system = nullptr;
  std::unique_ptr<IProfilePage> m_profile;
  std::unique_ptr<IGeneralOptionsPage> m_generalOptions;
  std::unique_ptr<ISoundOptionsPage> m_soundOptions;
  std::unique_ptr<IVideoOptionsPage> m_videoOptions;
  std::unique_ptr<IControlsOptionsPage> m_controls;
  std::unique_ptr<HostPage> m_host;
  std::unique_ptr<IServerInfoPage> m_serverInfo;
  std::unique_ptr<IServerListPage> m_internetJoin;
  std::unique_ptr<IServerListPage> m_lanJoin;
  std::unique_ptr<ISinglePlayerPage> m_singlePlayer;
  std::unique_ptr<ICustomGamePage> m_customGame;
  std::unique_ptr<IFilterPage> m_filter;
  std::unique_ptr<IJoinPage> m_join;
};

// The process's front-end manager: the last one constructed; null once that
// one has gone.
FrontEndManager* frontEndManager();

// ---- in-game pages ----

// A HUD page with a per-frame update for the object the player looks through.
// Every face below derives from it virtually, so a page that is also a
// ks::HudPage holds one IHudPage (and one MenuPage).
class IHudPage : public ManagedPage {
 public:
  virtual void update(tes2::world::IObject* object) = 0;
  // The page's own show flag; a page without one keeps these as they are.
  virtual void show() {}
  virtual void hide() {}
  virtual bool isVisible() const { return false; }
};

class ICrossHairPage : public virtual IHudPage {
 public:
  // "ShowCrossHair", which the status step writes every frame.
  virtual void setShowCrossHair(bool on) { on ? show() : hide(); }
  virtual void setCrossHairValue(int32_t value) = 0;
  virtual int32_t getCrossHairValue() = 0;
  // The factors the page multiplies the weapon's deviation by for "Radius"
  // and "Deviation"; 5.0 when the page is made. The console's
  // crossHairRadius and crossHairSize read and set them.
  virtual float getRadiusScale() = 0;
  virtual void setRadiusScale(float scale) = 0;
  virtual float getDeviationScale() = 0;
  virtual void setDeviationScale(float scale) = 0;
};

// The soldier and the vehicle side of the ammunition display.
class IAmmoPage : public virtual IHudPage {
 public:
  virtual void setIconValue(int32_t value) = 0;
  virtual int32_t getIconValue() = 0;
  virtual void setAmmoFlag(bool flag) = 0;
  virtual bool getAmmoFlag() = 0;
  // Sets the page's two flags; true.
  virtual bool flagPage() = 0;
};

// The soldier and the vehicle page: each stores the cross-hair value through
// its cross-hair page and reaches the ammunition page it was made with.
class IHudGroupPage : public virtual IHudPage {
 public:
  virtual void setCrossHairValue(int32_t value) = 0;
  virtual bool flagAmmoPage() = 0;
};

// The soldier page as the in-game status step feeds it.
class ISoldierPage : public IHudGroupPage {
 public:
  // Pose 0 standing, 1 crouching, 2 lying; a pose-0 icon is kept for resetPoseIcon.
  virtual void setPoseIcon(int32_t pose, const std::string& icon) = 0;
  virtual void resetPoseIcon() = 0;
  virtual void setHealthBarIcons(const std::string& bar, const std::string& fullBar) = 0;
  // A pose picture has been set.
  virtual bool hasPoseIcon() { return true; }
  virtual void setHitPoints(float hitPoints, float maximum) = 0;
};

// The vehicle page as the game, the input step and the status step reach it.
class IVehiclePage : public IHudGroupPage {
 public:
  // A player got into or out of a vehicle: the local player himself (local)
  // or another player in the local player's vehicle.
  virtual void onEnterVehicle(tes2::world::IObject* vehicle, bool local) = 0;
  virtual void onExitVehicle(tes2::world::IObject* vehicle, bool local) = 0;
  // A new press of one of the position keys.
  virtual void onSeatKey() = 0;
  virtual void setHitPoints(float hitPoints, float maximum) = 0;
  // "ShowTurretIcon".
  virtual void setShowTurretIcon(bool /*shown*/) {}
  // The sub-pages the vehicle page owns; null where it has none.
  virtual ks::ReloadTimePage* getReloadTimePage() { return nullptr; }
  virtual ks::DirectionBarPage* getDirectionBarPage() { return nullptr; }
  virtual ks::SubmarinePage* getSubmarinePage() { return nullptr; }
};

// The spawn screen as the game, the input steps and the display reach it.
class IChangeTeamPage : public virtual IHudPage, public IMenuChangeTeamPage {
 public:
  using IHudPage::update;
  using IMenuChangeTeamPage::update;
  virtual void setActive(bool /*active*/) {}
  // Open over the in-game menus with the world behind it not drawn.
  virtual bool coversView() { return false; }
  // The kit keys while the kit choice is offered. pickKit sends slot 0 to 4
  // (any other slot: the one selected) from a kit-change point.
  virtual bool nextKit() { return false; }
  virtual bool previousKit() { return false; }
  virtual void pickKit(int32_t /*slot*/) {}
  virtual bool isKitChoiceOffered() { return false; }
  // Withdraws the kit choice; true.
  virtual bool hideChangeKit() { return true; }
  // The local player stands at a kit-change point.
  virtual bool canChangeKit() { return false; }
  // Closes the screen and commits the spawn choice of a waiting player.
  virtual bool doneSpawnInterface() { return false; }
};

// Also the create-game page's welcome lines.
class IInfoMenuPage : public ManagedPage, public IMenuInfoPage, public IHostInfoPage {};

// The end of a round's page as the frame, the game's "debriefing" command
// and the in-game status step reach it.
class IDebriefingPage : public ManagedPage, public IMenuDebriefingPage {
 public:
  // "ShowDebriefing": 0 no result, 1 a round's result is up, 2 and 3 the campaign's.
  virtual int32_t getShowDebriefing() { return 0; }
  // The winning team (0 none), every frame of a round's end.
  virtual void update(int32_t /*winningTeam*/) {}
  virtual void endOfRound(float /*frameTime*/) {}
  // The player switches between the debriefing and the scoreboard.
  virtual bool toggleDebriefing() { return true; }
  // Before a round starts.
  virtual void resetRound() {}
};

class IScoreboardPage : public ManagedPage, public IMenuScoreboardPage {
 public:
  virtual void setState(int32_t state) = 0;
  virtual int32_t getState() = 0;
  // "AlliedRoundWon" and "AxisRoundWon".
  virtual void setRoundsWon(int32_t /*allied*/, int32_t /*axis*/) {}
};

// The radio page as the ticket page, the menu host and the controls page
// reach it.
class IRadioPage : public virtual IHudPage {
 public:
  // "RadioGameMode": 2 flags, 1 and 3 control points.
  virtual void setRadioGameMode(int32_t mode) = 0;
  // "NumberOfControlPoints"; -1 until the list is filled.
  virtual int32_t getNumberOfControlPoints() = 0;
  // The one-time set-up of the control-point names on the first in-game frame.
  virtual void fillControlPoints() = 0;
  // The key texts are rebuilt at the next update.
  virtual void setKeysDirty() = 0;
  virtual void setSpawnScreenActive(bool active) = 0;
  // The session's objects are gone: the list, names and count go back to unfilled.
  virtual void clearControlPoints() = 0;
  // Sends one message by id within the flood limit (the artillery call's 59).
  virtual bool sendRadioMessageId(int32_t message) = 0;
  // A team radio or local message of the player, shown and heard here.
  virtual void showRadioMessage(int32_t /*playerId*/, int32_t /*message*/) {}
  virtual void showLocalMessage(int32_t /*playerId*/, int32_t /*message*/) {}
  // "RadioIconType": what the local player controls (0 soldier, 1 land, 2 air, 3 sea).
  virtual void setRadioIconType(int32_t /*type*/) {}
};

// The ticket and map page: the score line and the HUD map's state. The HUD
// node writes the icon states while it paints.
class ITicketPage : public ManagedPage {
 public:
  virtual void updateScores() = 0;
  virtual void setAlliedTicketBlink(bool blink) = 0;
  virtual void setAxisTicketBlink(bool blink) = 0;
  virtual void setMedicNeeded(bool needed) = 0;
  virtual void setEngineerNeeded(bool needed) = 0;
  virtual void setCameraPlaced(bool placed) = 0;
  virtual void setShowMap(bool show) = 0;
  virtual bool getShowMap() = 0;
  virtual void setMapCoordinate(const std::string& text) = 0;
  virtual void setShowParachute(bool show) = 0;
  // The "Hud" console object's useThumbnailMap setting.
  virtual void setHudMap(bool on) = 0;
  virtual bool getHudMap() = 0;
  // The HUD node's proximity states and icons.
  virtual void setFlagNear(bool near) = 0;
  virtual bool isFlagNear() = 0;
  virtual void setControlPointNear(bool near) = 0;
  virtual bool isControlPointNear() = 0;
  virtual void setShowFlagIcon(bool show) = 0;
  virtual void setShowRepairIcon(bool show) = 0;
  virtual void setShowHealIcon(bool show) = 0;
  virtual void setShowReloadIcon(bool show) = 0;
  virtual void setShowNonTakeableFlagIcon(bool show) = 0;
};

// The message page: the mine warning flag and the game's event lines.
class IMessagePage : public ManagedPage {
 public:
  virtual void setShowMineIcon(bool show) = 0;
  virtual bool getShowMineIcon() = 0;
  // A control point changed hands (0: it turned neutral).
  virtual void controlPointCaptured(int32_t oldTeam, int32_t newTeam, int32_t controlPointId) = 0;
  virtual void objectiveMessage(tes2::world::IObject* objective) = 0;
  // The capture-the-flag events, kinds 0 to 7.
  virtual void addMessage(int32_t kind, tes2::world::IPlayer* player) = 0;
};

// The manager makes the pages in the order of the create calls below, the
// primary ammunition page first: a factory may hand the page it made there to
// the soldier and vehicle ammunition pages it makes next.
// A page the factory does not make answers null.
class IInGamePageFactory {
 public:
  virtual ~IInGamePageFactory() = default;
  virtual std::unique_ptr<IHudPage> createPrimaryAmmoPage() { return nullptr; }
  virtual std::unique_ptr<IAmmoPage> createSoldierAmmoPage() { return nullptr; }
  virtual std::unique_ptr<IAmmoPage> createAmmoPage() { return nullptr; }
  virtual std::unique_ptr<ICrossHairPage> createCrossHairPage() { return nullptr; }
  virtual std::unique_ptr<IHudPage> createOverheatPage() { return nullptr; }
  virtual std::unique_ptr<IHudPage> createWeaponPage() { return nullptr; }
  virtual std::unique_ptr<ISoldierPage> createSoldierPage(IAmmoPage* soldierAmmo, ICrossHairPage* crossHair,
                                                          IHudPage* overheat) { return nullptr; }
  virtual std::unique_ptr<IVehiclePage> createVehiclePage(IAmmoPage* ammo, ICrossHairPage* crossHair,
                                                          IHudPage* overheat) { return nullptr; }
  virtual std::unique_ptr<IRadioPage> createRadioPage() { return nullptr; }
  virtual std::unique_ptr<IHudPage> createToolTipPage() { return nullptr; }
  virtual std::unique_ptr<IChangeTeamPage> createChangeTeamPage() { return nullptr; }
  virtual std::unique_ptr<IInfoMenuPage> createInfoMenuPage() { return nullptr; }
  virtual std::unique_ptr<IDebriefingPage> createDebriefingPage() { return nullptr; }
  virtual std::unique_ptr<IScoreboardPage> createScoreboardPage() { return nullptr; }
  virtual std::unique_ptr<ITicketPage> createTicketPage() { return nullptr; }
  virtual std::unique_ptr<IMessagePage> createMessagePage() { return nullptr; }
};

class InGameManager {
 public:
  explicit InGameManager(IInGamePageFactory* factory);
  virtual ~InGameManager();
  InGameManager(const InGameManager&) = delete;
  InGameManager& operator=(const InGameManager&) = delete;

  virtual void setSystem(glyx::System* system);
  virtual bool registerData();
  virtual bool registerFunctions();
  // The in-game pages link nothing to each other.
  virtual void linkPages() {}
  // The HUD pages' update; the weapon page is given null whatever object is.
  virtual void update(tes2::world::IObject* object);

  // Stores the state in the scoreboard page; the page (null without one).
  IScoreboardPage* setScoreboardState(int32_t state);
  void setSoldierAndVehicleIcons(bool on);
  int32_t setSoldierAndVehicleIconValue(int32_t value);
  // 0 without the page.
  int32_t getSoldierOrVehicleIconValue(bool soldier);
  int32_t setCrossHairValue(int32_t value);
  void setSoldierAndVehicleAmmoFlag(bool flag);
  bool getSoldierOrVehicleAmmoFlag(bool soldier);
  // False without a vehicle page.
  bool flagVehicleAmmoPage();

  glyx::System* getSystem() const { return m_system; }
  void fillPages(KsMenuPages& pages) const;

  ISoldierPage* getSoldierPage() const { return m_soldier.get(); }
  IVehiclePage* getVehiclePage() const { return m_vehicle.get(); }
  IHudPage* getPrimaryAmmoPage() const { return m_primaryAmmo.get(); }
  IAmmoPage* getSoldierAmmoPage() const { return m_soldierAmmo.get(); }
  IAmmoPage* getAmmoPage() const { return m_ammo.get(); }
  ICrossHairPage* getCrossHairPage() const { return m_crossHair.get(); }
  IHudPage* getOverheatPage() const { return m_overheat.get(); }
  IHudPage* getWeaponPage() const { return m_weapon.get(); }
  IHudPage* getToolTipPage() const { return m_toolTip.get(); }
  IRadioPage* getRadioPage() const { return m_radio.get(); }
  IChangeTeamPage* getChangeTeamPage() const { return m_changeTeam.get(); }
  IInfoMenuPage* getInfoMenuPage() const { return m_infoMenu.get(); }
  IDebriefingPage* getDebriefingPage() const { return m_debriefing.get(); }
  IScoreboardPage* getScoreboardPage() const { return m_scoreboard.get(); }
  ITicketPage* getTicketPage() const { return m_ticket.get(); }
  IMessagePage* getMessagePage() const { return m_message.get(); }

 private:
  // Register order; tool tip and radio swap places for setSystem.
  template <class Visit>
  void forEachPage(bool radioFirst, Visit visit);

  glyx::System* m_system = nullptr;
  std::unique_ptr<IHudPage> m_primaryAmmo;
  std::unique_ptr<IAmmoPage> m_soldierAmmo;
  std::unique_ptr<IAmmoPage> m_ammo;
  std::unique_ptr<ICrossHairPage> m_crossHair;
  std::unique_ptr<IHudPage> m_overheat;
  std::unique_ptr<IHudPage> m_weapon;
  std::unique_ptr<ISoldierPage> m_soldier;
  std::unique_ptr<IVehiclePage> m_vehicle;
  std::unique_ptr<IRadioPage> m_radio;
  std::unique_ptr<IHudPage> m_toolTip;
  std::unique_ptr<IChangeTeamPage> m_changeTeam;
  std::unique_ptr<IInfoMenuPage> m_infoMenu;
  std::unique_ptr<IDebriefingPage> m_debriefing;
  std::unique_ptr<IScoreboardPage> m_scoreboard;
  std::unique_ptr<ITicketPage> m_ticket;
  std::unique_ptr<IMessagePage> m_message;
};

// The process's in-game manager: the last one constructed; null once that
// one has gone.
InGameManager* inGameManager();

}  // namespace orka::menus
