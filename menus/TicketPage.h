#pragma once
// The score line of the HUD and the HUD map's state: both teams' ticket (or
// score) counters with their low-ticket blink, the control-point strip, the
// map's icons and the local player's grid coordinate. It also gives the
// low-ticket warnings: a one-shot sound, a heartbeat that grows louder as the
// tickets run out, and a tool tip. Pages never draw: the in-game menu file and
// the HUD node read the data registered here; the HUD node and the in-game
// status step write some of it through the operations below. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "menus/MenuPage.h"
#include "menus/PageManagers.h"

namespace orka::glyx {
class StringData;
}
namespace orka::menus {
class KsMenu;
}

namespace orka::ks {

class ToolTipPage;

// One team's record of the round as the score manager keeps it.
struct TicketTeamScores {
  int32_t tickets = 0;
  int32_t ctfScore = 0;
  int32_t tdmScore = 0;
  int32_t roundsWon = 0;
};

// What the ticket page reads of the running game.
class ITicketGame {
 public:
  virtual ~ITicketGame() = default;
  virtual bool gameExists() = 0;
  virtual int32_t getGameStatus() = 0;
  virtual int32_t getGamePlayMode() = 0;
  // The score manager's record of team 1 or 2; false without a score manager.
  virtual bool getTeamScores(int32_t team, TicketTeamScores& scores) = 0;
  // 0 without a local player.
  virtual int32_t getLocalPlayerTeam() = 0;
  // The game's tickets of the team at the start of a round (0 for a team other than 1 and 2).
  virtual int32_t getStartingTickets(int32_t team) = 0;
  // The owner team (0 neutral, 1, 2) of each control point that can change team.
  virtual std::vector<int32_t> getControlPointOwners() = 0;
};

// Where the page reaches the rest of the menus; an empty entry is looked up
// in the program's menu host and page managers when it is needed.
struct TicketPageLinks {
  ITicketGame* game = nullptr;
  menus::KsMenu* menu = nullptr;
  menus::IRadioPage* radio = nullptr;
  ToolTipPage* toolTip = nullptr;
  // The general options' "ToolTip".
  std::function<bool()> toolTipsOn;
  // The join page's "ShowLoadingText".
  std::function<bool()> loadingTextShown;
  // The debriefing is up.
  std::function<bool()> debriefingShown;
  // The HUD node's large map is wanted.
  std::function<bool()> mapMode;
  // The scoreboard's rounds won of the Allies and the Axis.
  std::function<void(int32_t allied, int32_t axis)> setRoundsWon;
};

class TicketPage final : public menus::ITicketPage {
 public:
  static constexpr const char* c_path = "Ticket";
  static constexpr const char* c_controlPointPath = "ControlPoint";
  static constexpr const char* c_coordinatesPath = "Coordinates";
  static constexpr int32_t c_stripPlaces = 7;
  // The one-shot sound, the blink sound and the tool tip.
  static constexpr int32_t c_lowTicketTrigger = 3;
  static constexpr int32_t c_blinkTrigger = 2;
  static constexpr int32_t c_lowTicketToolTip = 29;

  explicit TicketPage(const TicketPageLinks& links = {});
  ~TicketPage() override;

  void setLinks(const TicketPageLinks& links) { m_links = links; }
  const TicketPageLinks& getLinks() const { return m_links; }

  bool registerData() override;

