// The menu host's in-game status step: once per frame of a game it picks the
// menu file (in-game or loading), hands the round's end to the debriefing and
// refreshes the HUD from the local player: pre-game and restart messages, the
// respawn countdown, the chase camera, the spawn tips, the pause message and
// the round clock. It draws nothing; it writes the host's data and drives the pages.
#include <array>
#include <cstdio>
#include <string>

#include "engine/menu/Tes2System.h"
#include "glyx/StringData.h"
#include "menus/ArtilleryAim.h"
#include "menus/DirectionBarPage.h"
#include "menus/InGameStatus.h"
#include "menus/KsHudNode.h"
#include "menus/KsMenu.h"
#include "menus/PageManagers.h"
#include "menus/RadioPage.h"
#include "menus/SubmarinePage.h"
#include "menus/WeaponPage.h"

namespace orka::menus {

namespace {

constexpr float c_restartMessageTime = 6.0f;
constexpr int32_t c_respawnKeyInput = 60;
constexpr int32_t c_chaseCameraToggleInput = 66;
// The control maps that show the cross-hair.
constexpr int32_t c_crossHairMaps[] = {0, 3};
// The control map of a position that may show the turret icon.
constexpr int32_t c_turretMap = 3;
// The vehicle categories of player control object templates.
constexpr int32_t c_landCategory = 0, c_seaCategory = 1, c_airCategory = 2;

// Tip 1, one kit tip by the spawn screen's kit (0 to 5), then tip 22.
const StatusTip c_interfaceTip{1, "TOOLTIP_INTERFACE", 20.0f, {24, 25, 76}};
const std::array<StatusTip, 6> c_kitTips{{
    {2, "TOOLTIP_SOLDIER_SCOUT", 15.0f, {18, 19, 20, 21, 22}},
    {3, "TOOLTIP_SOLDIER_ASSAULT", 25.0f, {18, 19, 20, 21}},
    {4, "TOOLTIP_SOLDIER_AT", 15.0f, {18, 19, 20, 21}},
    {5, "TOOLTIP_SOLDIER_MEDIC", 15.0f, {18, 19, 20, 21, 22}},
    {6, "TOOLTIP_SOLDIER_ENGINEER", 15.0f, {18, 19, 20, 21, 22, 23}},
    {55, "TOOLTIP_ROCKETPACK", 25.0f, {18, 19, 20, 21}},
}};
const StatusTip c_communicationTip{22, "TOOLTIP_COMMUNICATION", 35.0f, {69, 70, 71, 72, 73, 74, 75, 76}};

void setNarrow(glyx::System* system, glyx::StringData* data, const std::string& text) {
  if (system && data) data->setString(*system, text.c_str());
}
void setWide(glyx::System* system, glyx::WstringData* data, const std::u16string& text) {
  if (system && data) data->setWstring(*system, text.c_str());
}

}  // namespace

float KsMenu::updateInGameStatus(float frameTime, const tes2::Vec3& viewDirection) {
  IInGameStatus* game = m_status;
  if (!game || !game->hasLocalPlayer()) return iconLookRotation;
  InGameManager* pages = m_inGame;
  IDebriefingPage* debriefing = pages ? pages->getDebriefingPage() : nullptr;
  IRadioPage* radio = pages ? pages->getRadioPage() : nullptr;

  // 1. Set-up.
  if (!pickupTemplatesLookedUp) {
    lookUpPickupTemplates();
    pickupTemplatesLookedUp = true;
  }
  isMainMenu = false;
  showDisconnect = isMultiplayer() ? 1 : 2;

  // 2. The loading screen after a failed or finished load.
  const bool loadingText = game->isLoadingTextShown();
  const int32_t loadState = m_pages.join ? m_pages.join->getLoadState() : 0;
  if (loadingText && (loadState == 4 || loadState == 5 || loadState == 6)) {
    closeChatInput();
    if (m_pages.join) m_pages.join->setLoadState(6);
    setRequestedMode(c_loading);
    return iconLookRotation;
  }

  // 3. The round's end.
  const bool hasGame = game->gameExists();
  const int32_t status = hasGame ? game->getGameStatus() : 0;
  if (status == IInGameStatus::c_endGame || loadingText) {
    closeChatInput();
    game->applyInterfaceMouse();
    if (debriefing) debriefing->endOfRound(frameTime);
    return iconLookRotation;
  }

  // 4. Level loading and briefing.
  if (loadState == 2 || loadState == 4 || loadState == 5) {
    game->hideDebriefing();
    setRequestedMode(c_loading);
    closeChatInput();
    updateMenuMusicVolume(0.0f);
    if (m_pages.host) m_pages.host->gameType = game->getPlayMode();
    return iconLookRotation;
  }

  // 5. Round state and tool tips.
  if (status == IInGameStatus::c_preGame) {
    game->resetDebriefingRound();
    debriefingMusic = true;
    setRequestedMode(c_inGame);
  } else {
    game->hideDebriefing();
    setRequestedMode(c_inGame);
    game->clearLoadingStarted();
    playMenuMusic(c_levelMusic);
    if (const float maximum = game->getMaxViewDistance(); maximum != -1.0f) {
      const float distance = maximum * static_cast<float>(game->getViewDistancePercent()) * 0.01f;
      if (distance != game->getViewDistance()) game->setViewDistance(distance);
    }
    if (game->toolTipsOn()) {
      const int32_t mode = game->getPlayMode();
      if (mode == IInGameStatus::c_conquest || mode == IInGameStatus::c_coop)
        game->showTip({0, "TOOLTIP_ENTER_GAME", 10.0f, {}});
      game->queueTip({30, "TOOLTIP_RESPAWN", 10.0f, {c_respawnKeyInput}});
    }
  }

  // 6. Sound and pause.
  const float effects = game->getEffectsVolume();
  if (isMultiplayer()) game->setGameVolume(effects);
  if (status == IInGameStatus::c_paused) {
    game->setGameVolume(0.0f);
    showPauseMessage();
  } else {
    game->setGameVolume(effects);
    hidePauseMessage();
  }

  // 7. The pre-game message, until the restart message has been shown this round.
  if (isMultiplayer() && !restartMessageShown) {
    const int32_t needed = game->getPlayersNeeded() - game->getPlayerCount();
    if (needed > 0) {
      char count[16];
      std::snprintf(count, sizeof count, " %d", needed);
      showStatusMessage(lookupText("INFO_MESSAGE_GAME_NOT_STARTED") + toWideString(count));
    } else {
      statusMessageTimer = c_restartMessageTime;
      showStatusMessage(lookupText("INFO_MESSAGE_GAME_IS_RESTARTING"));
      restartMessageShown = true;
    }
  }

  // 8. The restart message comes down with under a second left.
  if (statusMessageTimer > 0.0f) {
    statusMessageTimer -= frameTime;
    if (statusMessageTimer < 1.0f) {
      hideStatusMessage();
      game->reopenSpawnScreen();
    }
  }

  // 9. The carried flag.
  axisFlagIcon = alliedFlagIcon = false;
  if (game->isFlagCarrier() && game->getPlayMode() == IInGameStatus::c_ctf) {
    if (game->getLocalPlayerTeam() == 1)
      alliedFlagIcon = true;
    else
      axisFlagIcon = true;
  }

  // 10.
  ITicketPage* ticket = pages ? pages->getTicketPage() : nullptr;
  if (ticket) ticket->updateScores();

  // 11. Soldier display.
  tes2::world::IObject* controlled = game->getControlledObject();
  ISoldierPage* soldierPage = pages ? pages->getSoldierPage() : nullptr;
  const bool alive = game->isLocalPlayerAlive();
  int32_t pose = 0;
  std::string poseIcon;
  bool parachute = false;
  if (game->readSoldierPose(pose, poseIcon, parachute)) {
    if (soldierPage) soldierPage->setPoseIcon(pose, poseIcon);
    if (ticket) ticket->setShowParachute(parachute);
    if (alive) game->applyMouse(MouseGroup::Infantry);
    if (soldierPage) soldierPage->update(controlled);
    if (radio) radio->setRadioIconType(0);
  } else if (soldierPage) {
    soldierPage->update(nullptr);
  }

  // The weapon row's time-out runs with the shown frames.
  if (auto* weapon = dynamic_cast<ks::WeaponPage*>(pages ? pages->getWeaponPage() : nullptr))
    weapon->advanceTimeOut(frameTime);
  // 12. The spawn screen's kit and the kit's pictures follow the own soldier's.
  if (const int32_t kit = game->getSoldierKit(); kit != -1) {
    game->setSpawnKit(kit);
    KitIcons icons;
    if (game->readKitIcons(icons)) {
      if (soldierPage) soldierPage->setHealthBarIcons(icons.healthBar, icons.healthBarFull);
      if (auto* weapon = dynamic_cast<ks::WeaponPage*>(pages ? pages->getWeaponPage() : nullptr))
        weapon->setWeaponIcons(icons.weapons);
    }
    if (soldierPage && !soldierPage->hasPoseIcon() && !icons.standing.empty())
      soldierPage->setPoseIcon(0, icons.standing);
  }
  // 13. A kit-change offer the player can no longer take.
  game->checkKitChange();

  // 14. The minimap.
  const bool spawnActive = game->isSpawnScreenActive();
  const tes2::Vec3 position = game->getControlledPosition();
  auto* node = dynamic_cast<ks::KsHudNode*>(m_hudNode.get());
  if (node) node->setSpawnSelection(spawnActive);
  placeMinimap(position, viewDirection);
  if (node) {
    node->setZoomLevel(static_cast<float>(minimapScale));
    const bool hudMap = ticket && ticket->getHudMap();
    node->setAlphaTarget(fullscreenMap || hudMap || spawnActive ? 1.0f : 0.0f);
    node->setMapMode(fullscreenMap || !hudMap || spawnActive);
    node->updateView(frameTime);
    if (ticket) ticket->setShowMap(node->isVisible());
  }

  // 15. Grid reference.
  if (ticket) ticket->setMapCoordinate(getMapGridReference(position.x, position.y, position.z).text);

  // 16. Health.
  float hitPoints = 1.0f, maximum = 1.0f;
  if (!game->readSoldierArmor(hitPoints, maximum)) hitPoints = maximum = 1.0f;
  if (soldierPage) soldierPage->setHitPoints(hitPoints, maximum);

  ICrossHairPage* crossHair = pages ? pages->getCrossHairPage() : nullptr;
  if (!alive) {
    // 17. Dead: no weapon in hand, so no scope either.
    game->setSpawnAlive(false);
    if (pages) {
      if (IVehiclePage* vehicle = pages->getVehiclePage()) vehicle->hide();
      if (ISoldierPage* soldier = pages->getSoldierPage()) soldier->hide();
      if (IHudPage* weapon = pages->getWeaponPage()) weapon->hide();
      pages->setCrossHairValue(0);
    }
    const char* caption = status == IInGameStatus::c_preGame ? "TIME_TO_START" : "TIME_TO_SPAWN";
    setTimerText(lookupText(caption), static_cast<int32_t>(game->getRespawnDelay()));
    game->applyInterfaceMouse();
    if (radio) radio->hide();
    if (wasAlive) {
      game->armSpawnScreen();
      if (IHudPage* overheat = pages ? pages->getOverheatPage() : nullptr) overheat->hide();
      game->closeFullscreenMap();
      fullscreenMap = false;
      wasAlive = false;
    }
    game->updateSpawnText(frameTime);
    updateChaseCamera(*game);
  } else {
    // 18. Alive.
    game->setSpawnAlive(true);
    showChaseCamera = false;
    if (radio) radio->show();
    if (!wasAlive) {
      game->spawned();
      if (pages) pages->flagVehicleAmmoPage();
      hideKillMessage();
      localeValid = false;
      timer = 0;
      game->holdInput(1);
      if (game->radioToolTipsOn()) queueSpawnTips(*game);
      game->setSpawnClosedByPlayer(false);
      wasAlive = true;
    }
  }

  // 19. The radio's key names.
  auto* radioPage = dynamic_cast<ks::RadioPage*>(radio);
  if (radioPage) radioPage->refreshKeyTexts();

  // 20. The control map decides the cross-hair.
  const int32_t controlMap = game->getControlMapId();
  if (crossHair)
    crossHair->setShowCrossHair(controlMap == c_crossHairMaps[0] || controlMap == c_crossHairMaps[1]);

  // 21. Vehicle display.
  IVehiclePage* vehicle = pages ? pages->getVehiclePage() : nullptr;
  ks::DirectionBarPage* bar = vehicle ? vehicle->getDirectionBarPage() : nullptr;
  if (controlled && !game->controlsOwnSoldier()) {
    float current = 0.0f, minimum = 0.0f, most = 0.0f;
    if (vehicle && game->readControlledArmor(current, minimum, most))
      vehicle->setHitPoints(current - minimum, most - minimum);
    if (ks::SubmarinePage* submarine = vehicle ? vehicle->getSubmarinePage() : nullptr)
      if (ks::IHudSubmarine* boat = game->getControlledSubmarine()) submarine->updateFromVehicle(*boat, viewDirection);
    applyVehicleMouse(*game, alive, radio);
    const bool turret = controlMap == c_turretMap && game->controlledHasTurret();
    if (vehicle) vehicle->setShowTurretIcon(turret);
    tes2::Mat4 transform;
    if (turret && game->readControlledTransform(transform)) setTurretIconRotation(transform, viewDirection);
    auto* node = dynamic_cast<ks::KsHudNode*>(m_hudNode.get());
    // The program's artillery pieces are told by their control object and the
    // team's placed cameras, not by a control map of their own.
    const bool artillery = node && isArtilleryMode();
    if (artillery && crossHair) crossHair->setShowCrossHair(true);
    if (bar) {
      ks::ArtilleryAim aim;
      if (artillery && node->getWorld()->readArtilleryAim(node->getLocalPlayerId(), aim))
        updateArtilleryDirectionBar(aim, *bar);
      else
        bar->hide();
    }
    if (vehicle) vehicle->update(controlled);
  }

  // 22. A scope without a cross-hair to look through is taken down.
  if (crossHair && crossHair->getCrossHairValue() != 0 && !crossHair->isVisible()) {
    if (bar) bar->hide();
    pages->setCrossHairValue(0);
  }

  // 23, 24. Hit indication, the radio's clock, the message lists.
  hitIndicationTime = game->getHitIndicationTime();
  if (radioPage) radioPage->advanceClock(frameTime);
  tickMessageLines(frameTime);

  // 25. One queued tip when none shows.
  if (game->radioToolTipsOn()) game->showQueuedTip();

  // 26.
  if (suppressCounter > 0) {
    --suppressCounter;
    localeValid = false;
  }

  // 27. The round clock.
  const int32_t end = game->getRoundEndTime();
  if (end < 1) {
    showTime = false;
  } else {
    showTime = true;
    const auto left = static_cast<int32_t>(static_cast<float>(end) - game->getGameClock());
    secondsLeft = left % 60;
    minutesLeft = left / 60;
    char text[32];
    std::snprintf(text, sizeof text, "%.2d:%.2d", minutesLeft, secondsLeft);
    timeText = text;
    setNarrow(m_system, timeData, timeText);
  }

  // 28. A dead player following another sees no cross-hair of his own.
  if (showChaseCamera && crossHair) crossHair->setShowCrossHair(false);

  // 29.
  if (pages) pages->update(nullptr);
  return iconLookRotation;
}

// Land and sea, air, or a plain mouse by the controlled template's category;
// the interface's while the spawn screen or the debriefing is up. The radio's
// icon follows the category; an unknown one leaves it.
void KsMenu::applyVehicleMouse(IInGameStatus& game, bool alive, IRadioPage* radio) {
  const int32_t category = game.getControlledVehicleCategory();
  MouseGroup group = MouseGroup::Plain;
  int32_t radioIcon = -1;
  if (category == c_landCategory || category == c_seaCategory) {
    group = MouseGroup::LandSea;
    radioIcon = category == c_landCategory ? 1 : 3;
  } else if (category == c_airCategory) {
    group = MouseGroup::Air;
    radioIcon = 2;
  }
  if (radio && radioIcon != -1) radio->setRadioIconType(radioIcon);
  if (!alive) return;
  IDebriefingPage* debriefing = m_inGame ? m_inGame->getDebriefingPage() : nullptr;
  if (game.isSpawnScreenActive() || (debriefing && debriefing->getShowDebriefing() != 0))
    game.applyInterfaceMouse();
  else
    game.applyMouse(group);
}

void KsMenu::updateChaseCamera(IInGameStatus& game) {
  const int32_t target = game.getChaseTarget();
  std::string name;
  float hitPoints = 0.0f, maximum = 0.0f;
  if (target == -1 || !game.findPlayer(target, name, hitPoints, maximum)) {
    showChaseCamera = false;
    return;
  }
  showChaseCamera = true;
  const int32_t health = maximum > 0.0f ? static_cast<int32_t>(hitPoints / maximum * 100.0f) : -1;
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, "[%d%c]", health, '%');
  chaseCameraName = toWideString(name + suffix);
  setWide(m_system, chaseCameraPlayerNameData, chaseCameraName);
  chaseCameraToggle =
      game.getInputKeyName(c_chaseCameraToggleInput) + u": " + lookupText("DEATH_CAMERA_TOGGLE");
  setWide(m_system, chaseCameraToggleData, chaseCameraToggle);
}

void KsMenu::queueSpawnTips(IInGameStatus& game) {
  game.queueTip(c_interfaceTip);
  const int32_t kit = game.getSpawnKit();
  if (kit >= 0 && kit < static_cast<int32_t>(c_kitTips.size())) game.queueTip(c_kitTips[static_cast<size_t>(kit)]);
  game.queueTip(c_communicationTip);
}

}  // namespace orka::menus
