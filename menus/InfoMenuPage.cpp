#include "menus/InfoMenuPage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Debug.h"
#include "engine/core/StringUtil.h"
#include "glyx/StringData.h"
#include "menus/JoinPage.h"
#include "menus/KsMenu.h"
#include "menus/LevelList.h"
#include "menus/MenuPage.h"
#include "menus/SkirmishPage.h"

namespace orka::ks {

namespace {

using menus::numbered;

// The values can come from a server's packet: NaN, infinities and huge
// numbers must not reach an int conversion.
int32_t toWhole(float value) {
  if (!std::isfinite(value)) return 0;
  const double whole = std::trunc(static_cast<double>(value));
  if (whole >= 2147483647.0) return INT32_MAX;
  if (whole <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(whole);
}

menus::IJoinPage* joinPage() {
  menus::FrontEndManager* frontEnd = menus::frontEndManager();
  return frontEnd ? frontEnd->getJoinPage() : nullptr;
}

}  // namespace

InfoMenuPage::InfoMenuPage(const InfoMenuPageLinks& links) : m_links(links) {}

InfoMenuPage::~InfoMenuPage() = default;

bool InfoMenuPage::registerData() {
  if (!m_system) return false;
  glyx::System& system = *m_system;
  m_headingData = menus::registerWstringData(system, m_heading, "InfoMenuHeading", c_infoPath);
  m_gameTypeData = menus::registerWstringData(system, m_gameType, "InfoMenuGameType", c_infoPath);
  m_objectivesData = menus::registerWstringData(system, m_objectives, "InfoMenuObjectives", c_infoPath);
  for (int32_t n = 1; n <= c_lines; ++n) {
    const auto i = static_cast<size_t>(n - 1);
    m_generalInfoData[i] =
        menus::registerWstringData(system, m_generalInfo[i], numbered("InfoMenuGeneralInfo%d", n), c_infoPath);
    m_commentData[i] = menus::registerStringData(system, m_comments[i], numbered("InfoMenuComments%d", n), c_infoPath);
  }
  m_briefingData = menus::registerWstringData(system, m_briefing, "BriefingText", c_briefingPath);
  m_campaignObjectivesData = menus::registerWstringData(system, m_campaignObjectives, "ObjectivesText", c_briefingPath);
  m_hintsData = menus::registerWstringData(system, m_hints, "HintsText", c_briefingPath);
  m_briefingPictureData = menus::registerStringData(system, m_briefingPicture, "BriefingPicture", c_briefingPath);
  return true;
}

bool InfoMenuPage::registerFunctions() {
  if (!m_system) return false;
  return menus::registerPageFunction(*m_system, "DeActivateInfoMenu", this, &InfoMenuPage::deactivate, c_infoPath);
}

// The menu host widens the same way; one conversion serves every page.
std::u16string InfoMenuPage::toWideString(const std::string& text) { return tes2::widenCodePage1252(text); }

std::u16string InfoMenuPage::toWideWithBlanks(const std::string& text) {
  std::u16string wide = toWideString(text);
  std::replace(wide.begin(), wide.end(), u'_', u' ');
  return wide;
}

// ---- links ----

menus::KsMenu* InfoMenuPage::menu() const { return m_links.menu ? m_links.menu : menus::menu(); }

int32_t InfoMenuPage::sessionKind() const {
  if (m_links.sessionKind) return m_links.sessionKind();
  menus::KsMenu* host = menu();
  return host ? host->sessionKind : -1;
}

std::u16string InfoMenuPage::lookup(const std::string& key) const {
  if (m_links.lookupText) return m_links.lookupText(key);
  menus::KsMenu* host = menu();
  return host ? host->lookupText(key) : toWideString(key);
}

std::u16string InfoMenuPage::levelText(const menus::LevelInfo& level, const std::string& text) const {
  return level.localized ? lookup(text) : toWideWithBlanks(text);
}

bool InfoMenuPage::loadingTextShown() const {
  if (m_links.loadingTextShown) return m_links.loadingTextShown();
  auto* join = dynamic_cast<JoinPage*>(joinPage());
  return join && join->getShowLoadingText();
}

void InfoMenuPage::setLoadState(int32_t state) {
  if (m_links.setLoadState) {
    m_links.setLoadState(state);
  } else if (menus::IJoinPage* join = joinPage()) {
    static_cast<menus::IMenuJoinPage*>(join)->setLoadState(state);
  }
}

int32_t InfoMenuPage::skirmishLives() const {
  int32_t choice = 0;
  if (m_links.skirmishLivesChoice) {
    choice = m_links.skirmishLivesChoice();
  } else if (menus::FrontEndManager* frontEnd = menus::frontEndManager()) {
    menus::ISinglePlayerPage* single = frontEnd->getSinglePlayerPage();
    if (auto* skirmish = single ? dynamic_cast<menus::SkirmishPage*>(single->getSkirmishPage()) : nullptr)
      choice = skirmish->nrOfLives;
  }
  static constexpr int32_t c_lives[] = {1, 5, 10, 20};
  return choice >= 1 && choice <= 4 ? c_lives[choice - 1] : 0;
}

void InfoMenuPage::setWide(glyx::WstringData* data, std::u16string& member, const std::u16string& text) {
  member = text;
  if (m_system && data) menus::setDataWstring(*m_system, data, member);
}

// ---- the briefing ----

void InfoMenuPage::updateBriefing() {
  const int32_t kind = sessionKind();
  if (kind == -1) return;
  if (loadingTextShown()) {
    setEndOfRoundState(3);
    setLoadState(6);
    return;
  }
  IBriefingGame* game = m_links.game;
  BriefingServerValues server;
  if ((kind == 3 || kind == 0) && game && game->getServerValues(server)) {
    float second = 0.0f;
    if (kind == 0) {
      second = static_cast<float>(skirmishLives());
    } else {
      const int32_t mode = game->getGamePlayMode();
      if (mode == c_conquest || mode == c_coop)
        second = static_cast<float>(toWhole(server.ticketRatio * 100.0f));
      else if (mode == c_ctf || mode == c_tdm)
        second = static_cast<float>(server.scoreLimit);
    }
    setGeneralInfo(static_cast<float>(toWhole(server.soldierFriendlyFire * 100.0f)), second, !server.allowNoseCamera);
  }
  if (m_links.applyTeamSkins) {
    m_links.applyTeamSkins();
  } else if (menus::KsMenu* host = menu()) {
    host->applyTeamSkins();
  }
  setLoadState(5);
  if (m_links.setTransitionEffect) {
    m_links.setTransitionEffect(1);
  } else if (menus::IJoinPage* join = joinPage()) {
    join->setTransitionEffect(1);
  }

  menus::LevelList* levels = menus::levelList();
  const menus::LevelInfo* level = levels ? levels->getCurrent() : nullptr;
  if (!level) return;
  setWide(m_headingData, m_heading, lookup(level->displayName));

  std::u16string gameType = m_gameType, objectives = m_objectives;
  const int32_t mode = game ? game->getGamePlayMode() : 0;
  switch (mode) {
    case c_ctf:
      objectives = lookup("MULTIPLAYER_BRIEFING_CAPTURE_THE_FLAG");
      gameType = lookup("CTF");
      break;
    case c_conquest:
    case c_coop:
      gameType = lookup(mode == c_conquest ? "CONQUEST" : "COOP");
      objectives = levelText(*level, level->multiplayerBriefingObjectives);
      gameType += u" - " + levelText(*level, level->multiplayerBriefingMapType);
      break;
    case c_tdm:
      objectives = lookup("MULTIPLAYER_BRIEFING_TEAM_DEATH_MATCH");
      gameType = lookup("TDM");
      break;
    case c_objectiveMode:
      gameType = lookup("OBJECTIVEMODE");
      objectives = levelText(*level, level->objectiveTexts[menus::LevelInfo::Briefing]);
      break;
    default:
      if (mode > c_objectiveMode) ORKA_LOG(tes2::DTError) << "This game type is not supported.";
      break;
  }
  setWide(m_objectivesData, m_objectives, objectives);
  setWide(m_gameTypeData, m_gameType, gameType);
}

void InfoMenuPage::setGeneralInfo(float friendlyFire, float second, bool off) {
  setWide(m_generalInfoData[0], m_generalInfo[0], toWideString(numbered("%d%%", toWhole(friendlyFire))));
  setWide(m_generalInfoData[1], m_generalInfo[1], lookup(off ? "INFO_MENU_OFF" : "INFO_MENU_ON"));
  const int32_t value = toWhole(second);
  std::string line;
  if (sessionKind() == 0) {
    line = numbered("%d", value);
  } else {
    const int32_t mode = m_links.game ? m_links.game->getServerSettingsGamePlayMode() : 0;
    if (mode == c_conquest || mode == c_coop)
      line = numbered("%d%%", value);
    else if (mode == c_ctf || mode == c_tdm)
      line = numbered("%d", value);
    else
      return;
  }
  setWide(m_generalInfoData[2], m_generalInfo[2], toWideString(line));
}

bool InfoMenuPage::deactivate() {
  setEndOfRoundState(1);
  setLoadState(3);
  if (sessionKind() == 0) {
    if (m_links.resumeGame) {
      m_links.resumeGame();
    } else if (menus::KsMenu* host = menu(); host && host->getLinks().application) {
      host->getLinks().application->togglePause(false);
    }
  }
  if (m_links.openSpawnScreen) m_links.openSpawnScreen();
  if (m_links.clearBriefingFlag)
    m_links.clearBriefingFlag();
  else if (menus::KsMenu* host = menu())
    host->briefingFlag = false;
  return true;
}

void InfoMenuPage::setEndOfRoundState(int32_t state) {
  if (m_links.setEndOfRoundState)
    m_links.setEndOfRoundState(state);
  else if (menus::KsMenu* host = menu())
    host->endOfRoundState = state;
}

bool InfoMenuPage::isBriefingShown() {
  if (m_links.getLoadState) return m_links.getLoadState() == 4;
  menus::IJoinPage* join = joinPage();
  return join && static_cast<menus::IMenuJoinPage*>(join)->getLoadState() == 4;
}

void InfoMenuPage::setComment(int32_t index, const std::string& text) {
  if (index < 0 || index >= c_lines) return;
  const auto i = static_cast<size_t>(index);
  m_comments[i] = text;
  if (m_system && m_commentData[i]) menus::setDataString(*m_system, m_commentData[i], text);
}

std::string InfoMenuPage::getWelcomeLine(int32_t index) {
  return index >= 0 && index < c_lines ? m_comments[static_cast<size_t>(index)] : std::string();
}

void InfoMenuPage::setBriefingText(const std::u16string& text) { setWide(m_briefingData, m_briefing, text); }

void InfoMenuPage::setCampaignObjectivesText(const std::u16string& text) {
  setWide(m_campaignObjectivesData, m_campaignObjectives, text);
}

void InfoMenuPage::setHintsText(const std::u16string& text) { setWide(m_hintsData, m_hints, text); }

void InfoMenuPage::setBriefingPicture(const std::string& picture) {
  m_briefingPicture = picture;
  if (m_system && m_briefingPictureData) menus::setDataString(*m_system, m_briefingPictureData, picture);
}

}  // namespace orka::ks