  // ---- menus::ITicketPage ----
  void updateScores() override;
  void setAlliedTicketBlink(bool blink) override { setTicketBlink(2, blink); }
  void setAxisTicketBlink(bool blink) override { setTicketBlink(1, blink); }
  void setMedicNeeded(bool needed) override { m_medicNeeded = needed ? 1 : 0; }
  void setEngineerNeeded(bool needed) override { m_engineerNeeded = needed ? 1 : 0; }
  void setCameraPlaced(bool placed) override { m_cameraPlaced = placed ? 1 : 0; }
  void setShowMap(bool show) override { m_showMap = show; }
  bool getShowMap() override { return m_showMap; }
  void setMapCoordinate(const std::string& text) override;
  void setShowParachute(bool show) override { m_showParachute = show; }
  void setHudMap(bool on) override { m_hudMap = on; }
  bool getHudMap() override { return m_hudMap; }
  void setFlagNear(bool near) override { m_flagNear = near; }
  bool isFlagNear() override { return m_flagNear; }
  void setControlPointNear(bool near) override { m_controlPointNear = near; }
  bool isControlPointNear() override { return m_controlPointNear; }
  void setShowFlagIcon(bool show) override { m_showFlagIcon = show; }
  void setShowRepairIcon(bool show) override { m_showRepairIcon = show; }
  void setShowHealIcon(bool show) override { m_showHealIcon = show; }
  void setShowReloadIcon(bool show) override { m_showReloadIcon = show; }
  void setShowNonTakeableFlagIcon(bool show) override { m_showNonTakeableFlagIcon = show; }

  // The low-ticket warnings for the local player's team: its tickets and its starting tickets.
  void warnLowTickets(float tickets, float startingTickets);

  // ---- read back ----
  bool getAlliedTicketBlink() const { return m_alliedTicketBlink; }
  bool getAxisTicketBlink() const { return m_axisTicketBlink; }
  bool getShowParachute() const { return m_showParachute; }
  int32_t getMedicNeeded() const { return m_medicNeeded; }
  int32_t getEngineerNeeded() const { return m_engineerNeeded; }
  int32_t getCameraPlaced() const { return m_cameraPlaced; }
  bool getShowFlagIcon() const { return m_showFlagIcon; }
  bool getShowRepairIcon() const { return m_showRepairIcon; }
  bool getShowHealIcon() const { return m_showHealIcon; }
  bool getShowReloadIcon() const { return m_showReloadIcon; }
  bool getShowNonTakeableFlagIcon() const { return m_showNonTakeableFlagIcon; }
  bool isLowTicketWarned() const { return m_lowTicketWarned; }
  bool isBlinkWarned() const { return m_blinkWarned; }
  bool getShowControlPoints() const { return m_showControlPoints; }
  // Place 1 to 7 of the strip; 0 outside.
  int32_t getControlPoint(int32_t place) const;
  bool getShowMapCoordinates() const { return m_showMapCoordinates; }
  const std::string& getMapCoordinate() const { return m_mapCoordinate; }

 private:
  menus::KsMenu* menu() const;
  menus::IRadioPage* radio() const;
  ToolTipPage* toolTip() const;
  bool toolTipsOn() const;
  bool loadingTextShown() const;
  bool debriefingShown() const;
  bool mapMode() const;
  void setTicketText(int32_t team, int32_t value);
  void fillStrip();
  void playGamePlaySound(int32_t trigger);
  void playHeartbeat(float volume);
  void stopHeartbeat();
  // Team 1 (Axis) or 2 (Allies).
  void setTicketBlink(int32_t team, bool blink);

  TicketPageLinks m_links;
  bool m_alliedTicketBlink = false;
  bool m_axisTicketBlink = false;
  bool m_showMap = true;
  bool m_hudMap = true;
  bool m_showParachute = false;
  int32_t m_medicNeeded = 0;
  int32_t m_engineerNeeded = 0;
  int32_t m_cameraPlaced = 0;
  bool m_showFlagIcon = false;
  bool m_flagNear = false;
  bool m_controlPointNear = false;
  bool m_showRepairIcon = false;
  bool m_showHealIcon = false;
  bool m_showReloadIcon = false;
  bool m_showNonTakeableFlagIcon = false;
  bool m_lowTicketWarned = false;
  bool m_blinkWarned = false;
  bool m_showControlPoints = false;
  std::array<int32_t, c_stripPlaces> m_controlPoint{};
  bool m_showMapCoordinates = false;
  std::string m_mapCoordinate;
  glyx::StringData* m_mapCoordinateData = nullptr;
};

}  // namespace orka::ks
