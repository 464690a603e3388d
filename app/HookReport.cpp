#include "app/HookReport.h"

#include <signal.h>

#include <algorithm>
#include <deque>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ai/actionplan/BAPMoveToDirection.h"
#include "ai/actionplan/PlanPrinter.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/console/AIConsole.h"
#include "ai/bot/main/AIMain.h"
#include "ai/bot/behaviour/BehaviourGenerators.h"
#include "ai/bot/behaviour/BehaviourRegistry.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/bots/BotOrders.h"
#include "ai/bot/bots/BotSettings.h"
#include "ai/bot/core/IBotManager.h"
#include "ai/bot/bots/IBotManagerSettings.h"
#include "ai/bot/behaviour/ScoutMedicScenes.h"
#include "ai/bot/bots/BotPerception.h"
#include "ai/bot/perception/ShotTracker.h"
#include "ai/bot/scripts/BotScriptSystem.h"
#include "ai/bot/strategy/SAI.h"
#include "ai/bot/strategy/StrategicAreaManager.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/world/InformationParts.h"
#include "ai/bot/behaviour/TakeCover.h"
#include "ai/bot/vehicles/VehicleChange.h"
#include "app/AIDebugOverlay.h"
#include "app/NameTagDrawer.h"
#include "app/Setup.h"
#include "engine/core/Hook.h"
#include "engine/core/LoadStat.h"
#include "engine/core/StringUtil.h"
#include "engine/geom/ITerrain.h"
#include "engine/geom/LevelFolders.h"
#include "engine/geom/ParticleSystem.h"
#include "engine/geom/TreeRenderer.h"
#include "engine/geom/Wind.h"
#include "engine/io/OldConsole.h"
#include "engine/menu/Tes2System.h"
#include "engine/net/GhostManager.h"
#include "engine/net/NetworkDescriptorManager.h"
#include "engine/net/NetworkGraphs.h"
#include "engine/net/ReplicationSession.h"
#include "engine/rend/AppServices.h"
#include "engine/rend/FrameTime.h"
#include "engine/rend/RenderView.h"
#include "engine/rend/IRenderView.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/SimpleGraphLines.h"
#include "engine/rend/StackedGraphLines.h"
#include "engine/terrain/PatchSubShaderBuilder.h"
#include "engine/world/Camera.h"
#include "engine/world/IArmor.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IGame.h"
#include "engine/world/IGame.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPlayer.h"
#include "engine/world/IPlayerControlObject.h"
#include "engine/world/RootParent.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/PortalComponents.h"
#include "game/client/GameClient.h"
#include "game/objects/FireArms.h"
#include "game/objects/KsSoldier.h"
#include "game/players/KsPlayer.h"
#include "game/templates/ControlPoint.h"
#include "game/templates/Projectile.h"
#include "game/score/ScoreManager.h"
#include "game/server/GameServer.h"
#include "menus/CampaignPage.h"
#include "menus/JoinPage.h"
#include "menus/KsHudNode.h"
#include "menus/KsListBoxData.h"
#include "menus/KsMenu.h"
#include "menus/KsMenuHosts.h"
#include "menus/PageManagers.h"
#include "menus/WeaponPage.h"
#include "menus/PrimaryAmmoPage.h"
#include "menus/SinglePlayerPage.h"
#include "menus/SoldierPage.h"
#include "menus/ToolTipPage.h"

namespace orka::ks {

namespace {
std::atomic<bool> s_requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

void onReportSignal(int) { s_requested.store(true, std::memory_order_relaxed); }

// The strategic area the side's strategy counts the bot in (or sends it to), "-" for none.
std::string strategicAreaName(uint32_t index, int32_t side, bool ordered) {
  const ai::SAI* sai = ai::SAI::ofSide(side);
  int32_t area = -1;
  if (sai) area = ordered ? sai->getBotOrderArea(int32_t(index)) : sai->getBotCurrentArea(int32_t(index));
  const ai::StrategicArea* found = area >= 0 ? ai::getStrategicAreaManager().getArea(area) : nullptr;
  return found ? found->getName() : std::string("-");
}
}  // namespace

void installHookReportSignal() {
  struct sigaction action {};
  action.sa_handler = &onReportSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGUSR1, &action, nullptr);
}

