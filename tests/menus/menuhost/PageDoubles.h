#pragma once
// Recording stand-ins for every menu page the two managers make: each writes
// what happens to it ("new", "system", "data", "functions", "delete" and its
// own operations) with its name into one shared log.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "glyx/Data.h"
#include "glyx/System.h"
#include "menus/DirectionBarPage.h"
#include "menus/PageManagers.h"

namespace orka::menus::testing {

struct PageLog {
  std::vector<std::string> lines;
  void add(const std::string& line) { lines.push_back(line); }
  // The lines that begin with prefix, without it.
  std::vector<std::string> with(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& line : lines)
      if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
    return out;
  }
};

template <class Face>
class Recording : public Face {
 public:
  Recording(PageLog& log, std::string name) : m_log(log), m_name(std::move(name)) { m_log.add("new " + m_name); }
  ~Recording() override { m_log.add("delete " + m_name); }
  void setSystem(glyx::System* system) override {
    MenuPage::setSystem(system);
    m_log.add("system " + m_name);
  }
  // Failed answers: the managers go on regardless.
  bool registerData() override {
    m_log.add("data " + m_name);
    if (!registeredName.empty() && this->getSystem()) {
      registerIntData(*this->getSystem(), &marker, registeredName, registeredPath);
    }
    return false;
  }
  bool registerFunctions() override {
    m_log.add("functions " + m_name);
    return false;
  }
  void note(const std::string& what) { m_log.add(what + " " + m_name); }

  // Int data of this name, bound to marker, is registered by registerData (empty: none).
  std::string registeredName;
  int marker = 0;
  std::string registeredPath;

 protected:
  PageLog& m_log;
  std::string m_name;
};

// ---- front end ----

struct ProfileDouble : Recording<IProfilePage> {
  using Recording::Recording;
  void loadProfile() override { note("loadProfile"); }
  std::string getProfileName() override { return "Pat"; }
  void selectProfile(const std::string& profile) override { note("select:" + profile); }
  bool isProfileFlagSet() override { return true; }
};

struct GeneralOptionsDouble : Recording<IGeneralOptionsPage> {
  using Recording::Recording;
  int32_t getConnectionSetting() override { return 2; }
  void save() override { note("save"); }
  bool isSaving() override { return false; }
  void loadOptions() override {}
};

struct SoundOptionsDouble : Recording<ISoundOptionsPage> {
  using Recording::Recording;
  void update(int32_t value) override { note("update:" + std::to_string(value)); }
  bool isSoundOff() override { return false; }
  int32_t getMasterVolumePercent() override { return 100; }
  void playMenuMusic(int32_t) override {}
  void stopMenuMusic() override { note("stopMusic"); }
  void updateMenuMusicVolume(float) override {}
  bool getLocalizedDialogue() override { return localized; }
  bool localized = true;
};

struct VideoOptionsDouble : Recording<IVideoOptionsPage> {
  using Recording::Recording;
  void update(int32_t value) override { note("update:" + std::to_string(value)); }
  void apply() override {}
  void step() override {}
  void modeShown(bool) override {}
};

struct ControlsDouble : Recording<IControlsOptionsPage> {
  using Recording::Recording;
  bool isCapturingKey() override { return false; }
  void resetKeyCapture() override {}
  void feedKeyCapture() override {}
};

struct ServerInfoDouble : Recording<IServerInfoPage> {
  using Recording::Recording;
  void linkPages() override { note("link"); }
};

struct ServerListDouble : Recording<IServerListPage> {
  ServerListDouble(PageLog& log, std::string name, IServerInfoPage* info)
      : Recording(log, std::move(name)), serverInfo(info) {}
  void open() override {}
  void step() override {}
  void saveServerList() override { note("saveServerList"); }
  IServerInfoPage* serverInfo;
};

struct LevelPageDouble : IMenuLevelPage {
  void show() override {}
  void setListLineSpacing(int32_t) override {}
};

