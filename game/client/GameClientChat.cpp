// Chat lines, radio messages, vote announcements and player markers.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/Localization.h"
#include "engine/core/StringUtil.h"
#include "engine/net/Connection.h"
#include "engine/net/MessageManager.h"
#include "engine/net/NetworkDescriptorManager.h"
#include "engine/net/Networkable.h"
#include "engine/world/IObject.h"
#include "game/client/ClientChat.h"
#include "game/client/GameClient.h"
#include "game/events/ScoreEvents.h"
#include "game/players/KsPlayer.h"
#include "game/root/GameHosts.h"

namespace orka::ks {

namespace net = tes2::net;
namespace world = tes2::world;

namespace {

std::string lookupNarrow(const std::string& key) { return tes2::localization().lookup(key); }

std::string narrowed(const std::u16string& text) {
  std::string out;
  out.reserve(text.size());
  for (char16_t c : text) out.push_back(c < 256 ? char(c) : '?');
  return out;
}

net::MessageManager* messageStream(net::Connection* connection) {
  return connection ? dynamic_cast<net::MessageManager*>(connection->manager(3)) : nullptr;
}

}  // namespace

void GameClient::sayTeam(const std::string& text) {
  if (!m_localPlayer || !m_connection) return;
  addMessage(composeEchoLine(m_localPlayer->getName(), m_localPlayer->getTeam(), text, false));
  if (net::MessageManager* messages = messageStream(m_connection.get())) messages->sendChat(text, false);
}

void GameClient::sayAll(const std::string& text) {
  if (!m_localPlayer || !m_connection) return;
  addMessage(composeEchoLine(m_localPlayer->getName(), m_localPlayer->getTeam(), text, true));
  if (net::MessageManager* messages = messageStream(m_connection.get())) messages->sendChat(text, true);
}

void GameClient::sendRadioMessage(int32_t messageId) {
  if (!m_localPlayer || !m_connection) return;
  sendGameEvent(GERadioMessage(uint16_t(messageId), false, uint8_t(m_localPlayer->getId())));
}

void GameClient::sendTeamRadioMessage(int32_t messageId) {
  if (!m_localPlayer || !m_connection) return;
  sendGameEvent(GERadioMessage(uint16_t(messageId), true, uint8_t(m_localPlayer->getId())));
}

void GameClient::showChatMessage(const net::MessageEvent& message) {
  // The counted length is the peer's word; the text ends at its first NUL either way.
  const size_t stored = strnlen(message.text, net::MessageEvent::c_maxText);
  const std::string text(message.text, message.length < 0 ? 0 : std::min(size_t(message.length), stored));
  KsPlayer* sender = message.value >= 0 && message.value <= 255 ? findPlayer(uint8_t(message.value)) : nullptr;
  if (message.flagB) {
    if (g_clientHud) g_clientHud->setCentreMessage(tes2::widenCodePage1252(text));
    return;
  }
  ChatSender who;
  if (sender) who = {sender->getName(), sender->getTeam()};
  auto localise = [](const std::string& key) { return lookupNarrow(key); };
  const std::string line =
      composeChatLine(sender ? &who : nullptr, text, message.toAll != 0, message.flagA != 0, localise);
  const std::u16string wide = tes2::widenCodePage1252(line);
  if (g_clientHud) g_clientHud->addMessage(wide, sender ? sender->getId() : -1, sender ? sender->getTeam() : 0);
  addMessage(narrowed(wide));
}

void GameClient::showVoteMessage(const GEVote& vote) {
  const std::vector<std::string>* maps = nullptr;
  if (g_gameSetup) maps = &g_gameSetup->getMapList();
  static const std::vector<std::string> none;
  const VoteTables tables{mapVotes(), kickPlayerVotes(), kickTeamPlayerVotes()};
  const std::string line =
      applyVoteNotice({int32_t(vote.kind), vote.option, vote.votes, vote.needed}, tables, maps ? *maps : none);
  if (!line.empty() && g_clientHud) g_clientHud->setCentreMessage(tes2::widenCodePage1252(line));
}

void GameClient::drawPlayerMarkers(world::IMarkerCanvas& canvas, const world::IMarkerView& view, float minCos) {
  net::NetworkDescriptorManager* registry = net::g_networkDescriptorManager;
  if (!registry) return;
  world::IObject* controlled = m_localPlayer ? m_localPlayer->getVehicle() : nullptr;
  world::IObject* ownSoldier = m_localPlayer ? m_localPlayer->getDefaultVehicle() : nullptr;
  const Vec3 eye = view.position();
  const Vec3 direction = view.direction();
  for (const auto& [id, descriptor] : registry->descriptors()) {
    if (!descriptor || !descriptor->own) continue;
    net::Networkable* networkable = descriptor->first();
    world::IObject* object = networkable ? networkable->getObject() : nullptr;
    if (!object) continue;
    world::IObject* root = object->getRootParentCache();
    if (root && root != object) continue;
    if (object == controlled || object == ownSoldier) continue;
    const Vec3 position = object->getPosition();
    if (!markerInView(eye, direction, position, minCos)) continue;
    float x = 0.0f, y = 0.0f;
    // One marker off the screen does not hide the others.
    if (!view.project(position, x, y) || !(std::fabs(x) < 1e9f) || !(std::fabs(y) < 1e9f)) continue;
    KsPlayer* owner = networkable->getPlayerId() >= 0 && networkable->getPlayerId() <= 255
                          ? findPlayer(uint8_t(networkable->getPlayerId()))
                          : nullptr;
    canvas.setColor(markerColour(owner ? owner->getTeam() : -1));
    canvas.drawText(int32_t(x), int32_t(y), "-=P=-");
  }
}

}  // namespace orka::ks
