// Replaying the local player's unacknowledged actions on top of the server's
// state, and the local item and camera keys.
#include "engine/io/InputState.h"
#include "engine/net/NetworkDescriptorManager.h"
#include "engine/net/ObjectTree.h"
#include "engine/net/PlayerAction.h"
#include "engine/net/PlayerActionBuffer.h"
#include "engine/net/PredictionMode.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPlayer.h"
#include "game/client/ClientPrediction.h"
#include "game/client/GameClient.h"
#include "game/players/KsPlayer.h"

namespace orka::ks {

namespace net = tes2::net;
namespace world = tes2::world;
using tes2::io::PlayerInputState;

// The predicted object's tree, stepped once per replayed action.
class GameClientReplay final : public IReplayWorld {
 public:
  GameClientReplay(GameClient& client, world::IObject* object, float stepLength, bool soldier, bool playing,
                   int32_t& actionNumber, int32_t& tick, double& clock, bool& soldierPrediction)
      : m_client(client),
        m_object(object),
        m_stepLength(stepLength),
        m_soldier(soldier),
        m_playing(playing),
        m_actionNumber(actionNumber),
        m_tick(tick),
        m_clock(clock),
        m_soldierPrediction(soldierPrediction) {}

  // The ghost stream read the server's state straight into the object before
  // it called us; there is nothing left to put back.
  void restoreServerState() override {}
  // The soldier keeps no replay state of its own.
  void setReplaying(bool) override {}

  void replayStep(const net::PlayerAction& action, const PlayerInputState& input) override {
    KsPlayer* player = m_client.getLocalPlayer();
    m_actionNumber = action.sequence;
    m_soldierPrediction = m_soldier && net::g_networkDescriptorManager &&
                          net::g_networkDescriptorManager->globalPredictionMode() != net::PMNone;
    GameClient::handleLocalItemInput(&m_client, player, input, c_replayedInput);
    stepPredictedObject(player, m_object, input, m_stepLength);
    if (m_playing) {
      ++m_tick;
      m_clock = m_tick * GameClient::c_stepSeconds;
    }
  }

 private:
  GameClient& m_client;
  world::IObject* m_object;
  float m_stepLength;
  bool m_soldier;
  bool m_playing;
  int32_t& m_actionNumber;
  int32_t& m_tick;
  double& m_clock;
  bool& m_soldierPrediction;
};

void GameClient::unpackAction(const net::PlayerAction& action, PlayerInputState& input) { action.toInput(input); }

void GameClient::handleLocalItemInput(GameClient* client, KsPlayer* player, const PlayerInputState& input,
                                      int32_t mode) {
  if (!player) return;
  CameraPermissions permissions;
  if (client) permissions = {client->m_externalViews, client->m_noseCamera};
  applyLocalItemInput(localInputSubject(player), input, mode, permissions);
}

bool GameClient::replayPendingActions(int32_t /*ignored*/, int32_t networkId, int32_t ackSequence,
                                      uint32_t serverTick, float stepLength) {
  m_lastAckSequence = ackSequence;
  net::PlayerActionBuffer* buffer = m_localPlayer ? m_localPlayer->getActionBuffer() : nullptr;
  if (buffer) buffer->dropBefore(ackSequence);

  net::NetworkDescriptorManager* registry = net::g_networkDescriptorManager;
  world::IObject* object =
      registry && networkId >= 0 && networkId <= 0xffff ? registry->getObject(uint16_t(networkId)) : nullptr;
  if (!object || !m_clientsidePrediction || !buffer || buffer->empty()) return true;

  m_tickCounter = int32_t(serverTick);
  m_gameClock = m_tickCounter * c_stepSeconds;
  const bool soldier = object->getTemplate() && object->getTemplate()->getClassId() == net::c_soldierTemplateClass;
  GameClientReplay replay(*this, object, stepLength, soldier, getGameStatus() == world::GSPlaying,
                          m_currentActionNumber, m_tickCounter, m_gameClock, m_soldierPrediction);
  replayBufferedActions(*buffer, replay);
  return true;
}

}  // namespace orka::ks