void writeRequestedHookReport() {
  if (!s_requested.exchange(false, std::memory_order_relaxed)) return;
  std::string text = "Hooks begin\n";
  for (const tes2::HookState& hook : tes2::listHooks())
    text += "Hook " + hook.name + (hook.installed ? " installed\n" : " unset\n");
  text += "Hooks end\n";
  // What the hooks reach that a user sees: the view the local player draws
  // through, the display mode, the wind on particles, the water's scrolling
  // layers and the level folder's files.
  text += "State begin\n";
  text += tes2::formatString("State frames %lld\n", tes2::frameCount());
  if (tes2::IRenderView* view = tes2::getLocalPlayerRenderView())
    text += tes2::formatString("State localPlayerView aspect %g far %g\n", view->getAspect(), view->getFar());
  else
    text += "State localPlayerView none\n";
  // Where the local player's view is drawn from: his camera's mode, the eye,
  // the field of view and the way it looks, of the last frame.
  tes2::world::IPlayer* local = tes2::world::g_playerManager ? tes2::world::g_playerManager->getLocalPlayer() : nullptr;
  tes2::world::ICamera* camera = local ? local->getCamera() : nullptr;
  if (tes2::IRenderView* view = tes2::getLocalPlayerRenderView(); view && camera) {
    const tes2::Vec3 eye = view->getCameraMatrix().row(3), look = view->getCameraMatrix().row(2);
    text += tes2::formatString("State localPlayerCamera mode %d eye %g/%g/%g fov %g look %.3f/%.3f/%.3f\n",
                               camera->getViewMode(), eye.x, eye.y, eye.z, view->getFov(), look.x, look.y, look.z);
  }
  // The local player's own soldier as the server last told it: the active
  // item's slot and weapon template, the hit points, his id and where he is.
  if (auto* player = dynamic_cast<KsPlayer*>(local))
    if (auto* soldier = dynamic_cast<KsSoldierImpl*>(player->getDefaultVehicle() ? player->getDefaultVehicle()
                                                                                    : player->getVehicle())) {
      // Carried items are no root objects, so the object manager does not
      // list them: the soldier's own item list names them.
      const std::vector<int32_t>& ids = soldier->getWeaponIds();
      tes2::world::IObject* item = soldier->getItem(soldier->activeItem);
      tes2::world::IObjectTemplate* weapon = item ? item->getTemplate() : nullptr;
      auto* armor = static_cast<tes2::world::IArmor*>(
          soldier->getComponent(tes2::world::CIArmor, tes2::world::IID_IArmor));
      const auto held = std::count_if(ids.begin(), ids.end(), [](int32_t id) { return id != -1; });
      const tes2::Vec3 at = soldier->getPosition();
      text += tes2::formatString("State ownSoldier item %d weapon %s hp %g held %d id %d at %g/%g/%g\n",
                                 soldier->activeItem, weapon ? weapon->getName().c_str() : "-",
                                 armor ? armor->getHitPoints() : -1.0f, static_cast<int>(held), soldier->getId(),
                                 at.x, at.y, at.z);
    }
  // The largest move the server's state of the own object made on this
  // machine since the last report (a prediction put right) and when it came;
  // when a script key last ran, on the same clock (such a script may move the
  // own object on this machine only).
  const tes2::net::ControlCorrection correction = tes2::net::takeLargestControlCorrection();
  text += tes2::formatString("State controlCorrection %g at %.3f\n", correction.distance, correction.atSeconds);
  if (tes2::io::OldConsole* console = tes2::io::getMainConsole()) {
    text += tes2::formatString("State scriptKey at %.3f\n", console->getScriptKeySeconds());
    // The console's last output lines, oldest first.
    const std::deque<std::string>& lines = console->getOutputLines();
    for (size_t i = lines.size() > 5 ? lines.size() - 5 : 0; i < lines.size(); ++i)
      text += "State consoleLine " + lines[i] + "\n";
  }
  if (const tes2::DisplayMode* mode = tes2::gRenderer ? tes2::gRenderer->getDisplayMode() : nullptr)
    text += tes2::formatString("State displayMode %d %d\n", mode->width, mode->height);
  // What the AI's debug overlay printed over the view in its last frame.
  const AIDebugOverlay& overlay = aiDebugOverlay();
  text += tes2::formatString("State aiDebugText lines %d frame %lld\n", static_cast<int>(overlay.lastTexts().size()),
                             overlay.lastTextFrame());
  for (size_t i = 0; i < std::min<size_t>(overlay.lastTexts().size(), 80); ++i)
    text += "State aiDebugLine " + overlay.lastTexts()[i] + "\n";
  // The network graphs' tallest bars: a graph never fed stays at 0 (or its
  // seeded 1); -1 for a graph not made.
  const tes2::net::NetworkGraphs& graphs = tes2::net::networkGraphs();
  const auto lineTop = [](const tes2::SimpleGraphLines* graph) {
    float top = -1.0f;
    if (graph)
      for (float value : graph->samples()) top = std::max(top, value);
    return top;
  };
  const auto stackTop = [](const tes2::StackedGraphLines* graph) {
    float top = -1.0f;
    for (uint16_t column = 0; graph && column < graph->columns(); ++column) {
      float sum = 0.0f;
      for (uint16_t series = 0; series < graph->series(); ++series) sum += graph->sample(column, series);
      top = std::max(top, sum);
    }
    return top;
  };
  text += tes2::formatString(
      "State netGraph receivedSize %g sentSize %g receivedRate %g sentRate %g receivedDatagrams %g managers %g "
      "kinds %g\n",
      lineTop(graphs.receivedSize), lineTop(graphs.sentSize), lineTop(graphs.receivedRate), lineTop(graphs.sentRate),
      lineTop(graphs.receivedDatagrams), stackTop(graphs.streamManagers), stackTop(graphs.replicatedKinds));
  // The HUD's scope: 1 while the local firearm is zoomed through its scope.
  if (menus::KsMenu* menu = menus::menu())
    if (menus::InGameManager* inGame = menu->getInGameManager(); inGame && inGame->getCrossHairPage())
      text += tes2::formatString("State scope %d\n", inGame->getCrossHairPage()->getCrossHairValue());
  // The name tags the last drawn frame wrote over the players.
  if (app() && app()->nameTagDrawer)
    for (const std::string& label : app()->nameTagDrawer->lastLabels()) text += "State nameTag " + label + "\n";
  // The HUD's weapon row: shown, open, the highlighted slot, the item held and the kit's pictures.
  if (menus::KsMenu* menu = menus::menu())
    if (menus::InGameManager* inGame = menu->getInGameManager())
      if (auto* row = dynamic_cast<WeaponPage*>(inGame->getWeaponPage()))
        text += tes2::formatString("State weaponRow shown %d open %d select %d active %d items %d\n",
                                   row->isVisible() ? 1 : 0, row->isSelectingWeapon() ? 1 : 0, row->getWeaponSelect(),
                                   row->getActiveWeapon(), row->getNumberOfItems());
  // The soldier display's stance (0 standing, 1 crouching, 2 lying) and the
  // seconds the attacker's hit indication still shows.
  if (menus::KsMenu* menu = menus::menu()) {
    menus::InGameManager* inGame = menu->getInGameManager();
    if (auto* soldier = dynamic_cast<SoldierPage*>(inGame ? inGame->getSoldierPage() : nullptr))
      text += tes2::formatString("State soldierPose %d\n", soldier->getSoldierPose());
    text += tes2::formatString("State hitIndication %g\n", menu->hitIndicationTime);
    // The rounds in the magazine, the magazine size and the spare magazines the HUD shows.
    if (auto* ammo = dynamic_cast<PrimaryAmmoPage*>(inGame ? inGame->getPrimaryAmmoPage() : nullptr))
      text += tes2::formatString("State hudAmmo %d of %d spare %d\n", ammo->getPrimaryAmmo(), ammo->getMaxPrimaryAmmo(),
                                 ammo->getPrimaryMag());
    // The tool tip on the HUD now, by its number.
    if (auto* tip = dynamic_cast<ToolTipPage*>(inGame ? inGame->getToolTipPage() : nullptr))
      text += tes2::formatString("State toolTip %d showing %d\n", tip->getToolTipIndex(), tip->isShowing() ? 1 : 0);
  }
  if (tes2::net::NetworkDescriptorManager* descriptors = tes2::net::g_networkDescriptorManager)
    text += tes2::formatString("State interpolation %u extrapolation %u\n", descriptors->interpolationTime(),
                               descriptors->extrapolationTime());
  // The wind particles drift with and the mean velocity of the live particles.
  const tes2::Vec3 wind = tes2::geom::getWind();
  text += tes2::formatString("State wind %g %g %g\n", wind.x, wind.y, wind.z);
  const tes2::Vec3 drift = tes2::geom::ParticleSystemGeometry::meanLiveParticleVelocity();
  text += tes2::formatString("State particles %d velocity %g %g %g\n",
                             tes2::geom::ParticleSystemGeometry::liveParticleCount(), drift.x, drift.y, drift.z);
  const tes2::Vec3 scroll = tes2::geom::PatchSubShaderBuilder::waterScroll();
  text += tes2::formatString("State waterScroll %g %g %g\n", scroll.x, scroll.y, scroll.z);
  // The files of the running level's folder the program opened or looked for.
  const std::string& level = tes2::geom::getLevelFolder();
  if (!level.empty())
    for (const std::string& path : tes2::g_loadStat->openedPaths())
      if (path.compare(0, level.size(), level) == 0) text += "State levelFile " + path + "\n";
  // The world's top-level objects, as a server operator would list them:
  // template, position, id (this machine's: one object across reports) and,
  // for armoured ones, hit points. A client lists what the server sent it:
  // its team mates always (the map shows them), others within sight.
  if (tes2::world::IObjectManager* objects = tes2::world::g_objectManager) {
    for (const auto& [id, object] : objects->getAllObjects()) {
      tes2::world::IObjectTemplate* kind = object ? object->getTemplate() : nullptr;
      if (!kind || object->getParent()) continue;
      const tes2::Vec3 at = object->getPosition();
      text += tes2::formatString("State object %s %g/%g/%g id %d", kind->getName().c_str(), at.x, at.y, at.z,
                                 static_cast<int>(id));
      auto* armor = static_cast<tes2::world::IArmor*>(
          object->getComponent(tes2::world::CIArmor, tes2::world::IID_IArmor));
      if (armor) text += tes2::formatString(" hp %g", armor->getHitPoints());
      // A vehicle a soldier got into: its driver's place holds him.
      auto* place = tes2::queryAs<tes2::world::IPlayerControlObject>(object, tes2::world::IID_IPlayerControlObject);
      if (place && place->getPlayer() && place->getOccupant()) text += " driven";
      // The rounds its fire arms fired, projectiles or shots the AI decided.
      if (place) {
        int32_t fired = 0;
        for (tes2::world::IObject* weapon : place->getWeapons())
          if (const auto* arm = dynamic_cast<const FireArmsImpl*>(weapon)) fired += arm->getShotsFired();
        if (fired > 0) text += tes2::formatString(" fired %d", static_cast<int>(fired));
      }
      // A guided shot: how far its flight turned to follow its gunner's sight, in degrees.
      if (const auto* shot = dynamic_cast<const ProjectileImpl*>(object); shot && shot->getSteeredAngle() > 0.0f)
        text += tes2::formatString(" steered %g", shot->getSteeredAngle());
      // A portal passer inside a cell: the cell it last walked into through a doorway.
      if (tes2::world::PortalPasser* passer = tes2::world::portalPasserOf(object))
        if (tes2::world::IObject* cell = passer->getCurrentCell(); cell && cell->getTemplate())
          text += tes2::formatString(" inside %s", cell->getTemplate()->getName().c_str());
      // Out of the world: a pooled projectile between its flights.
      text += (object->getFlags() & tes2::world::OFDisabled) != 0 ? " off\n" : "\n";
    }
  }
  // Each control point: who owns it, its state (1 neutral, 2 losing, 3 taking,
  // 4 held), the team taking it and where it counts players.
  if (tes2::world::IObjectManager* objects = tes2::world::g_objectManager)
    for (tes2::world::IObject* object : objects->getControlPoints())
      if (auto* point = dynamic_cast<ControlPointImpl*>(object); point && point->getTemplate()) {
        const tes2::Vec3 at = point->getPosition();
        text += tes2::formatString("State controlPoint %s owner %d state %d taking %d at %g/%g/%g radius %g\n",
                                   point->getTemplate()->getName().c_str(), static_cast<int>(point->getOwner()),
                                   static_cast<int>(point->getState()), static_cast<int>(point->getTakingTeam()),
                                   at.x, at.y, at.z, point->getCaptureRadius());
      }
  // What the world holds by kind, carried parts included, those of a kind
  // at no hit points apart: spent objects that are never freed pile up here.
  if (tes2::world::IObjectManager* objects = tes2::world::g_objectManager) {
    std::map<std::string, std::pair<int, int>> kinds;
    for (const auto& [id, object] : objects->getAllObjects()) {
      tes2::world::IObjectTemplate* kind = object ? object->getTemplate() : nullptr;
      if (!kind) continue;
      auto& [live, dead] = kinds[kind->getName()];
      ++live;
      auto* armor = static_cast<tes2::world::IArmor*>(
          object->getComponent(tes2::world::CIArmor, tes2::world::IID_IArmor));
      if (armor && armor->getHitPoints() <= 0.0f) ++dead;
    }
    text += tes2::formatString("State objects %d\n", static_cast<int>(objects->getAllObjects().size()));
    for (const auto& [name, counts] : kinds)
      text += tes2::formatString("State objectKind %s %d dead %d\n", name.c_str(), counts.first, counts.second);
  }
  // The server's networked objects and the next automatic network id; per
  // connection, the ghost ids in use and the objects refused one since the
  // shortage was last logged.
  if (auto* server = dynamic_cast<GameServer*>(static_cast<tes2::world::IGame*>(tes2::world::g_game))) {
    if (tes2::net::NetworkDescriptorManager* descriptors = tes2::net::g_networkDescriptorManager)
      text += tes2::formatString("State networkIds %d next %d\n", static_cast<int>(descriptors->descriptors().size()),
                                 static_cast<int>(descriptors->nextNetworkId()));
    // The projectiles of each kind of firer that struck and damaged armour.
    for (const auto& [firerId, hits] : server->projectileHits()) {
      tes2::world::IObjectTemplate* firer =
          tes2::world::g_objectTemplateManager ? tes2::world::g_objectTemplateManager->getTemplateById(firerId) : nullptr;
      if (firer) text += tes2::formatString("State hits %s %d\n", firer->getName().c_str(), static_cast<int>(hits));
    }
    for (auto& [id, record] : server->connections())
      if (tes2::net::GhostManager* ghosts = record.connection ? record.connection->ghostManager() : nullptr)
        text += tes2::formatString("State ghostIds %d used %d short %d\n", static_cast<int>(id),
                                   static_cast<int>(ghosts->ghostCount()),
                                   static_cast<int>(ghosts->unloggedShortage()));
  }
  // The players the game holds, humans and bots apart.
  if (tes2::world::IPlayerManager* players = tes2::world::g_playerManager) {
    const int32_t humans = players->countHumanPlayers();
    text += tes2::formatString("State players %d bots %d\n", humans, players->getPlayerCount() - humans);
    // Each human player and the top-level object he is in (-1 for none), by
    // this machine's object ids: the object lines show his soldier's state.
    // On a server with bots, that object's side to the AI (-1 for none) and
    // how many bots remember it.
    for (tes2::world::IPlayer* player : players->getPlayerList()) {
      if (!player || player->isBot()) continue;
      tes2::world::IObject* in = player->getVehicle();
      if (in) in = tes2::world::getRootParent(in);
      text += tes2::formatString("State humanPlayer %d %s in %d", static_cast<int>(player->getId()),
                                 player->getName().c_str(), in ? static_cast<int>(in->getId()) : -1);
      ai::AIObjectAdapter* seen = ai::aiObjectOf(in);
      if (ai::IBotManager* bots = ai::IBotManager::instance(); bots && seen) {
        int knownBy = 0;
        for (uint32_t i = 0; i < bots->getBotCount(); ++i) {
          const ai::Bot* bot = bots->getBotAt(i);
          if (!bot) continue;
          for (const ai::SensedInfo* enemy : bot->getEnemyInfos()) {
            const ai::AIObjectInformation* information = ai::resolveAIObject(enemy->handle);
            if (information && information->getAIObject() == seen) {
              ++knownBy;
              break;
            }
          }
        }
        text += tes2::formatString(" side %d knownBy %d", static_cast<int>(seen->getSide()), knownBy);
      }
      text += "\n";
    }
  }
  // A client's copies of the other players: id, name and the templates of
  // the object each controls here and of his soldier ("-" for none).
  if (auto* client = dynamic_cast<GameClient*>(tes2::world::g_game.get())) {
    auto kindOf = [](tes2::world::IObject* object) {
      tes2::world::IObjectTemplate* kind = object ? object->getTemplate() : nullptr;
      return kind ? kind->getName() : std::string("-");
    };
    // The ghosts that sleeping physics rests this step.
    text += tes2::formatString("State sleepingGhosts %d\n", static_cast<int>(client->getSleepingGhostCount()));
    for (const auto& [id, player] : client->remotePlayers()) {
      if (!player) continue;
      // The weapon his soldier holds here ("-" for none): the kit his creation or his spawn named.
      auto* held = dynamic_cast<KsSoldierImpl*>(player->getDefaultVehicle());
      text += tes2::formatString("State remotePlayer %d %s controls %s soldier %s holds %s\n", static_cast<int>(id),
                                 player->getName().c_str(), kindOf(player->getVehicle()).c_str(),
                                 kindOf(player->getDefaultVehicle()).c_str(),
                                 kindOf(held ? held->getItem(held->activeItem) : nullptr).c_str());
      // Where his soldier is seen from the local view: the bearing (degrees
      // right of the view's middle) and distance, and, when in front, his
      // position (a standing soldier's is at his hips) and the point a metre
      // under it on the screen.
      tes2::world::IObject* soldier = player->getDefaultVehicle();
      tes2::IRenderView* view = tes2::getLocalPlayerRenderView();
      if (!soldier || !view) continue;
      const tes2::Vec3 at = soldier->getPosition();
      const tes2::Vec3 d = at - view->getCameraMatrix().row(3);
      const tes2::Mat4& v = view->getViewMatrix();
      const float right = d.x * v.at(0, 0) + d.y * v.at(1, 0) + d.z * v.at(2, 0);
      const float ahead = d.x * v.at(0, 2) + d.y * v.at(1, 2) + d.z * v.at(2, 2);
      text += tes2::formatString("State remoteSoldierSeen %s bearing %g distance %g", player->getName().c_str(),
                                 std::atan2(right, ahead) * 57.29578f, std::hypot(d.x, d.y, d.z));
      tes2::Vec3 middle, below;
      if (tes2::RenderView::worldToScreen(at, middle, view) &&
          tes2::RenderView::worldToScreen(at - tes2::Vec3(0.0f, 1.0f, 0.0f), below, view))
        text += tes2::formatString(" at %g/%g metreBelow %g/%g", middle.x, middle.y, below.x, below.y);
      text += "\n";
    }
  }
  // The speed under which the bots take an object for an obstacle rather
  // than a threat (-1 before the strategic AI is made), as the level set it.
  if (ai::AIConsole* console = ai::AIConsole::instance())
    text += tes2::formatString("State aiThresholdSpeed %g\n", console->getThresholdSpeed());
  // What the bot scripts did in the AI's last frame, a line each of the
  // script system's message: the scripts running and what each statement said.
  if (ai::BotScriptSystem* scripts = ai::BotScriptSystem::instance()) {
    const std::string& message = scripts->getMessage();
    for (size_t at = 0; at < message.size();) {
      const size_t end = std::min(message.find('\n', at), message.size());
      text += "State botScripts " + message.substr(at, end - at) + "\n";
      at = end + 1;
    }
  }
  // Where each bot's order leads (0/0/0 without one), as the AI's bot query
  // answers it; and the bot's level of detail (0 full, 1 medium, 2 light), the
  // behaviour in force ("-" while none) and where its soldier stands.
  if (ai::AIConsole* console = ai::AIConsole::instance())
    if (ai::IBotManager* bots = ai::IBotManager::instance())
      for (uint32_t index = 0; index < bots->getBotCount(); ++index) {
        const tes2::Vec3 goal = console->getBotGoalPosition(index);
        text += tes2::formatString("State botGoal %u %g/%g/%g\n", index, goal.x, goal.y, goal.z);
        ai::Bot* bot = bots->getBotAt(index);
        if (!bot) continue;
        const ai::BehaviourRegistry* registry = ai::getBehaviourRegistry();
        const std::string behaviour =
            registry ? registry->getBehaviourName(bot->getBotSettings().behaviourId) : std::string();
        const tes2::Vec3 at = console->getBotPosition(index);
        text += tes2::formatString("State botMind %u lod %d behaviour %s at %g/%g/%g\n", index,
                                   static_cast<int>(bot->getLodLevel()), behaviour.empty() ? "-" : behaviour.c_str(),
                                   at.x, at.y, at.z);
        // Its debug view's level-of-detail line: whether the physics of the
        // object it controls runs (stopped while the bot places it below
        // full detail).
        bot->refreshPhysicsView();
        text += tes2::formatString("State botPhysics %u %s\n", index,
                                   ai::lodLevelLine(bot->getLodLevel(), bot->debugView()).c_str());
        // Whether the bot runs a plan, and whether its plan lock is set.
        text += tes2::formatString("State botPlan %u plan %d locked %d\n", index, bot->hasScript() ? 1 : 0,
                                   bot->isPlanLocked() ? 1 : 0);
        // A plan that walks on along a direction: how many of its points
        // (the leg's end last) the bot has passed, and whether he now turns
        // to face the direction.
        {
          std::vector<const ai::BAPStatement*> statements;
          ai::BotScript* plan = bot->getBotScript();
          // The plan's shape only: its conditions may point at equipment the
          // bot has lost since its last step.
          ai::PlanPrinter(plan ? plan->asStatement() : nullptr).collectStatements(statements);
          for (const ai::BAPStatement* statement : statements)
            if (const auto* move = dynamic_cast<const ai::BAPAMoveToDirection*>(statement))
              text += tes2::formatString("State botDirection %u passed %d facing %d\n", index,
                                         static_cast<int>(move->getPassed()), move->isFacing() ? 1 : 0);
        }
        // The kind of the bot's move order (-1 without one) and, for the orders
        // to a landing zone, whether the order counts the zone as reached, and
        // the waypoints a waypoint landing order has still to pass.
        if (const ai::BotOrder* order = bot->getOrder()) {
          const auto* waypointLanding = dynamic_cast<const ai::WaypointLandingOrder*>(order);
          const auto* zoneLanding = dynamic_cast<const ai::LandingZoneOrder*>(order);
          const int reached = waypointLanding ? (waypointLanding->hasArrived() ? 1 : 0)
                              : zoneLanding   ? (zoneLanding->isInside() ? 1 : 0)
                                              : -1;
          std::vector<tes2::Pos3> waypoints;
          if (waypointLanding) waypointLanding->waypointPositions(waypoints);
          const std::string in = strategicAreaName(index, bot->getSide(), false);
          const std::string to = strategicAreaName(index, bot->getSide(), true);
          text += tes2::formatString("State botOrder %u kind %d range %g reached %d waypoints %d areas %s %s\n", index,
                                     static_cast<int>(order->getKind()), order->getRange(), reached,
                                     static_cast<int>(waypoints.size()), in.c_str(), to.c_str());
        } else {
          text += tes2::formatString("State botOrder %u kind -1\n", index);
        }
        // The pose the bot holds (1 standing, 2 crouching, 3 lying), the danger
        // it feels and how many things it remembers: at light detail a walk
        // chooses its pose from that count, not from the danger.
        text += tes2::formatString("State botPose %u %d danger %g memory %g\n", index, bot->getPose(), bot->getDanger(),
                                   bot->getMemoryCount());
        // A bot in an aircraft: still in its take-off, or flying, with the
        // speed, top speed and height over the ground its flight reads, the
        // flight inputs it holds, whether it turns back to the middle and the
        // longest time between two of its plan steps since the last report,
        // the sines of its nose's rise and of its bank to the right, and the
        // angles (radians) at which the air meets its wing and its side, and the
        // side its turn back turns to (1 right, -1 left, 0 none chosen), and the
        // height of its up axis: the bank's sine alone does not tell a plane
        // banked 60 degrees from one rolled over to 120; then how far off the
        // nearest other aircraft is, and how much higher (none: -1 and 0).
        if (const ai::AIObjectInformation* held = ai::resolveAIObject(bot->getEquipment());
            held && held->hasType(ai::ITAir)) {
          ai::VehicleBody body;
          const bool known = bot->getVehicleBody(body);
          const tes2::io::PlayerInputState& input = bot->inputState();
          const ai::PlaneFlight& flight = bot->getFlight();
          const tes2::Vec3 off = flight.trafficAt - body.position;
          const float traffic = known && flight.traffic ? std::sqrt(tes2::dot(off, off)) : -1.0f;
          const float climb = known && flight.traffic ? off.y : 0.0f;
          text += tes2::formatString(
              "State botFlight %u %s speed %g of %g above %g roll %g pitch %g yaw %g throttle %g back %d gap %g "
              "nose %g bank %g alpha %g slip %g side %g up %g traffic %g %g\n",
              index,
              bot->getFlight().airborne ? "airborne" : "takeoff",
              known ? std::sqrt(tes2::dot(body.velocity, body.velocity)) : -1.0f, known ? body.maxSpeed : -1.0f,
              known ? bot->getTerrain().getHeightAbove(body.position) : -1.0f, input.values[tes2::io::c_PIRoll],
              input.values[tes2::io::c_PIPitch], input.values[tes2::io::c_PIYaw], input.values[tes2::io::c_PIThrottle],
              bot->getFlight().turningBack ? 1 : 0, bot->getFlight().longestGap, known ? body.forward.y : 0.0f,
              known ? -body.right.y : 0.0f,
              known ? std::atan2(-tes2::dot(body.velocity, body.up), tes2::dot(body.velocity, body.forward)) : 0.0f,
              known ? std::atan2(tes2::dot(body.velocity, body.right), tes2::dot(body.velocity, body.forward)) : 0.0f,
              bot->getFlight().turnSide, known ? body.up.y : 0.0f, traffic, climb);
          bot->getFlight().longestGap = 0.0f;
        }
        // The vehicle place the bot holds: its template, its place number (0 the
        // driver's), the id of the vehicle it belongs to and the rounds the
        // place's own weapons fired (a gunner's place is not the vehicle's object,
        // whose line counts only the driver's weapons), what the bot's last
        // round went at and the place's speed as the AI sees it.
        if (const ai::AIObjectInformation* held = ai::resolveAIObject(bot->getEquipment()))
          if (tes2::world::IObject* object = held->getAIObject() ? held->getAIObject()->getWorldObject() : nullptr)
            if (auto* place = tes2::queryAs<tes2::world::IPlayerControlObject>(
                    object, tes2::world::IID_IPlayerControlObject);
                place && object->getTemplate()) {
              tes2::world::IObject* vehicle = tes2::world::getRootParent(object);
              int32_t fired = 0;
              for (tes2::world::IObject* weapon : place->getWeapons())
                if (const auto* arm = dynamic_cast<const FireArmsImpl*>(weapon)) fired += arm->getShotsFired();
              const ai::MobileInformationPart* mobile = ai::mobilePartOf(held->getPart(2));
              text += tes2::formatString("State botSeat %u %s %d of %d fired %d at %s speed %g\n", index,
                                         object->getTemplate()->getName().c_str(), static_cast<int>(place->getPcoId()),
                                         static_cast<int>(vehicle ? vehicle->getId() : object->getId()),
                                         static_cast<int>(fired), bot->getRoundTarget().c_str(),
                                         mobile ? mobile->getSpeed() : 0.0f);
            }
        // The bot's smoothed move and fire levels, which its behaviours feed
        // (those that never run a plan too), and the object it targets.
        {
          const ai::AIObjectInformation* target = ai::resolveAIObject(bot->getTarget());
          const std::string targetName =
              target && target->getAIObject() ? target->getAIObject()->getTemplateName() : std::string();
          text += tes2::formatString("State botLevels %u move %g fire %g target %s\n", index, bot->getMoveLevel(),
                                     bot->getUtilityLevel(), targetName.empty() ? "-" : targetName.c_str());
        }
        // The utility each of its behaviours holds, by name, over the weight the
        // bot gives the behaviour: the choice latches the highest utility.
        {
          std::string line = tes2::formatString("State botUtility %u", index);
          const std::vector<float>& weights = bot->getBehaviourWeights();
          for (size_t kind = 0; kind < bot->getBehaviourSlots(); ++kind)
            if (const ai::BehaviourPart* part = bot->getBehaviour(static_cast<int32_t>(kind))) {
              const std::string name = registry ? registry->getBehaviourName(part->getBehaviourId()) : std::string();
              line += tes2::formatString(" %s %g/%g", name.empty() ? "-" : name.c_str(), part->getUtility(*bot),
                                         kind < weights.size() ? weights[kind] : 0.0f);
            }
          text += line + "\n";
        }
        // Each change of the object the bot controls since the last report: the
        // behaviour chosen when it came, the place left and the place taken,
        // each with its vehicle's id.
        for (const ai::Bot::EquipmentChange& change : bot->takeEquipmentChanges()) {
          const std::string by = registry ? registry->getBehaviourName(change.behaviourId) : std::string();
          text += tes2::formatString("State botChanged %u behaviour %s from %s of %d to %s of %d\n", index,
                                     by.empty() ? "-" : by.c_str(),
                                     change.fromTemplate.empty() ? "-" : change.fromTemplate.c_str(),
                                     static_cast<int>(change.fromVehicle),
                                     change.toTemplate.empty() ? "-" : change.toTemplate.c_str(),
                                     static_cast<int>(change.toVehicle));
        }
        // The damage the bot sent at soldiers no bot plays (the players'), and at the
        // others, that it remembers; and all it sent at the players, a dead target's too.
        float toPlayers = 0.0f, toBots = 0.0f;
        for (const ai::SensedInfo* enemy : bot->getEnemyInfos()) {
          const ai::AIObjectInformation* information = ai::resolveAIObject(enemy->handle);
          float sent = 0.0f;
          for (float damage : enemy->firedDamage) sent += damage;
          (information && ai::Bot::isPlayersSoldier(*information) ? toPlayers : toBots) += sent;
        }
        text += tes2::formatString("State botSent %u players %g bots %g playersInAll %g\n", index, toPlayers, toBots,
                                   bot->getSentAtPlayers());
        // The infantry fire plans that ended since the last report: the detail
        // the bot had, the burst, the rounds spent, how long each ran and the
        // weapon's seconds from one shot to the next.
        for (const ai::Bot::FirePlanRun& plan : bot->takeEndedFirePlans()) {
          const std::string next = registry && plan.next >= 0 ? registry->getBehaviourName(plan.next) : std::string();
          text += tes2::formatString(
              "State botFirePlan %u lod %d burst %d rounds %d lasted %g interval %g %s next %s target %s steps %d "
              "firing %d other %d unready %d walked %g\n",
              index, plan.lod, plan.burst, plan.rounds, plan.lasted, plan.interval, ai::Bot::firePlanEndName(plan.end),
              next.empty() ? "-" : next.c_str(), plan.targetAlive ? "alive" : "gone", plan.steps, plan.firing,
              plan.otherWeapon, plan.unready, plan.walked);
        }
        // The bot's active path: its cache (0 to 2 the requests', 4 the
        // avoidance's), its state (0 strategic search, 1 local, 2 complete,
        // 3 none), the local points it holds and the first (which a bot at
        // light detail steps to), the goal, whether a search runs or waits for
        // a free search, and the searches begun afresh since the last report.
        {
          ai::BotPaths& paths = bot->getPaths();
          const ai::PathCache& active = paths.active();
          const ai::MapPos first = active.local.empty() ? ai::MapPos{} : active.local.front();
          const ai::IBotManagerSettings* settings = ai::IBotManagerSettings::instance();
          const bool waiting = settings && settings->getPathWaiting(index);
          text += tes2::formatString("State botPath %u cache %d state %d local %d first %d/%d goal %g/%g search %d "
                                     "waiting %d fresh %u\n",
                                     index, static_cast<int>(paths.getActiveCache()), static_cast<int>(active.state),
                                     static_cast<int>(active.local.size()), static_cast<int>(first.x),
                                     static_cast<int>(first.z), active.goalX, active.goalZ,
                                     paths.getRunningSearch() >= 0 ? 1 : 0, waiting ? 1 : 0,
                                     paths.takeFreshRequests());
        }
        // The slow objects the bot's paths go round (a vehicle it walked
        // into, the objects around it) and whether its order's point lies in one.
        {
          ai::PotentialObstacles& obstacles = bot->potentialObstacles();
          std::vector<ai::AIObjectHandle> handles;
          obstacles.getHandles(handles);
          if (!handles.empty()) {
            std::string list;
            for (ai::AIObjectHandle handle : handles) {
              const ai::AIObjectInformation* information = ai::resolveAIObject(handle);
              tes2::world::IObject* object =
                  information && information->getAIObject() ? information->getAIObject()->getWorldObject() : nullptr;
              list += " " + (object ? std::to_string(object->getId()) : std::string("-"));
            }
            text += tes2::formatString("State botObstacles %u circles %d blocked %d objects%s\n", index,
                                       static_cast<int>(obstacles.circles().size()), obstacles.orderBlocked() ? 1 : 0,
                                       list.c_str());
          }
        }
        // A bot taking cover: the object it makes for ("-" on a crawl to low
        // ground), that object's place and size, where its plan leads and
        // within what distance it is there, what the bot is (a soldier, or
        // the vehicle it drives), the threat it hides from, the point
        // behind the object that its choice found and the plan's step that
        // runs (a soldier's: 0 the turn to face the threat, 2 the run or crawl;
        // -1 between plans), where the bot was when it made for this cover and
        // the object's outline on the ground ("-" without one).
        ai::CoverInForce cover;
        if (ai::coverInForce(*bot, cover)) {
          std::string outline;
          for (const tes2::Vec2& point : cover.coverOutline) outline += tes2::formatString(" %g/%g", point.x, point.y);
          text += tes2::formatString(
              "State botCover %u %s %g/%g/%g radius %g to %g/%g within %g by %s threat %g/%g/%g point %g/%g step %d "
              "from %g/%g outline%s\n",
              index, cover.hasCover ? cover.coverKind.c_str() : "-", cover.coverPosition.x, cover.coverPosition.y,
              cover.coverPosition.z, cover.coverRadius, cover.destination.x, cover.destination.z, cover.arrivalRadius,
              cover.ownKind.c_str(), cover.threat.x, cover.threat.y, cover.threat.z, cover.coverPoint.x,
              cover.coverPoint.z, cover.step, cover.from.x, cover.from.z, outline.empty() ? " -" : outline.c_str());
        }
        // The cover plans' arrivals since the last report: the bot's move ended
        // within the plan's reach of where it led.
        for (const ai::Bot::CoverArrival& arrival : bot->takeCoverArrivals())
          text += tes2::formatString(
              "State botCoverArrival %u %s %g/%g/%g radius %g to %g/%g within %g by %s from %g/%g at %g/%g\n", index,
              arrival.coverKind.c_str(), arrival.coverPosition.x, arrival.coverPosition.y, arrival.coverPosition.z,
              arrival.coverRadius, arrival.destination.x, arrival.destination.z, arrival.arrivalRadius,
              arrival.ownKind.c_str(), arrival.from.x, arrival.from.z, arrival.at.x, arrival.at.z);
        // A bot scouting: the sector it chose, where its plan looks and where its view points.
        ai::ScoutInForce scout;
        if (ai::scoutInForce(*bot, scout))
          text += tes2::formatString("State botScout %u sector %d look %g/%g/%g view %g/%g/%g\n", index, scout.sector,
                                     scout.look.x, scout.look.y, scout.look.z, scout.view.x, scout.view.y,
                                     scout.view.z);
        // A bot breaking away in its aircraft: whether it still rolls, to which
        // side (0 right, 1 left) and how far, the point it then flies to and
        // how strongly the threats weigh.
        ai::EvadeInForce evade;
        if (ai::evadeInForce(*bot, evade))
          text += tes2::formatString("State botEvade %u %s side %g rolled %g to %g/%g/%g radius %g utility %g\n",
                                     index, evade.rolling ? "rolling" : "flying", evade.side, evade.rolled,
                                     evade.point.x, evade.point.y, evade.point.z, evade.radius, evade.utility);
        // A driver firing by driving for his vehicle's gunner: the target (its
        // template and id), whether he still closes in (line 0) or has it in
        // sight (1) or remembered with a free shot (2), and whether he backs
        // away from it.
        ai::DriverFireInForce driving;
        if (ai::driverFireInForce(*bot, driving)) {
          const ai::AIObjectInformation* target = ai::resolveAIObject(driving.target);
          tes2::world::IObject* targetObject =
              target && target->getAIObject() ? target->getAIObject()->getWorldObject() : nullptr;
          text += tes2::formatString("State botDriverFire %u target %s %d line %d close %d\n", index,
                                     targetObject ? target->getAIObject()->getTemplateName().c_str() : "-",
                                     targetObject ? static_cast<int>(targetObject->getId()) : -1,
                                     static_cast<int>(driving.line), driving.tooClose ? 1 : 0);
        }
        // A bot healing: its patient (the object's id), whether that is itself,
        // the patient's health as the AI reads it, and how far off he is.
        ai::MedicInForce medic;
        if (ai::medicInForce(*bot, medic))
          text += tes2::formatString(
              "State botMedic %u patient %d self %d health %g distance %g weapon %d holding %d firing %d\n", index,
              medic.patientId, medic.self ? 1 : 0, medic.health, medic.distance, medic.weapon, medic.holding,
              medic.firing ? 1 : 0);
        // A bot changing its place: what it makes for (template, id and where,
        // "-" and -1 for none), how far off, and whether it presses its own
        // vehicle's entry input.
        if (const ai::BehaviourPart* part = bot->getCurrentBehaviour())
          if (const auto* change = dynamic_cast<const ai::ChangeGenerator*>(part->getGenerator())) {
            const ai::AIObjectInformation* target = ai::resolveAIObject(change->getChangeTarget(bot->getIndex()));
            const ai::AIObjectInformation* own = ai::resolveAIObject(bot->getEquipment());
            tes2::world::IObject* object =
                target && target->getAIObject() ? target->getAIObject()->getWorldObject() : nullptr;
            const tes2::Vec3 at = object ? target->getPosition() : tes2::Vec3{};
            const tes2::Vec3 d = own && object ? at - own->getPosition() : tes2::Vec3{};
            text += tes2::formatString("State botChange %u target %s %d at %g/%g/%g distance %g approach %d\n", index,
                                       object ? target->getAIObject()->getTemplateName().c_str() : "-",
                                       object ? static_cast<int>(object->getId()) : -1, at.x, at.y, at.z,
                                       std::sqrt(d.x * d.x + d.z * d.z),
                                       change->getApproach(bot->getIndex()) ? 1 : 0);
          }
      }
  // The notes of shot impacts the bots were given.
  if (ai::AIMain* ai = ai::getAIMain())
    if (const ai::ShotTracker* shots = ai->getShotTracker())
      text += tes2::formatString("State impactNotes %u\n", shots->getImpactNoteCount());
  // The game server's debug lines and the trees' sway clock.
  if (auto* server = dynamic_cast<GameServer*>(static_cast<tes2::world::IGame*>(tes2::world::g_game)))
    text += tes2::formatString("State debugLines %d\n", static_cast<int>(server->debugLines().count()));
  if (tes2::geom::TreeRenderer* trees = tes2::geom::treeRenderer())
    text += tes2::formatString("State treeTime %g\n", trees->getTime());
  // The teams' tickets, as the scoreboard shows them.
  if (ScoreManager* scores = scoreManager())
    text += tes2::formatString("State tickets %d %d\n", scores->getTeam(1).getTickets(), scores->getTeam(2).getTickets());
  // The round: the game status, the winning team and the victory type.
  if (tes2::world::g_game) {
    ScoreManager* scores = scoreManager();
    text += tes2::formatString("State round %d winner %d victory %d\n", tes2::world::g_game->getGameStatus(),
                               scores ? scores->getWinner() : -1, scores ? scores->getVictoryType() : 0);
  }
  // The menu's mode (front end 0, in game 1, map 2, loading 3) and the
  // loading screen's state ("LoadState" of the join page).
  if (menus::KsMenu* menu = menus::menu()) text += tes2::formatString("State menuMode %d\n", menu->currentMode);
  // The menus shown (1) over the game or in its place, or the game alone (0).
  if (menus::KsMenu* menu = menus::menu(); menu && menu->getLinks().application)
    text += tes2::formatString("State menuShown %d\n", menu->getLinks().application->isMenuActive() ? 1 : 0);
  // The campaign page's levels as its list shows them (the level, its row's
  // opacity: half for a level played, and its title), and whether it begins anew.
  if (menus::KsMenu* menu = menus::menu())
    if (auto* single = dynamic_cast<menus::SinglePlayerPage*>(menu->getPages().singlePlayer))
      if (menus::CampaignPage* campaign = single->campaign(); campaign && campaign->getLevelsList()) {
        const glyx::KsListBoxData& levels = *campaign->getLevelsList();
        // The list's columns hold its lines' cells: column 2 the level, column 0 its title.
        const unsigned lines = levels.rows.empty() ? 0u : static_cast<unsigned>(levels.rows[0]->cells.size());
        for (unsigned line = 0; line < lines; ++line) {
          float red = 0, green = 0, blue = 0, alpha = 0;
          levels.getCellColor(0, line, red, green, blue, alpha);
          // The title as drawn: the lexicon's text of the level's name.
          std::string title;
          for (char16_t unit : levels.getWideCellText(0, line)) title += unit < 0x80 ? static_cast<char>(unit) : '?';
          text += tes2::formatString("State campaignLevel %s alpha %g title %s\n", levels.getCellText(2, line).c_str(),
                                     alpha, title.c_str());
        }
        text += tes2::formatString("State campaign new %d finished %d\n", campaign->isNewCampaign() ? 1 : 0,
                                   campaign->isFinished() ? 1 : 0);
      }
  if (menus::FrontEndManager* pages = menus::frontEndManager())
    if (auto* join = dynamic_cast<menus::IMenuJoinPage*>(pages->getJoinPage())) {
      text += tes2::formatString("State loadState %d\n", static_cast<int>(join->getLoadState()));
      // Whether the join's password prompt is up.
      text += tes2::formatString("State showPassword %d\n", join->getShowPassword() ? 1 : 0);
      // Whether the menus show that the client waits for its restarting server.
      if (auto* page = dynamic_cast<JoinPage*>(join))
        text += tes2::formatString("State waitingForServer %d\n", page->isWaitingForServerShown() ? 1 : 0);
    }
  // The menu host's info line ("ShowInfoText": 3 the join page's) and its text.
  if (menus::KsMenu* menu = menus::menu()) {
    std::string info;
    for (char16_t unit : menu->infoText) info += unit < 0x80 ? static_cast<char>(unit) : '?';
    text += tes2::formatString("State infoText %d %s\n", static_cast<int>(menu->showInfoTextValue), info.c_str());
  }
  // The map over the whole screen (1) or not (0).
  if (menus::KsMenu* menu = menus::menu()) text += tes2::formatString("State fullscreenMap %d\n", menu->getFullscreenMap() ? 1 : 0);
  // Where the menus' pointer is (window pixels), when one is drawn: a click
  // that chose nothing shows whether the pointer was where the mouse went.
  if (menus::KsMenu* menu = menus::menu())
    if (menu->getPointerNode() && menu->getSystem()) {
      const glyx::Point at = menu->getSystem()->getPointerPosition();
      text += tes2::formatString("State menuPointer %d %d\n", static_cast<int>(at.x + 400.0f),
                                 static_cast<int>(at.y + 300.0f));
    }
  // The spawn screen's pickable groups, where the map draws them (window pixels).
  if (menus::KsMenu* menu = menus::menu())
    if (auto* hud = dynamic_cast<KsHudNode*>(menu->getHudNode()))
      for (const KsHudNode::DrawnSpawnGroup& dot : hud->drawnSpawnGroups())
        text += tes2::formatString("State spawnGroupDot %d %d %d\n", dot.number, static_cast<int>(dot.x + 400.0f),
                                   static_cast<int>(dot.y + 300.0f));
  // The group the map's click chose, and the one the local player holds (on a
  // client, as the server last sent it): a spawn that never comes shows which side lost it.
  if (menus::KsMenu* menu = menus::menu())
    if (auto* hud = dynamic_cast<KsHudNode*>(menu->getHudNode()))
      if (KsPlayer* own = asKsPlayer(local))
        text += tes2::formatString("State spawnChoice chosen %d held %d team %d alive %d\n", hud->getChosenSpawnGroup(),
                                   own->getSpawnGroup(), own->getTeam(), own->isAlive() ? 1 : 0);
  text += "State end\n";
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
}

}  // namespace orka::ks
