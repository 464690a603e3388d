#include "game/players/KsPlayer.h"

#include "engine/core/ClassManager.h"
#include "engine/net/PlayerActionBuffer.h"

namespace orka::ks {

using namespace tes2;
using namespace tes2::world;

KsPlayer::KsPlayer() : m_actionBuffer(new net::PlayerActionBuffer()) {}

KsPlayer::~KsPlayer() { delete m_actionBuffer; }

uint32_t KsPlayer::release() {
  int32_t n = --m_refCount;
  if (n == 0) delete this;
  return static_cast<uint32_t>(n);
}

IBase* KsPlayer::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_IPlayer) return static_cast<IPlayer*>(this);
  if (iid == IID_IScriptWriter) return &m_writer;
  return nullptr;
}

void KsPlayer::setName(const std::string& name) { m_name = name; }
void KsPlayer::handleInput(const io::InputState*, float) {}
bool KsPlayer::setVehicle(IObject* object, int32_t inputId) {
  m_vehicle = object;
  m_inputId = inputId;
  return true;
}
void KsPlayer::setTeam(int32_t team) {
  if (team != m_team) m_spawnGroup = 0;
  m_team = team;
}
void KsPlayer::setCameraObject(IObject* object) { m_cameraObject = object; }
void KsPlayer::setReady(bool on) { m_ready = on; }
void KsPlayer::setTimedIndicator1(bool) {}
void KsPlayer::setTimedIndicator2(bool) {}
void KsPlayer::countDownNotification(float seconds) {
  m_notification = m_notification - seconds < 0.0f ? 0.0f : m_notification - seconds;
}
void KsPlayer::addVehicleDestroyed(int32_t) {}
void KsPlayer::addBulletFired(int32_t) {}
void KsPlayer::addBulletGivingDamage(int32_t) {}
void KsPlayer::resetRoundStats() { m_round = PlayerCounters(); }
void KsPlayer::debugStats() {}
float KsPlayer::getVehicleHitPoints() { return -1.0f; }
void KsPlayer::setVehicleHitPoints(float) {}
bool KsPlayer::writeScript(io::IBasicStream*) { return true; }
bool KsPlayer::saveLevelStats(const std::string&, int32_t, const std::string&) { return false; }
void KsPlayer::unmarkControlled() {}
void KsPlayer::markControlled(IObject*) {}

IBase* createKsPlayer(InterfaceId iid, IBase* outer) { return createObject<KsPlayer>(iid, outer); }
void registerKsPlayerClass() {
  if (g_playerManager) g_playerManager->registerPlayerClass(CLSID_KsPlayer, c_ksPlayerClassName);
}

}  // namespace orka::ks
