#include "menus/join/JoinSteps.h"

#include <strings.h>

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Localization.h"
#include "engine/core/StringUtil.h"
#include "menus/JoinPage.h"
#include "glyx/StringData.h"
#include "menus/KsListBoxData.h"

namespace orka::ks::join {

bool waitForDisconnectAnswer(const JoinPageLinks& links, int32_t& confirm) {
  if (links.menu && links.menu->getSessionKind() != -1 && confirm == 0) {
    confirm = 1;
    return true;
  }
  if (confirm == 2) confirm = 0;
  return false;
}

void prepareConnection(const JoinPageLinks& links, const std::string& address, bool internet) {
  IJoinMenu* menu = links.menu;
  if (menu) menu->setRequestedMode(3);
  if (links.loadingPage) links.loadingPage->setLoadState(1);
  if (menu) {
    menu->setInternet(internet);
    menu->setSessionKind(2);
  }
  if (links.optionsPage) links.optionsPage->loadOptions();
  std::string level;
  if (menu && menu->getCurrentLevel(level)) {
    if (links.loadingPage) {
      links.loadingPage->setInfoText(menu->lookupText("LOADING_PRESS_ESCAPE_TO_CANCEL"));
      links.loadingPage->setErrorText(menu->lookupText("BRIEFING_CONNECT") + u" " +
                                      tes2::widenCodePage1252(address));
      links.loadingPage->setShowDefaultLoadingPicture(true);
    }
    menu->setLevelName(level);
  }
  if (menu) menu->setPendingConnection(address);
  if (links.loadingPage) links.loadingPage->setTransitionEffect(2);
}

void startClient(const JoinPageLinks& links, bool lan) {
  IJoinApplication* app = links.join;
  const std::string name = links.optionsPage ? links.optionsPage->getPlayerName() : std::string();
  const std::string password = links.loadingPage ? links.loadingPage->getPassword() : std::string();
  const std::string address = links.menu ? links.menu->getPendingConnection() : std::string();
  const bool started = app && app->startClient(address, name, 0, password);
  if (started && app->gameExists()) {
    int32_t type = 0;
    if (lan) {
      type = matchmaking::CTLanT1;
    } else if (links.optionsPage) {
      switch (links.optionsPage->getConnectionSetting()) {
        case 1: type = matchmaking::CTModem56Kbps; break;
        case 2: type = matchmaking::CTCable128Kbps; break;
        case 3: type = matchmaking::CTCable256Kbps; break;
        case 4: type = matchmaking::CTLanT1; break;
        default: break;
      }
    }
    if (type != 0) app->setConnectionType(type);
  }
  if (links.infoPage) links.infoPage->updateBriefing();
  if (!app) return;
  if (links.menu && links.menu->getSessionKind() == 2) {
    app->setReturnToMenu(false);
  } else {
    app->setReturnToMenu(true);
    app->resetInputSampler();
  }
}

bool sameText(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

bool joinsInPlace(const JoinPageLinks& links, const std::string& mod) {
  IJoinApplication* app = links.join;
  if (!app || app->gameExists()) return false;
  const std::string active = app->getModId();
  return sameText(mod, active) || (sameText(mod, c_baseMod) && app->isExpansionMod(active));
}

std::string chooseRestartMod(const JoinPageLinks& links, const std::string& serverMod) {
  IJoinApplication* app = links.join;
  if (!app) return serverMod;
  const std::string active = app->getModId();
  return sameText(serverMod, c_baseMod) && app->isExpansionMod(active) ? active : serverMod;
}

void restartInto(const JoinPageLinks& links, const std::string& mod, const std::string& line) {
  if (line.empty()) return;
  if (links.menu) links.menu->setSessionKind(2);
  if (links.join) links.join->clearDedicated();
  if (links.application) links.application->restartKestalexe(line, mod);
}

std::string joinLine(const JoinPageLinks& links, const std::string& address, const std::string& port,
                     bool internet, bool withPassword) {
  // Both come from a server or the cache file: anything but a host name and a
  // port number could add options to the next process's command line.
  if (!isServerAddress(address, port)) {
    ORKA_LOG(tes2::DTError) << "Join: \"" << address << ":" << port << "\" is not a server address; not joined";
    return {};
  }
  std::string line = tes2::formatString("+joinServer %s:%s +isInternet %d", address.c_str(), port.c_str(),
                                        internet ? 1 : 0);
  if (withPassword && links.join && links.join->gameExists()) {
    std::string password = links.join->getReconnectPassword();
    // Quoted, it keeps its blanks; a quote, '+' or a control character would
    // still add options, so such a password is left out.
    const bool splits = std::any_of(password.begin(), password.end(), [](char c) {
      const auto u = static_cast<unsigned char>(c);
      return c == '+' || c == '"' || u < 0x20 || u == 0x7f;
    });
    if (splits) {
      ORKA_LOG(tes2::DTError) << "Join: the reconnect password holds '+', '\"' or a control character; left out";
      password.clear();
    }
    line += " +reconnectPassword \"" + password + "\"";
  }
  return line;
}

void selectEntry(glyx::KsListBoxData& list, int32_t entry) {
  list.setSelected(entry);
  list.setSelectedRow(entry);
}

void setCellText(glyx::KsListBoxData& list, int32_t column, int32_t entry, const std::string& text) {
  float red = 1, green = 1, blue = 1, alpha = 1;
  const auto c = static_cast<unsigned>(column), e = static_cast<unsigned>(entry);
  if (!list.cell(c, e)) return;
  list.getCellColor(c, e, red, green, blue, alpha);
  list.setTextCell(c, e, text.c_str(), red, green, blue, alpha);
}

void showStatusText(glyx::System* system, glyx::WstringData* status, const std::string& key) {
  if (!system || !status) return;
  const std::u16string text = key.empty() ? std::u16string() : tes2::localization().lookupWide(key);
  const char16_t* shown = status->text();
  if (text != (shown ? shown : u"")) status->setWstring(*system, text.c_str());
}

}  // namespace orka::ks::join