struct SinglePlayerDouble : Recording<ISinglePlayerPage> {
  using Recording::Recording;
  std::array<int32_t, 4> getStartValues() override { return {}; }
  int32_t getSideSelection() override { return 0; }
  bool getSelectedLevel(std::string&, bool&) override { return false; }
  void step() override {}
  IMenuLevelPage* getCampaignPage() override { return &campaign; }
  IMenuLevelPage* getSkirmishPage() override { return &skirmish; }
  LevelPageDouble campaign, skirmish;
};

struct CustomGameDouble : Recording<ICustomGamePage> {
  using Recording::Recording;
  void open() override {}
};

struct FilterDouble : Recording<IFilterPage> {
  using Recording::Recording;
  void stopEditing() override { note("stopEditing"); }
};

struct JoinDouble : Recording<IJoinPage> {
  using Recording::Recording;
  int32_t getLoadState() override { return 0; }
  void setLoadState(int32_t) override {}
  bool getShowPassword() override { return false; }
  bool getShowFailedToJoin() override { return false; }
  int32_t getLoadPhase() override { return 0; }
  void setLoadPhase(int32_t) override {}
  bool isPointerHidden() override { return false; }
  bool isLoadingActive() override { return false; }
  bool hasPendingConnection() override { return false; }
  void clearPendingConnection() override {}
  std::string getServerAddress() override { return {}; }
  std::string getPassword() override { return {}; }
  void suppressNextConnectionError() override { note("suppressError"); }
  void setLoadingText(const std::u16string&) override {}
  void setErrorText(const std::u16string&) override {}
  void setInfoText(const std::u16string&) override {}
  void setLoadPicture(const std::string&) override {}
  void setTransitionEffect(int32_t) override {}
};

// Makes every front-end page as a double; the names in missing give null.
class FrontEndFactory : public IFrontEndPageFactory {
 public:
  explicit FrontEndFactory(PageLog& log) : m_log(log) {}
  std::vector<std::string> missing;

  std::unique_ptr<IProfilePage> createProfilePage() override { return make<ProfileDouble>("profile"); }
  std::unique_ptr<IGeneralOptionsPage> createGeneralOptionsPage() override {
    return make<GeneralOptionsDouble>("general");
  }
  std::unique_ptr<ISoundOptionsPage> createSoundOptionsPage() override { return make<SoundOptionsDouble>("sound"); }
  std::unique_ptr<IVideoOptionsPage> createVideoOptionsPage() override { return make<VideoOptionsDouble>("video"); }
  std::unique_ptr<IControlsOptionsPage> createControlsOptionsPage() override {
    return make<ControlsDouble>("controls");
  }
  std::unique_ptr<HostPage> createHostPage() override {
    m_log.add("new host");
    return skip("host") ? nullptr : std::make_unique<HostPage>();
  }
  std::unique_ptr<IServerInfoPage> createServerInfoPage() override { return make<ServerInfoDouble>("serverInfo"); }
  std::unique_ptr<IServerListPage> createInternetJoinPage(IServerInfoPage* info) override {
    return make<ServerListDouble>("internet", info);
  }
  std::unique_ptr<IServerListPage> createLanJoinPage(IServerInfoPage* info) override {
    return make<ServerListDouble>("lan", info);
  }
  std::unique_ptr<ISinglePlayerPage> createSinglePlayerPage() override { return make<SinglePlayerDouble>("single"); }
  std::unique_ptr<ICustomGamePage> createCustomGamePage() override { return make<CustomGameDouble>("custom"); }
  std::unique_ptr<IFilterPage> createFilterPage() override { return make<FilterDouble>("filter"); }
  std::unique_ptr<IJoinPage> createJoinPage() override { return make<JoinDouble>("join"); }

 private:
  bool skip(const std::string& name) const {
    for (const std::string& m : missing)
      if (m == name) return true;
    return false;
  }
  template <class Page, class... Args>
  std::unique_ptr<Page> make(const std::string& name, Args... args) {
    if (skip(name)) return nullptr;
    return std::make_unique<Page>(m_log, name, args...);
  }
  PageLog& m_log;
};

// ---- in game ----

