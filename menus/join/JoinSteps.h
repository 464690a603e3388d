#pragma once
// Steps the internet and the LAN page share: the disconnect question, the
// in-place connection, the client start and the restart into another mod.
#include <cstdint>
#include <string>

#include "menus/join/JoinPageHosts.h"

namespace orka::glyx {
class KsListBoxData;
class System;
class WstringData;
}  // namespace orka::glyx

namespace orka::ks::join {

constexpr const char* c_baseMod = "Kestal";

// True when the join must wait for the player's answer (confirm became 1);
// a confirmed answer (2) is reset to 0.
bool waitForDisconnectAnswer(const JoinPageLinks& links, int32_t& confirm);
// The menu's loading state, texts and pending address for a connection.
void prepareConnection(const JoinPageLinks& links, const std::string& address, bool internet);
// Starts the client at the pending address; a LAN client always gets CTLanT1.
void startClient(const JoinPageLinks& links, bool lan);
// The server's mod can be joined in place: no game object and the active
// mod, or the base mod under an expansion.
bool joinsInPlace(const JoinPageLinks& links, const std::string& mod);
// The base mod while an expansion is active gives the expansion.
std::string chooseRestartMod(const JoinPageLinks& links, const std::string& serverMod);
// Session kind 2, no dedicated flag, then the restart with the line.
void restartInto(const JoinPageLinks& links, const std::string& mod, const std::string& line);
// "+joinServer %s:%s +isInternet %d" with the running game's reconnect password.
std::string joinLine(const JoinPageLinks& links, const std::string& address, const std::string& port,
                     bool internet, bool withPassword);
bool sameText(const std::string& a, const std::string& b);
// Makes an entry the list's value and its list box's selection.
void selectEntry(glyx::KsListBoxData& list, int32_t entry);
// Replaces a text cell's text, keeping its colour.
void setCellText(glyx::KsListBoxData& list, int32_t column, int32_t entry, const std::string& text);
// A page's status line: the lexicon's text of the key (empty: none), written
// when it changed. The page picks the key as things happen, so the text is
// looked up here rather than by a locale string of the menu, which resolves
// its key once.
void showStatusText(glyx::System* system, glyx::WstringData* status, const std::string& key);

}  // namespace orka::ks::join
