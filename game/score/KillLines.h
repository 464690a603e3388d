#pragma once
// The kill list's lines of a kill, a death and a team kill, as the client and
// the listen server show them: "killer [kill text] victim" and "name text",
// each text the lexicon's for its key (the key itself when no lexicon has it).
#include <cstdint>
#include <string>

namespace orka::ks {

struct KillLine {
  // The shown line; names are code page 1252.
  std::u16string wide;
  // The same line from the narrow lexicon, as the remote console takes it.
  std::string narrow;
};

// The kill text key of a kill: the name of the weapon's template, "DEFAULT_KILL_TEXT" when no
// template has the id.
std::string killTextKey(int32_t weaponTemplateId);
KillLine composeKillLine(const std::string& killer, const std::string& textKey, const std::string& victim);
// A death ("DEATH") or a team kill ("TEAM_KILL") of the named player.
KillLine composeDeathLine(const std::string& name, const std::string& textKey);

}  // namespace orka::ks