struct HudDouble : Recording<IHudPage> {
  using Recording::Recording;
  void update(tes2::world::IObject* object) override { note(object ? "update:object" : "update:null"); }
  void show() override { visible = true; }
  void hide() override { visible = false; }
  bool isVisible() const override { return visible; }
  bool visible = true;
};

struct AmmoDouble : Recording<IAmmoPage> {
  using Recording::Recording;
  void update(tes2::world::IObject* object) override { note(object ? "update:object" : "update:null"); }
  void setIconValue(int32_t value) override { iconValue = value; }
  int32_t getIconValue() override { return iconValue; }
  void setAmmoFlag(bool flag) override { ammoFlag = flag; }
  bool getAmmoFlag() override { return ammoFlag; }
  bool flagPage() override {
    note("flag");
    return true;
  }
  int32_t iconValue = -1;
  bool ammoFlag = false;
};

struct CrossHairDouble : Recording<ICrossHairPage> {
  using Recording::Recording;
  void update(tes2::world::IObject* object) override { note(object ? "update:object" : "update:null"); }
  void setCrossHairValue(int32_t value) override {
    note("crossHair:" + std::to_string(value));
    crossHair = value;
  }
  int32_t getCrossHairValue() override { return crossHair; }
  void show() override { visible = true; }
  void hide() override { visible = false; }
  bool isVisible() const override { return visible; }
  bool visible = false;
  float getRadiusScale() override { return radiusScale; }
  void setRadiusScale(float scale) override { radiusScale = scale; }
  float getDeviationScale() override { return deviationScale; }
  void setDeviationScale(float scale) override { deviationScale = scale; }
  int32_t crossHair = 0;
  float radiusScale = 5.0f;
  float deviationScale = 5.0f;
};

// The soldier and vehicle page: the cross-hair goes through its cross-hair page.
template <class Face>
struct GroupDoubleOf : Recording<Face> {
  GroupDoubleOf(PageLog& log, std::string name, IAmmoPage* ammoPage, ICrossHairPage* crossHairPage,
                IHudPage* overheatPage)
      : Recording<Face>(log, std::move(name)), ammo(ammoPage), crossHair(crossHairPage), overheat(overheatPage) {}
  void update(tes2::world::IObject*) override {}
  void setCrossHairValue(int32_t value) override {
    if (crossHair) crossHair->setCrossHairValue(value);
  }
  bool flagAmmoPage() override { return ammo && ammo->flagPage(); }
  void setHitPoints(float hitPoints, float maximum) override {
    this->note("hitPoints:" + std::to_string(hitPoints) + "/" + std::to_string(maximum));
  }
  IAmmoPage* ammo;
  ICrossHairPage* crossHair;
  IHudPage* overheat;
};

struct SoldierDouble : GroupDoubleOf<ISoldierPage> {
  using GroupDoubleOf::GroupDoubleOf;
  void setPoseIcon(int32_t pose, const std::string& icon) override {
    note("pose:" + std::to_string(pose) + ":" + icon);
    poseSet = true;
  }
  bool hasPoseIcon() override { return poseSet; }
  bool poseSet = false;
  void resetPoseIcon() override { note("resetPose"); }
  void setHealthBarIcons(const std::string& bar, const std::string& fullBar) override {
    note("healthBar:" + bar + ":" + fullBar);
  }
};

struct VehicleDouble : GroupDoubleOf<IVehiclePage> {
  using GroupDoubleOf::GroupDoubleOf;
  void onEnterVehicle(tes2::world::IObject*, bool local) override { note(local ? "enter:local" : "enter:other"); }
  void onExitVehicle(tes2::world::IObject*, bool local) override { note(local ? "exit:local" : "exit:other"); }
  void onSeatKey() override { note("seatKey"); }
  ks::DirectionBarPage* getDirectionBarPage() override { return directionBar; }
  void setShowTurretIcon(bool shown) override { turretIcon = shown; }
  ks::DirectionBarPage* directionBar = nullptr;  // none unless a test gives one
  bool turretIcon = false;
};

