// The buddy list of the HUD node: ids of the buddies in the current game and
// the names kept in the profile's "BuddyList.con", a console script of one
// "game.addPlayerToBuddyListByName" line per name. The game runs the file
// whenever it creates a player, so buddies who join get their ids.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "menus/KsHudNode.h"
#include "menus/KsMenu.h"
#include "menus/SettingsFiles.h"

namespace orka::ks {

namespace {

template <typename T>
void eraseFirst(std::vector<T>& list, const T& value) {
  auto it = std::find(list.begin(), list.end(), value);
  if (it != list.end()) list.erase(it);
}

bool sameNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

bool KsHudNode::isBuddy(int32_t playerId) {
  return std::find(m_buddies.begin(), m_buddies.end(), playerId) != m_buddies.end();
}

bool KsHudNode::hasBuddyName(const std::string& name) const {
  return std::find(m_buddyNames.begin(), m_buddyNames.end(), name) != m_buddyNames.end();
}

bool KsHudNode::addBuddy(int32_t playerId) {
  if (isBuddy(playerId)) return false;
  menus::IMenuGame* game = m_menu->getLinks().game;
  if (!game || !game->playerExists(playerId) || game->isComputerPlayer(playerId)) return false;
  const std::string name = game->getPlayerName(playerId);
  m_menu->printToConsole("Adding <" + name + "> (" + std::to_string(playerId) + ") to buddylist");
  m_buddies.insert(m_buddies.begin(), playerId);
  if (!hasBuddyName(name)) m_buddyNames.insert(m_buddyNames.begin(), name);
  saveBuddyList();
  return true;
}

bool KsHudNode::addBuddyByName(const std::string& name) {
  // A buddy who is not in the game stays in the file.
  if (m_loadingBuddies && !hasBuddyName(name)) m_buddyNames.insert(m_buddyNames.begin(), name);
  menus::IMenuGame* game = m_menu->getLinks().game;
  const int32_t playerId = game ? game->findPlayerByName(name) : -1;
  if (playerId < 0) {
    m_menu->printToConsole("Error: failed  to add player <" + name + "> to buddylist. Couldn't locate player.");
    return false;
  }
  if (!addBuddy(playerId)) {
    m_menu->printToConsole("Error: failed  to add player <" + game->getPlayerName(playerId) + "> to buddylist");
    return false;
  }
  // The player's own name may differ in case from the one asked for.
  if (!hasBuddyName(name)) m_buddyNames.push_back(name);
  return true;
}

// Every spelling of the name goes: one left in the file would add him back
// at the next load.
void KsHudNode::removeBuddy(int32_t playerId) {
  eraseFirst(m_buddies, playerId);
  menus::IMenuGame* game = m_menu->getLinks().game;
  if (game && game->playerExists(playerId)) {
    const std::string name = game->getPlayerName(playerId);
    std::erase_if(m_buddyNames, [&name](const std::string& kept) { return sameNoCase(kept, name); });
  }
  saveBuddyList();
}

// Only the id goes: the name stays in the file, so a buddy who leaves the
// game is still a buddy when he comes back.
void KsHudNode::forgetBuddy(int32_t playerId) { eraseFirst(m_buddies, playerId); }

std::string KsHudNode::listBuddies() {
  menus::IMenuGame* game = m_menu->getLinks().game;
  std::string text;
  const std::vector<int32_t> ids = m_buddies;
  for (int32_t playerId : ids) {
    if (game && game->playerExists(playerId))
      text += "id: " + std::to_string(playerId) + " name: " + game->getPlayerName(playerId) + "\n";
    else
      forgetBuddy(playerId);
  }
  return text;
}

std::string KsHudNode::buddyListText(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += "game.addPlayerToBuddyListByName " + menus::quotedSettingsText(name) + "\n";
  return text;
}

std::string KsHudNode::buddyListPath() const {
  const std::string profile = menus::FrontEndProfileHost(m_menu->getFrontEndManager(), nullptr).getProfileName();
  if (!menus::checkProfileName(profile, "buddy list")) return {};
  return menus::SettingsFiles::profilePath(profile, c_buddyListFile);
}

void KsHudNode::saveBuddyList() {
  if (m_loadingBuddies) return;
  const std::string path = buddyListPath();
  // The names are this file's only once it was loaded: a save before would
  // write another profile's list, or an empty one, over it.
  if (path.empty() || path != m_loadedPath) return;
  // A file that cannot be written is dropped without a word.
  menus::SettingsFiles(m_menu->getLinks().application).writeFile(path, buddyListText(m_buddyNames));
}

void KsHudNode::loadBuddyList() {
  const std::string path = buddyListPath();
  if (path.empty()) return;
  if (path != m_loadedPath) {
    m_buddies.clear();
    m_buddyNames.clear();
    m_loadedPath = path;
  }
  const bool wasLoading = m_loadingBuddies;
  m_loadingBuddies = true;
  menus::SettingsFiles(m_menu->getLinks().application).runFile(path);
  m_loadingBuddies = wasLoading;
}

}  // namespace orka::ks
