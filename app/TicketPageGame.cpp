#include "app/TicketPageGame.h"

#include "engine/world/IGame.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPlayer.h"
#include "game/score/ScoreManager.h"
#include "game/templates/ControlPoint.h"
#include "game/templates/ControlPointTemplate.h"

namespace orka::ks {

namespace {

menus::ITicketPage* ticketPage() {
  menus::InGameManager* inGame = menus::inGameManager();
  return inGame ? inGame->getTicketPage() : nullptr;
}

}  // namespace

bool AppHudMaps::getThumbnailMap() {
  menus::ITicketPage* page = ticketPage();
  return !page || page->getHudMap();
}

void AppHudMaps::setThumbnailMap(bool on) {
  if (menus::ITicketPage* page = ticketPage()) page->setHudMap(on);
}

bool SetupTicketGame::gameExists() { return tes2::world::g_game != nullptr; }

int32_t SetupTicketGame::getGameStatus() { return tes2::world::g_game ? tes2::world::g_game->getGameStatus() : 0; }

int32_t SetupTicketGame::getGamePlayMode() {
  return tes2::world::g_game ? tes2::world::g_game->getGamePlayMode() : 0;
}

// The capture-the-flag score is the team's captures; the team-deathmatch score is its score.
bool SetupTicketGame::getTeamScores(int32_t team, TicketTeamScores& scores) {
  ScoreManager* manager = scoreManager();
  if (!manager || (team != 1 && team != 2)) return false;
  const TeamRecord& record = manager->getTeam(team);
  scores.tickets = record.getTickets();
  scores.ctfScore = record.captures;
  scores.tdmScore = record.score;
  scores.roundsWon = record.roundsWon;
  return true;
}

int32_t SetupTicketGame::getLocalPlayerTeam() {
  tes2::world::IPlayer* local =
      tes2::world::g_playerManager ? tes2::world::g_playerManager->getLocalPlayer() : nullptr;
  auto* values = tes2::world::gameValuesOf(local);
  return values ? values->getTeam() : 0;
}

int32_t SetupTicketGame::getStartingTickets(int32_t team) {
  if (!tes2::world::g_game || (team != 1 && team != 2)) return 0;
  return tes2::world::g_game->getNumberOfTickets(team);
}

std::vector<int32_t> SetupTicketGame::getControlPointOwners() {
  std::vector<int32_t> owners;
  if (!tes2::world::g_objectManager) return owners;
  for (tes2::world::IObject* object : tes2::world::g_objectManager->getControlPoints()) {
    auto* point = dynamic_cast<ControlPoint*>(object);
    tes2::world::IObjectTemplate* found =
        point && point->getTemplate() ? point->getTemplate()->queryTemplateInterface(CLSID_ControlPointTemplate)
                                      : nullptr;
    auto* pointTemplate = static_cast<ControlPointTemplate*>(found);
    if (!pointTemplate || pointTemplate->unableToChangeTeam) continue;
    owners.push_back(point->getOwner());
  }
  return owners;
}

}  // namespace orka::ks
