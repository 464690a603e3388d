#include "menus/GeneralOptionsPage.h"

#include <algorithm>

#include "engine/core/Localization.h"
#include "engine/core/StringUtil.h"
#include "glyx/StringData.h"
#include "glyx/System.h"
#include "menus/ChatSettings.h"
#include "menus/KsMenuHosts.h"
#include "menus/SettingsFiles.h"

namespace orka::menus {

namespace {

constexpr const char* c_radioPath = "Radio/Color";
constexpr const char* c_crossHairPath = "CrossHair";
constexpr const char* c_head = "rem *** Generated ***\n\n";
constexpr const char* c_playerNameKey = "PlayerName=";

// The internet page's address is whatever the player typed: inside the quotes
// it must stay one word of one line.
std::string quotedWord(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || u < 0x20 || u == 0x7f) c = '_';
  }
  return out;
}

int32_t clampColor(int32_t value) { return std::clamp(value, 0, 255); }

}  // namespace

// ---- texts ----

std::string OptionsTexts::text(const std::string& key) const {
  return lookup ? lookup(key) : tes2::localization().lookup(key);
}

std::u16string OptionsTexts::wideText(const std::string& key) const {
  return lookupWide ? lookupWide(key) : tes2::localization().lookupWide(key);
}

// ---- registration ----

bool GeneralOptionsPage::registerData() {
  glyx::System& system = *m_system;
  registerIntData(system, &lineSpeed, "LineSpeed", c_path);
  registerBoolData(system, &toolTip, "ToolTip", c_path);
  registerBoolData(system, &radioToolTip, "RadioToolTip", c_path);
  registerIntData(system, &minimapTransparency, "MinimapTransparency", c_path);
  registerBoolData(system, &staticMinimap, "StaticMinimap", c_path);
  registerIntData(system, &skirmishPercentageOfBots, "SkirmishPercentageOfBots", c_path);
  registerIntData(system, &skirmishPercentageOfCpu, "SkirmishPercentageOfCpu", c_path);
  registerIntData(system, &campaignPercentageOfBots, "CampaignPercentageOfBots", c_path);
  registerIntData(system, &campaignPercentageOfCpu, "CampaignPercentageOfCpu", c_path);
  playerNameData = registerStringData(system, playerName, "PlayerName", c_path);
  registerFloatData(system, &radioRed, "RadioRed", c_radioPath);
  registerFloatData(system, &radioGreen, "RadioGreen", c_radioPath);
  registerFloatData(system, &radioBlue, "RadioBlue", c_radioPath);
  registerFloatData(system, &crossHairRed, "CrossHairRed", c_crossHairPath);
  registerFloatData(system, &crossHairGreen, "CrossHairGreen", c_crossHairPath);
  registerFloatData(system, &crossHairBlue, "CrossHairBlue", c_crossHairPath);
  return true;
}

bool GeneralOptionsPage::registerFunctions() {
  glyx::System& system = *m_system;
  registerPageFunction(system, "LoadGeneralOptions", this, &GeneralOptionsPage::loadGeneralOptions, c_path);
  registerPageFunction(system, "SaveGeneralOptions", this, &GeneralOptionsPage::saveOptions, c_path);
  registerPageFunction(system, "DefaultGeneralOptions", this, &GeneralOptionsPage::restoreDefaults, c_path);
  return true;
}

// ---- player name ----

std::string GeneralOptionsPage::normalisePlayerName(const std::string& name, const OptionsTexts& texts) {
  std::string out;
  for (char c : name) {
    if (c != '\r' && c != '\n' && c != '"' && c != '\\') out.push_back(c);
  }
  return out.empty() ? texts.text("DEFAULT_PLAYER_NAME") : out;
}

bool GeneralOptionsPage::findKeyLine(const std::string& text, const std::string& key, std::string& rest) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    if (line.size() > key.size() && line.compare(0, key.size(), key) == 0) {
      rest = line.substr(key.size());
      return true;
    }
    start = end + 1;
  }
  return false;
}

void GeneralOptionsPage::setPlayerNameData(const std::string& name) {
  if (m_system && playerNameData) {
    setDataString(*m_system, playerNameData, name);
    playerName = getDataString(*m_system, *playerNameData);
  } else {
    playerName = name;
  }
}