struct ChangeTeamDouble : Recording<IChangeTeamPage> {
  using Recording::Recording;
  void update(tes2::world::IObject* object) override { note(object ? "update:object" : "update:null"); }
  void update() override {}
  bool isOpen() override { return false; }
  void setActive(bool active) override { note(active ? "open" : "close"); }
};

struct InfoDouble : Recording<IInfoMenuPage> {
  using Recording::Recording;
  void updateBriefing() override {}
  int32_t getWelcomeLineCount() override { return 0; }
  void setWelcomeLineCount(int32_t) override {}
  std::string getWelcomeLine(int32_t) override { return {}; }
  void setText(int32_t, const std::string&) override {}
};

struct DebriefingDouble : Recording<IDebriefingPage> {
  using Recording::Recording;
  bool isShown() override { return false; }
  int32_t getShowDebriefing() override { return showDebriefing; }
  int32_t showDebriefing = 0;
  void update(int32_t winningTeam) override { note("update:" + std::to_string(winningTeam)); }
  void endOfRound(float) override { note("endOfRound"); }
  bool toggleDebriefing() override {
    note("toggle");
    return true;
  }
  void resetRound() override { note("resetRound"); }
};

struct ScoreboardDouble : Recording<IScoreboardPage> {
  using Recording::Recording;
  void setState(int32_t value) override { state = value; }
  int32_t getState() override { return state; }
  bool wantsToDraw() override { return false; }
  void draw() override {}
  int32_t state = 0;
};

struct RadioDouble : Recording<IRadioPage> {
  using Recording::Recording;
  void update(tes2::world::IObject* object) override { note(object ? "update:object" : "update:null"); }
  void setRadioGameMode(int32_t mode) override { gameMode = mode; }
  int32_t getNumberOfControlPoints() override { return numberOfControlPoints; }
  void fillControlPoints() override { note("fillControlPoints"); }
  void setKeysDirty() override { note("keysDirty"); }
  void setSpawnScreenActive(bool active) override { spawnScreenActive = active; }
  void clearControlPoints() override { note("clearControlPoints"); }
  bool sendRadioMessageId(int32_t message) override {
    note("sendRadioMessageId:" + std::to_string(message));
    return true;
  }
  void showRadioMessage(int32_t playerId, int32_t message) override {
    note("showRadioMessage:" + std::to_string(playerId) + ":" + std::to_string(message));
  }
  void showLocalMessage(int32_t playerId, int32_t message) override {
    note("showLocalMessage:" + std::to_string(playerId) + ":" + std::to_string(message));
  }
  void setRadioIconType(int32_t type) override { iconType = type; }
  int32_t gameMode = 1;
  int32_t iconType = -1;
  int32_t numberOfControlPoints = -1;
  bool spawnScreenActive = false;
};

// Holds what the HUD node and the status step write.
struct TicketDouble : Recording<ITicketPage> {
  using Recording::Recording;
  void updateScores() override { note("updateScores"); }
  void setAlliedTicketBlink(bool blink) override { alliedBlink = blink; }
  void setAxisTicketBlink(bool blink) override { axisBlink = blink; }
  void setMedicNeeded(bool needed) override { medicNeeded = needed; }
  void setEngineerNeeded(bool needed) override { engineerNeeded = needed; }
  void setCameraPlaced(bool placed) override { cameraPlaced = placed; }
  void setShowMap(bool show) override { showMap = show; }
  bool getShowMap() override { return showMap; }
  void setMapCoordinate(const std::string& text) override { mapCoordinate = text; }
  void setShowParachute(bool show) override { showParachute = show; }
  void setHudMap(bool on) override { hudMap = on; }
  bool getHudMap() override { return hudMap; }
  void setFlagNear(bool near) override { flagNear = near; }
  bool isFlagNear() override { return flagNear; }
  void setControlPointNear(bool near) override { controlPointNear = near; }
  bool isControlPointNear() override { return controlPointNear; }
  void setShowFlagIcon(bool show) override { showFlagIcon = show; }
  void setShowRepairIcon(bool show) override { showRepairIcon = show; }
  void setShowHealIcon(bool show) override { showHealIcon = show; }
  void setShowReloadIcon(bool show) override { showReloadIcon = show; }
  void setShowNonTakeableFlagIcon(bool show) override { showNonTakeableFlagIcon = show; }
  bool alliedBlink = false, axisBlink = false, medicNeeded = false, engineerNeeded = false, cameraPlaced = false;
  bool showMap = true, showParachute = false, hudMap = true, flagNear = false, controlPointNear = false;
  bool showFlagIcon = false, showRepairIcon = false, showHealIcon = false, showReloadIcon = false;
  bool showNonTakeableFlagIcon = false;
  std::string mapCoordinate;
};

