// What a sent or received radio message shows and plays on this machine.
#include <algorithm>

#include "ai/bot/core/AIEnumerations.h"
#include "engine/core/StringUtil.h"
#include "game/templates/GameEnumerations.h"
#include "menus/LipSync.h"
#include "menus/RadioPage.h"

namespace orka::ks {

using namespace ai;

namespace {

struct RadioCall {
  int32_t id;
  const char* textKey;
  int32_t sound;
};

// The team radio calls with their number in the radio sound set; the control
// point calls (22 to 28) are read as defend or attack instead.
constexpr RadioCall c_radioCalls[] = {
    {RMRoger, "RADIO_ROGER", 0},
    {RMNegative, "RADIO_NEGATIVE", 1},
    {RMPickup, "RADIO_PICKUP", 6},
    {RMReinforcement, "RADIO_REINFORCEMENT", 7},
    {RMAntitankSupport, "RADIO_ANTITANK_SUPPORT", 8},
    {RMNavalSupport, "RADIO_NAVAL_SUPPORT", 9},
    {RMAirSupport, "RADIO_AIR_SUPPORT", 10},
    {RMArtilleryReady, "RADIO_ARTILLERY_READY", 11},
    {14, "RADIO_APC_SUPPORT", 13},
    {RMArmorSpotted, "RADIO_ARMOR_SPOTTED", 14},
    {RMInfantrySpotted, "RADIO_INFANTRY_SPOTTED", 15},
    {RMUnitSpotted, "RADIO_UNIT_SPOTTED", 16},
    {RMShipSpotted, "RADIO_SHIP_SPOTTED", 17},
    {RMSubmarineSpotted, "RADIO_SUBMARINE_SPOTTED", 18},
    {RMAirplaneSpotted, "RADIO_AIRPLANE_SPOTTED", 19},
    {RMScoutSpotted, "RADIO_SCOUT_SPOTTED", 20},
    {55, "RADIO_LOCAL_GO_FOR_ENEMY_FLAG", 2},
    {56, "RADIO_LOCAL_PROTECT_FLAG", 3},
    {57, "RADIO_LOCAL_GET_FLAG_BACK", 5},
    {58, "RADIO_LOCAL_PROTECT_FLAGCARRIER", 4},
    {RMArtillerySupport, "RADIO_ARTILLERY_SUPPORT", 12},
};
constexpr int32_t c_defendSound = 22, c_attackSound = 21;

constexpr int32_t c_noSign = -1;

struct LocalCall {
  int32_t id;
  const char* textKey;
  int32_t voice;
  // Counted from the soldier's first hand-sign state.
  int32_t handSign;
};

constexpr LocalCall c_localCalls[] = {
    {RMLocalDefending, "RADIO_LOCAL_DEFENDING", 0, c_noSign},
    {RMLocalAttacking, "RADIO_LOCAL_ATTACKING", 1, c_noSign},
    {RMLocalRoger, "RADIO_LOCAL_ROGER", 3, 5},
    {RMLocalNegative, "RADIO_LOCAL_NEGATIVE", 2, 6},
    {RMLocalWait, "RADIO_LOCAL_WAIT", 4, 0},
    {RMLocalFire, "RADIO_LOCAL_FIRE", 19, c_noSign},
    {RMLocalHoldFire, "RADIO_LOCAL_HOLD_FIRE", 18, 0},
    {RMLocalFireInHole, "RADIO_LOCAL_FIRE_IN_HOLE", 9, 3},
    {RMLocalMedic, "RADIO_LOCAL_MEDIC", 20, 2},
    {RMLocalTakeCover, "RADIO_LOCAL_TAKE_COVER", 10, c_noSign},
    {RMLocalBailOut, "RADIO_LOCAL_BAIL_OUT", 12, c_noSign},
    {RMLocalCoverMe, "RADIO_LOCAL_COVER_ME", 14, c_noSign},
    {RMLocalHoldPosition, "RADIO_LOCAL_HOLD_POSITION", 15, 4},
    {RMLocalYouTakePoint, "RADIO_LOCAL_GO_FOR_ENEMY_FLAG", 16, c_noSign},
    {RMLocalFallBack, "RADIO_LOCAL_FALL_BACK", 17, c_noSign},
    {RMLocalStickTogether, "RADIO_LOCAL_STICK_TOGETHER", 7, c_noSign},
    {RMLocalFollowMe, "RADIO_LOCAL_FOLLOW_ME", 6, 1},
    {RMLocalGo, "RADIO_LOCAL_GO", 5, c_noSign},
    {RMLocalGetIn, "RADIO_LOCAL_GET_IN", 8, c_noSign},
    {RMLocalCheckYourSix, "RADIO_LOCAL_CHECK_YOUR_SIX", 11, c_noSign},
    {RMLocalAbandonShip, "RADIO_LOCAL_ABANDON_SHIP", 13, c_noSign},
    {RMLocalNeedRepairs, "RADIO_LOCAL_NEED_REPAIRS", 21, c_noSign},
};

template <class Call, size_t N>
const Call* findCall(const Call (&calls)[N], int32_t id) {
  const auto found = std::find_if(std::begin(calls), std::end(calls), [id](const Call& call) { return call.id == id; });
  return found == std::end(calls) ? nullptr : found;
}

}  // namespace

bool RadioPage::findShownSender(int32_t playerId, RadioSpeaker& sender) const {
  if (!m_host || !m_host->findSpeaker(playerId, sender) || !sender.alive) return false;
  if (m_numberOfControlPoints == -1 || !localPlayerAlive()) return false;
  return !m_host->isIgnored(playerId);
}

void RadioPage::showRadioMessage(int32_t playerId, int32_t message) {
  RadioSpeaker sender;
  if (!findShownSender(playerId, sender)) return;
  std::u16string line = tes2::widenCodePage1252(sender.name) + u": ";
  tes2::Vec3 position = sender.position;
  // A sender who controls nothing is nowhere: his line names no square.
  bool placed = sender.placed;
  int32_t sound = 0;
  if (message >= RMControlPoint1 && message <= RMControlPoint7) {
    const size_t entry = static_cast<size_t>(message - RMControlPoint1);
    if (entry >= m_controlPointList.size()) return;
    tes2::world::IObject* point = m_controlPointList[entry];
    // A list left from an earlier level names objects that are gone.
    const std::vector<tes2::world::IObject*> present = m_host->getControlPoints();
    if (std::find(present.begin(), present.end(), point) == present.end()) return;
    if (!m_host->getPosition(point, position)) return;
    placed = true;
    const bool defend = m_host->getControlPointTeam(point) == sender.team;
    line += u" [" + m_host->lookupWide(m_host->getControlPointName(point)) + u"] " +
            m_host->lookupWide(defend ? "RADIO_DEFEND" : "RADIO_ATTACK");
    sound = defend ? c_defendSound : c_attackSound;
  } else {
    const RadioCall* call = findCall(c_radioCalls, message);
    // Whatever a peer sends: a number without a call shows nothing.
    if (!call) return;
    line += m_host->lookupWide(call->textKey);
    sound = call->sound;
  }
  const std::string grid = "[" + (placed ? m_host->getGridReference(position) : std::string()) + "] ";
  line = tes2::widenCodePage1252(grid) + line + u"!";

  if (!m_host->getIgnoreRadioText()) m_host->addTeamMessage(line, playerId, sender.team);
  if (playerId != m_host->getLocalPlayerId()) m_host->addRadioSender(playerId);
  if (!m_host->getIgnoreRadioAudio()) m_host->playRadioSound(sound);
}

void RadioPage::showLocalMessage(int32_t playerId, int32_t message) {
  RadioSpeaker sender;
  if (!findShownSender(playerId, sender)) return;
  const LocalCall* call = findCall(c_localCalls, message);
  if (!call) return;
  const std::string language = m_host->getVoiceLanguage(playerId);
  const std::u16string line = tes2::widenCodePage1252(sender.name + ": ") + m_host->lookupWide(call->textKey);
  const bool fromOther = playerId != m_host->getLocalPlayerId();

  // The medic and the engineer see who called for them (team mates only, the
  // marker's own rule).
  if (fromOther) {
    const int32_t kit = m_host->getLocalSoldierKit();
    if (message == RMLocalMedic && kit == KTMedic) m_host->setCallMarker(playerId, 1);
    if (message == RMLocalNeedRepairs && kit == KTEngineer) m_host->setCallMarker(playerId, 2);
  }
  if (sender.team == m_host->getLocalPlayerTeam() && !m_host->getIgnoreRadioText())
    m_host->addTeamMessage(line, playerId, sender.team);
  if (fromOther) m_host->addRadioSender(playerId);

  if (!m_host->getIgnoreRadioAudio()) m_host->playVoice(playerId, call->voice);
  // Lips and hands move even when the voice is not heard; not inside a vehicle.
  if (sender.onFoot) m_host->speak(playerId, call->handSign, lipSyncText(language, message));
}

}  // namespace orka::ks
