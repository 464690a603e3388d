// The playerStats object: the campaign save's lines fill the menu's campaign
// statistics record. Only scripts use it.
#include <map>
#include <string>

#include "game/module/CampaignStatistics.h"
#include "game/module/GameConsoleObjects.h"
#include "game/root/GameHosts.h"

namespace orka::ks {

namespace {

using tes2::CKMethod;
using tes2::ConsoleFunction;
using S = CampaignStatistics;

CampaignStatistics& record() { return *g_gameSetup->getMenuHost()->getCampaignStatistics(); }

bool recordExists() {
  IMenuHost* menu = g_gameSetup ? g_gameSetup->getMenuHost() : nullptr;
  return menu && menu->getCampaignStatistics();
}

template <int32_t S::*Field>
void setNumber(ConsoleFunction& call) {
  record().*Field = call.argInt(0);
}

// A name already entered keeps its first count.
template <std::map<std::string, int32_t> S::*Field>
void enterCount(ConsoleFunction& call) {
  (record().*Field).emplace(call.argText(0), call.argInt(1));
}

struct Number : GameCommand {
  Number(const char* name, Execute execute) : GameCommand(name, CKMethod, "void", {"int"}, 1, 1, execute, &recordExists) {}
};
struct Count : GameCommand {
  Count(const char* name, Execute execute)
      : GameCommand(name, CKMethod, "void", {"std::string", "int"}, 2, 2, execute, &recordExists) {}
};

GameConsoleObject s_playerStats(GameConsoleObjectId::PlayerStats);
Number s_setDeaths("setDeaths", &setNumber<&S::deaths>);
Number s_setKills("setKills", &setNumber<&S::kills>);
Number s_setCaptures("setCaptures", &setNumber<&S::captures>);
Number s_setDefences("setDefences", &setNumber<&S::defences>);
Number s_setAttacks("setAttacks", &setNumber<&S::attacks>);
Number s_setTKs("setTKs", &setNumber<&S::tks>);
Number s_setScore("setScore", &setNumber<&S::score>);
Number s_setVictoryType("setVictoryType", &setNumber<&S::victoryType>);
Number s_setWinner("setWinner", &setNumber<&S::winner>);
Count s_setVehicleDestroyed("setVehicleDestroyed", &enterCount<&S::vehicleDestroyed>);
Count s_setBulletsFired("setBulletsFired", &enterCount<&S::bulletsFired>);
Count s_setBulletsGivingDamage("setBulletsGivingDamage", &enterCount<&S::bulletsGivingDamage>);
Number s_setFirstPlace("setFirstPlace", &setNumber<&S::firstPlace>);
Number s_setSecondPlace("setSecondPlace", &setNumber<&S::secondPlace>);
Number s_setThirdPlace("setThirdPlace", &setNumber<&S::thirdPlace>);
Number s_setTotDeaths("setTotDeaths", &setNumber<&S::totDeaths>);
Number s_setTotKills("setTotKills", &setNumber<&S::totKills>);
Number s_setTotCaptures("setTotCaptures", &setNumber<&S::totCaptures>);
Number s_setTotDefences("setTotDefences", &setNumber<&S::totDefences>);
Number s_setTotAttacks("setTotAttacks", &setNumber<&S::totAttacks>);
Number s_setTotTKs("setTotTKs", &setNumber<&S::totTKs>);
Number s_setTotScore("setTotScore", &setNumber<&S::totScore>);
Count s_setTotVehicleDestroyed("setTotVehicleDestroyed", &enterCount<&S::totVehicleDestroyed>);
Count s_setTotBulletsFired("setTotBulletsFired", &enterCount<&S::totBulletsFired>);
Count s_setTotBulletsGivingDamage("setTotBulletsGivingDamage", &enterCount<&S::totBulletsGivingDamage>);
// The per-player round file also carries the campaign's state; undeclared these lines were lost.
GameCommand s_setCurrentLevel("setCurrentLevel", CKMethod, "void", {"std::string"}, 1, 1,
                              [](ConsoleFunction& call) { record().currentLevel = call.argText(0); }, &recordExists);
Number s_setCampaignScores("setCampaignScores", &setNumber<&S::campaignScores>);
Number s_setMissionNr("setMissionNr", &setNumber<&S::missionNr>);
Number s_setObjectives("setObjectives", &setNumber<&S::objectives>);
Number s_setObjectiveTKs("setObjectiveTKs", &setNumber<&S::objectiveTKs>);

}  // namespace

}  // namespace orka::ks
