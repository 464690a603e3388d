// The menu host's team skins and the first in-game set-up.
#include <array>

#include "engine/menu/Tes2System.h"
#include "glyx/StringData.h"
#include "menus/KsHudNode.h"
#include "menus/KsMenu.h"
#include "menus/MenuPage.h"
#include "menus/PageManagers.h"

namespace orka::menus {

namespace {

// In the order of KsMenu::PickupTemplate.
constexpr std::array<const char*, 5> c_pickupTemplates = {"MedPack", "ExpPack", "LandmineProjectile", "RepairPack",
                                                          "Detonator"};

}  // namespace

void KsMenu::applyTeamSkins() {
  IMenuGame* game = m_links.game;
  if (!game) return;
  team2VoiceTemplate = game->getTeamSkin(2);
  team1VoiceTemplate = game->getTeamSkin(1);
  auto* node = dynamic_cast<ks::KsHudNode*>(m_hudNode.get());
  for (int32_t team : {2, 1}) {
    SkinPictures pictures;
    // A skin that names no template leaves the team's pictures as they were.
    if (!game->getSkinPictures(team == 2 ? team2VoiceTemplate : team1VoiceTemplate, pictures)) continue;
    if (node && m_system) {
      if (team == 1) {
        node->setTeam1SoldierIcon(*m_system, pictures.minimapIcon);
        node->setTeam1ControlPointIcons(*m_system, pictures.controlPointIcon, pictures.controlPointIcon);
      } else {
        node->setTeam2SoldierIcon(*m_system, pictures.minimapIcon);
        node->setTeam2ControlPointIcons(*m_system, pictures.controlPointIcon, pictures.controlPointIcon);
      }
    }
    teamTicketIcons[static_cast<size_t>(team - 1)] = pictures.ticketIcon;
    if (!m_system) continue;
    const bool axis = team == 1;
    setDataString(*m_system, axis ? axisTicketFlagData : alliedTicketFlagData, pictures.ticketIcon);
    setDataString(*m_system, axis ? axisTicketFlagLoadData : alliedTicketFlagLoadData, pictures.ticketIcon);
    setDataString(*m_system, axis ? axisCtfFlagData : alliedCtfFlagData, pictures.teamFlagIcon);
    setDataString(*m_system, axis ? axisTeamFlagData : alliedTeamFlagData, pictures.teamFlagIcon);
  }
}

void KsMenu::lookUpPickupTemplates() {
  applyTeamSkins();
  reloadVoiceSounds();
  updatePlayersVoiceLanguage();
  if (m_inGame)
    if (IRadioPage* radio = m_inGame->getRadioPage()) radio->fillControlPoints();
  // Once per menu host: a level without "MedPack" marks its slot so the names are not looked up again.
  if (m_links.game && pickupTemplateIds[c_medPack] == -1) {
    for (size_t i = 0; i < c_pickupTemplates.size(); ++i) {
      const int32_t id = m_links.game->findTemplateId(c_pickupTemplates[i]);
      if (id != -1) pickupTemplateIds[i] = id;
    }
    if (pickupTemplateIds[c_medPack] == -1) pickupTemplateIds[c_medPack] = -2;
  }
  gameSoundsReady = true;
}

}  // namespace orka::menus