void GeneralOptionsPage::setPlayerName(const std::string& name) {
  setPlayerNameData(normalisePlayerName(name, m_links.texts));
}

std::string GeneralOptionsPage::getPlayerName() {
  if (m_system && playerNameData) playerName = getDataString(*m_system, *playerNameData);
  return playerName;
}

void GeneralOptionsPage::clearPlayerName() { setPlayerNameData(""); }

// ---- setters ----

void GeneralOptionsPage::setConnection(int32_t value) {
  lineSpeed = value;
  IMenuGame* game = this->game();
  if (!game || !game->gameExists() || !game->isNetworkGame() || game->isGameServer()) return;
  // 1 to 4: the modem, the two cable and the LAN connection types (2 to 5).
  if (value >= 1 && value <= 4) game->setConnectionType(value + 1);
}

void GeneralOptionsPage::setToolTip(bool on) {
  toolTip = on;
  IToolTipPage* page = m_links.toolTip;
  if (!page) return;
  if (!on) {
    page->hideToolTip();
    page->setToolTipsOn(false);
    return;
  }
  page->setToolTipsOn(true);
  const std::u16string key = m_links.controls ? m_links.controls->getToolTipKeyName() : std::u16string();
  page->setText(m_links.texts.wideText("TOOLTIP_ON"), key + u": " + m_links.texts.wideText("TOOLTIP_TURN_OFF"));
}

void GeneralOptionsPage::setRadioToolTip(bool on) {
  radioToolTip = on;
  savedRadioToolTip = on;
  if (m_links.toolTip) m_links.toolTip->setShowRadioToolTip(on);
}

void GeneralOptionsPage::setCrossHairColor(int32_t red, int32_t green, int32_t blue) {
  crossHairRed = static_cast<float>(clampColor(red));
  crossHairGreen = static_cast<float>(clampColor(green));
  crossHairBlue = static_cast<float>(clampColor(blue));
}

void GeneralOptionsPage::setStaticMinimap(bool on) {
  staticMinimap = on;
  if (IKsHudNode* hud = menuHost() ? menuHost()->getHudNode() : nullptr) hud->setStaticMinimap(on);
}

void GeneralOptionsPage::setMinimapTransparency(int32_t percent) {
  minimapTransparency = percent;
  if (IKsHudNode* hud = menuHost() ? menuHost()->getHudNode() : nullptr)
    hud->setMinimapOpacity(1.0f - static_cast<float>(percent) * 0.01f);
}

void GeneralOptionsPage::setRadioToolTipColor(float red, float green, float blue) {
  radioRed = red;
  radioGreen = green;
  radioBlue = blue;
  if (game() && game()->gameExists() && !saving) saveWithoutConfirmation();
}

float GeneralOptionsPage::getPercentageOfBots() {
  const bool skirmish = menuHost() && menuHost()->getSessionKind() == 0;
  return static_cast<float>(skirmish ? skirmishPercentageOfBots : campaignPercentageOfBots) * 0.01f;
}

float GeneralOptionsPage::getPercentageOfCpu() {
  const bool skirmish = menuHost() && menuHost()->getSessionKind() == 0;
  return static_cast<float>(skirmish ? skirmishPercentageOfCpu : campaignPercentageOfCpu) * 0.01f;
}

// ---- the file ----

void GeneralOptionsPage::withProfiles(const std::function<void(ISettingsProfileHost&)>& what) {
  if (m_links.profiles) {
    what(*m_links.profiles);
    return;
  }
  FrontEndProfileHost host = FrontEndProfileHost::current();
  what(host);
}

bool GeneralOptionsPage::loadGeneralOptions() {
  std::string profile;
  withProfiles([&profile](ISettingsProfileHost& host) { profile = host.getProfileName(); });
  const SettingsFiles files(application());
  // Its own file is read where it is written.
  const auto text = SettingsFiles::readFile(files.getWritableFile(SettingsFiles::profilePath(profile, c_fileName)));
  if (!text) return true;
  std::string name;
  if (findKeyLine(*text, c_playerNameKey, name)) setPlayerName(name);
  files.runFile(SettingsFiles::pointerFile(SettingsKind::GeneralOptions));
  return true;
}

