#include "menus/MessagePage.h"

#include <iterator>

#include "engine/core/Localization.h"
#include "engine/core/StringUtil.h"
#include "menus/HudPage.h"

namespace orka::ks {

namespace {

constexpr int32_t c_axis = 1, c_allies = 2;

// A flag event: whose prefix the line carries, its text and its sound.
struct FlagKind {
  int32_t prefixTeam;
  const char* textKey;
  int32_t sound;
  bool onlyWhenDead;
};

// The game passes 0, 2, 4 and 7 for an Axis player stealing, capturing,
// returning and dropping the flag, 1, 3, 5 and 6 for an Allies player.
constexpr FlagKind c_flagKinds[] = {
    {c_axis, "STOLE_THE_FLAG", 0, false},
    {c_allies, "STOLE_THE_FLAG", 1, false},
    {c_axis, "CAPTURED_THE_FLAG", 2, false},
    {c_allies, "CAPTURED_THE_FLAG", 3, false},
    {c_allies, "RETURNED_THE_FLAG", 4, false},
    {c_axis, "RETURNED_THE_FLAG", 5, false},
    {c_allies, "DROPPED_THE_FLAG", MessagePage::c_noSound, true},
    {c_axis, "DROPPED_THE_FLAG", MessagePage::c_noSound, true},
};

std::u16string lexicon(const std::string& key) { return tes2::localization().lookupWide(key); }

std::u16string bracketed(const std::string& key) { return u"[" + lexicon(key) + u"] "; }

}  // namespace

bool MessagePage::registerData() {
  if (m_system) registerBoolData(*m_system, &m_showMineIcon, "ShowMineIcon", "");
  return true;
}

void MessagePage::controlPointCaptured(int32_t oldTeam, int32_t newTeam, int32_t controlPointId) {
  if (!m_host) return;
  std::string nameKey;
  if (!m_host->findControlPointName(controlPointId, nameKey)) return;
  if (newTeam == c_axis || newTeam == c_allies) {
    const char* text = newTeam == c_axis ? "AXIS_CAPTURED" : "ALLIES_CAPTURED";
    m_host->addChatMessage(bracketed(nameKey) + lexicon(text) + u" ", newTeam);
  }
  int32_t localTeam = 0;
  if (!m_host->getLocalPlayerTeam(localTeam)) return;
  if (newTeam == localTeam)
    m_host->playGamePlaySound(0);
  else if (oldTeam == localTeam)
    m_host->playGamePlaySound(1);
}

void MessagePage::objectiveMessage(tes2::world::IObject* objective) {
  std::string nameKey, completionKey;
  int32_t team = 0;
  if (!m_host || !objective || !m_host->getObjectiveTexts(objective, nameKey, team, completionKey)) return;
  // Only the two sides have completion texts.
  if (team != c_axis && team != c_allies) return;
  const std::u16string prefix = nameKey.empty() ? std::u16string() : bracketed(nameKey);
  m_host->addChatMessage(prefix + lexicon(completionKey) + u" ", team);
}

void MessagePage::addMessage(int32_t kind, tes2::world::IPlayer* player) {
  if (!m_host || !player || kind < 0 || kind >= static_cast<int32_t>(std::size(c_flagKinds))) return;
  const FlagKind& flag = c_flagKinds[kind];
  if (flag.onlyWhenDead && m_host->isPlayerAlive(player)) return;
  const char* teamKey = flag.prefixTeam == c_axis ? "TEAM_CHAT_AXIS" : "TEAM_CHAT_ALLIES";
  const std::u16string line = u" [" + lexicon(teamKey) + u"]: " +
                              tes2::widenCodePage1252(m_host->getPlayerName(player)) + u" " + lexicon(flag.textKey);
  m_host->addChatMessage(line, 0);
  if (flag.sound != c_noSound) m_host->playCtfSound(flag.sound);
}

}  // namespace orka::ks