struct MessageDouble : Recording<IMessagePage> {
  using Recording::Recording;
  void setShowMineIcon(bool show) override { showMineIcon = show; }
  bool getShowMineIcon() override { return showMineIcon; }
  void controlPointCaptured(int32_t oldTeam, int32_t newTeam, int32_t id) override {
    note("captured:" + std::to_string(oldTeam) + ">" + std::to_string(newTeam) + "#" + std::to_string(id));
  }
  void objectiveMessage(tes2::world::IObject*) override { note("objective"); }
  void addMessage(int32_t kind, tes2::world::IPlayer*) override { note("flag:" + std::to_string(kind)); }
  bool showMineIcon = false;
};

class InGameFactory : public IInGamePageFactory {
 public:
  explicit InGameFactory(PageLog& log) : m_log(log) {}
  std::vector<std::string> missing;

  std::unique_ptr<IHudPage> createPrimaryAmmoPage() override { return make<HudDouble>("primaryAmmo"); }
  std::unique_ptr<IAmmoPage> createSoldierAmmoPage() override { return make<AmmoDouble>("soldierAmmo"); }
  std::unique_ptr<IAmmoPage> createAmmoPage() override { return make<AmmoDouble>("ammo"); }
  std::unique_ptr<ICrossHairPage> createCrossHairPage() override { return make<CrossHairDouble>("crossHair"); }
  std::unique_ptr<IHudPage> createOverheatPage() override { return make<HudDouble>("overheat"); }
  std::unique_ptr<IHudPage> createWeaponPage() override { return make<HudDouble>("weapon"); }
  std::unique_ptr<ISoldierPage> createSoldierPage(IAmmoPage* ammo, ICrossHairPage* crossHair,
                                                  IHudPage* overheat) override {
    return make<SoldierDouble>("soldier", ammo, crossHair, overheat);
  }
  std::unique_ptr<IVehiclePage> createVehiclePage(IAmmoPage* ammo, ICrossHairPage* crossHair,
                                                  IHudPage* overheat) override {
    return make<VehicleDouble>("vehicle", ammo, crossHair, overheat);
  }
  std::unique_ptr<IRadioPage> createRadioPage() override { return make<RadioDouble>("radio"); }
  std::unique_ptr<IHudPage> createToolTipPage() override { return make<HudDouble>("toolTip"); }
  std::unique_ptr<IChangeTeamPage> createChangeTeamPage() override { return make<ChangeTeamDouble>("changeTeam"); }
  std::unique_ptr<IInfoMenuPage> createInfoMenuPage() override { return make<InfoDouble>("info"); }
  std::unique_ptr<IDebriefingPage> createDebriefingPage() override { return make<DebriefingDouble>("debriefing"); }
  std::unique_ptr<IScoreboardPage> createScoreboardPage() override { return make<ScoreboardDouble>("scoreboard"); }
  std::unique_ptr<ITicketPage> createTicketPage() override { return make<TicketDouble>("ticket"); }
  std::unique_ptr<IMessagePage> createMessagePage() override { return make<MessageDouble>("message"); }

 private:
  template <class Page, class... Args>
  std::unique_ptr<Page> make(const std::string& name, Args... args) {
    for (const std::string& m : missing)
      if (m == name) return nullptr;
    return std::make_unique<Page>(m_log, name, args...);
  }
  PageLog& m_log;
};

}  // namespace orka::menus::testing