std::string GeneralOptionsPage::commandLines() {
  SettingsText out;
  const std::string previous = playerName;
  getPlayerName();
  IMenuGame* game = this->game();
  if (game && game->gameExists() && playerName != previous && menuHost() && menuHost()->getSessionKind() != -1)
    game->renameLocalPlayer(playerName);
  setPlayerName(playerName);
  out.format("game.setPlayerName \"%s\"", playerName.c_str());

  setConnection(lineSpeed);
  out.format("game.setConnection %d", lineSpeed);
  setToolTip(toolTip);
  out.format("game.setToolTip %d", toolTip ? 1 : 0);
  setRadioToolTip(radioToolTip);
  out.format("game.setRadioToolTip %d", radioToolTip ? 1 : 0);
  setCrossHairColor(static_cast<int32_t>(crossHairRed), static_cast<int32_t>(crossHairGreen),
                    static_cast<int32_t>(crossHairBlue));
  out.format("game.setCrossHairColor %f %f %f", crossHairRed, crossHairGreen, crossHairBlue);
  setStaticMinimap(staticMinimap);
  out.format("game.setStaticMinimap %d", staticMinimap ? 1 : 0);
  setMinimapTransparency(minimapTransparency);
  out.format("game.setMinimapTransparency %d", minimapTransparency);

  out.format("game.setSkirmishPercentageOfBots %d", skirmishPercentageOfBots);
  out.format("game.setSkirmishPercentageOfCpu %d", skirmishPercentageOfCpu);
  out.format("game.setCampaignPercentageOfBots %d", campaignPercentageOfBots);
  out.format("game.setCampaignPercentageOfCpu %d", campaignPercentageOfCpu);

  std::string address;
  int32_t port = 0;
  if (IDefaultServerAddress* join = m_links.internetJoin) {
    join->getDefaultIp(address, port);
    join->setDefaultIp(address, port);
  }
  out.format("game.setDefaultIp \"%s\" %d", quotedWord(address).c_str(), port);

  out.format("game.setRadioToolTipColor %f %f %f", radioRed, radioGreen, radioBlue);

  if (ChatSettings* chat = menuHost() ? menuHost()->getChatSettings() : nullptr) {
    out.format("chat.setChatMessageSize %d", chat->getChatMessageSize());
    out.format("chat.setGameInfoMessageSize %d", chat->getGameInfoMessageSize());
    out.format("chat.setKillMessageSize %d", chat->getKillMessageSize());
    out.format("chat.setOldChatListStyle %d", chat->getOldChatListStyle() ? 1 : 0);
    out.format("chat.setOldChatListHistory %d", chat->getOldChatListHistory());
    out.format("chat.setIgnoreRadioText %d", chat->getIgnoreRadioText() ? 1 : 0);
    out.format("chat.setIgnoreRadioAudio %d", chat->getIgnoreRadioAudio() ? 1 : 0);
    out.format("chat.setTimeUntilMessageRemoved %f", chat->getTimeUntilMessageRemoved());
  }
  return out.text();
}

bool GeneralOptionsPage::saveOptions() {
  // A rename inside the lines saves again: the file being written already holds its outcome.
  if (m_writing) return true;
  m_writing = true;
  const SettingsFiles files(application());
  int32_t outcome = c_confirmFileNotOpened;
  withProfiles([&](ISettingsProfileHost& host) {
    outcome = files.save(host, SettingsKind::GeneralOptions, c_fileName, c_head, [this] { return commandLines(); },
                         true);
  });
  // Read back only once the file is complete and closed.
  m_writing = false;
  if (outcome == c_confirmSaved) loadGeneralOptions();
  return true;
}

bool GeneralOptionsPage::restoreDefaults() {
  const SettingsFiles files(application());
  files.restoreDefaults(SettingsKind::GeneralOptions, [this] { loadGeneralOptions(); }, [this] { saveOptions(); });
  return true;
}

void GeneralOptionsPage::saveWithoutConfirmation() {
  if (saving) return;
  saving = true;
  saveOptions();
  withProfiles([](ISettingsProfileHost& host) { host.setConfirmation(c_confirmNothing); });
  saving = false;
}

}  // namespace orka::menus
