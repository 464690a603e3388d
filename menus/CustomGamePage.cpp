#include "menus/CustomGamePage.h"

#include "engine/core/Debug.h"
#include "engine/core/StringUtil.h"
#include "glyx/StringData.h"
#include "menus/KsListBoxData.h"
#include "menus/KsMenuHosts.h"
#include "menus/MenuModList.h"
#include "menus/MenuPage.h"
#include "platform/sys/WebPage.h"

namespace orka::menus {

namespace {

constexpr float c_runningColour[4] = {0.6796f, 0.7109f, 0.5195f, 1};
constexpr float c_otherColour[4] = {0.8f, 0.8f, 0.8f, 1};
constexpr float c_white[4] = {1, 1, 1, 1};
constexpr float c_iconPlace[4] = {16, 16, -5, 14};

std::u16string blanksForUnderscores(std::u16string text) {
  for (char16_t& c : text)
    if (c == u'_') c = u' ';
  return text;
}

}  // namespace

bool CustomGamePage::registerData() {
  glyx::System& system = *m_system;
  infoData = registerWstringData(system, infoText, "CustomGameInfo", c_path);
  urlData = registerStringData(system, url, "CustomGameUrl", c_path);
  modList = registerListModel(system, "CustomGameList", c_path);
  if (!modList) return false;
  modList->addRow(8);
  modList->addRow(170);
  modList->addRow(210);
  modList->addEmptyRow();
  return true;
}

bool CustomGamePage::registerFunctions() {
  glyx::System& system = *m_system;
  registerPageFunction(system, "InitCustomGame", this, &CustomGamePage::initCustomGame, c_path);
  registerPageFunction(system, "SelectCustomGame", this, &CustomGamePage::selectCustomGame, c_path);
  registerPageFunction(system, "ActivateCustomGame", this, &CustomGamePage::activateCustomGame, c_path);
  registerPageFunction(system, "VisitWebPage", this, &CustomGamePage::visitWebPage, c_path);
  registerPageFunction(system, "ScrollUpCustomGameList", this, &CustomGamePage::scrollUpCustomGameList, c_path);
  registerPageFunction(system, "ScrollDownCustomGameList", this, &CustomGamePage::scrollDownCustomGameList,
                       c_path);
  return true;
}

// An empty information text empties the shown one (no earlier mod's text stays).
void CustomGamePage::showMod(const std::string& info, const std::string& address) {
  std::u16string text;
  if (!info.empty()) {
    // No lexicon entry gives the key back, widened as the lexicons widen.
    const std::u16string plain = tes2::widenCodePage1252(info);
    text = m_links.texts.wideText(info);
    if (text == plain) text = blanksForUnderscores(plain);
  }
  infoText = m_system ? setDataWstring(*m_system, infoData, text) : text;
  url = m_system ? setDataString(*m_system, urlData, address) : address;
}

bool CustomGamePage::initCustomGame() {
  if (!modList) return true;
  modList->clear();
  if (!m_links.mods) return true;
  const std::vector<MenuModInfo> mods = m_links.mods->getModList();
  const std::string running = m_links.mods->getModId();
  int32_t row = 0;
  for (const MenuModInfo& mod : mods) {
    const float* colour = mod.name == running ? c_runningColour : c_otherColour;
    glyx::PictureHandle icon =
        m_system && !mod.serverInfoPicture.empty() ? modList->getTexture(*m_system, mod.serverInfoPicture.c_str())
                                                   : nullptr;
    modList->addPictureCell(c_iconColumn, icon, c_iconPlace[0], c_iconPlace[1], c_iconPlace[2], c_iconPlace[3]);
    const std::u16string title = blanksForUnderscores(m_links.texts.wideText(mod.customGameName));
    modList->addWideTextCell(c_titleColumn, title.c_str(), colour[0], colour[1], colour[2], colour[3]);
    modList->addTextCell(c_versionColumn, mod.customGameVersion.c_str(), colour[0], colour[1], colour[2], colour[3]);
    modList->addTextCell(c_keyColumn, mod.name.c_str(), c_white[0], c_white[1], c_white[2], c_white[3]);
    if (tes2::equalsNoCase(mod.name, running)) {
      showMod(mod.customGameInfo, mod.customGameUrl);
      modList->setSelected(row);
      modList->setSelectedRow(row);
      selectCustomGame();
    }
    ++row;
  }
  return true;
}

bool CustomGamePage::selectCustomGame() {
  if (!modList || !m_links.mods) return true;
  const std::string key = modList->getKeyText(c_keyColumn);
  for (const MenuModInfo& mod : m_links.mods->getModList())
    if (tes2::equalsNoCase(mod.name, key)) showMod(mod.customGameInfo, mod.customGameUrl);
  return true;
}

bool CustomGamePage::activateCustomGame() {
  const std::string key = modList ? modList->getKeyText(c_keyColumn) : std::string();
  if (m_links.application) m_links.application->restartKestalexe(c_restartOptions, key);
  return true;
}

bool CustomGamePage::visitWebPage() {
  if (!url.empty()) {
    // The address comes from a mod's script: a path or another scheme is not handed on.
    if (!platform::isWebAddress(url)) {
      ORKA_LOG(tes2::DTError) << "VisitWebPage: not a web address, not opened: " << url;
    } else if (!platform::openWebPage(url)) {
      ORKA_LOG(tes2::DTError) << "VisitWebPage: cannot open the web page " << url;
    }
  }
  IOptionsMenu* menu = m_links.menu ? m_links.menu : processOptionsMenu();
  if (menu) menu->exitProgram();
  return true;
}

bool CustomGamePage::scrollUpCustomGameList() {
  if (modList) modList->scrollUp();
  return true;
}

bool CustomGamePage::scrollDownCustomGameList() {
  if (modList) modList->scrollDown();
  return true;
}

}  // namespace orka::menus
