#include "menus/RadioPage.h"

#include <algorithm>

#include "ai/bot/core/AIEnumerations.h"
#include "glyx/StringData.h"

namespace orka::ks {

using namespace ai;

RadioPage::RadioPage(IRadioPageHost* host) : m_host(host) { m_visible = true; }

RadioPage::~RadioPage() = default;

bool RadioPage::registerData() {
  if (!m_system) return true;
  glyx::System& system = *m_system;
  registerVisible("ShowRadioIcons", c_path);
  registerIntData(system, &m_radioMessage, "RadioMessage", c_path);
  registerIntData(system, &m_radioCategory, "RadioCategory", c_path);
  registerIntData(system, &m_numberOfControlPoints, "NumberOfControlPoints", c_path);
  registerFloatData(system, &m_currentTimeOut, "CurrentTimeOut", c_path);
  registerIntData(system, &m_radioGameMode, "RadioGameMode", c_path);
  registerIntData(system, &m_radioIconType, "RadioIconType", c_path);
  for (int32_t i = 0; i < c_keys; ++i)
    m_keyData[i] = registerWstringData(system, m_keyTexts[i], "RadioKey" + std::to_string(i + 1), c_keyPath);
  for (int32_t i = 0; i < c_publishedPoints; ++i)
    m_controlPointData[i] = registerWstringData(system, m_controlPointTexts[i],
                                                "ControlPointCoordinate" + std::to_string(i + 1), c_controlPointPath);
  registerIntData(system, &m_textType, "TextType", c_path);
  return true;
}

bool RadioPage::registerFunctions() {
  if (!m_system) return true;
  glyx::System& system = *m_system;
  menus::registerPageFunction(system, "SendRadioMessage", this, &RadioPage::sendRadioMessage, c_path);
  menus::registerPageFunction(system, "SendLocalMessage", this, &RadioPage::sendLocalMessage, c_path);
  menus::registerPageFunction(system, "TimeOutCommandInterface", this, &RadioPage::timeOut, c_path);
  return true;
}

// ---- keys and the message table ----

void RadioPage::handleRadioKey(int32_t key) {
  if (key < 1 || key > c_keys) return;
  if (m_host && m_host->isLoadingTextShown()) return;
  if (m_radioCategory == c_closed) {
    m_radioCategory = key;
    m_openedDirectly = key != c_categoryList;
    return;
  }
  if (m_radioCategory == c_categoryList) {
    m_radioCategory = key == c_categoryList ? c_closed : key;
    m_openedDirectly = key == c_categoryList;
    return;
  }
  m_radioMessage = RMNone;
  const int32_t chosen = chooseMessage(m_radioCategory, key);
  if (chosen != RMNone) sendChosen(chosen);
  closeCategory();
  m_currentTimeOut = 0.0f;
}

int32_t RadioPage::chooseMessage(int32_t category, int32_t key) const {
  if (key < 1 || key > 7) return RMNone;
  switch (category) {
    case 1:
      return key <= 2 ? key : RMNone;
    case 2:
      return key + 7;
    case 3:
      return key + 14;
    case 4: {
      if (m_radioGameMode == 2) return key >= 4 ? key - 4 + c_firstFlagMessage : RMNone;
      if (m_radioGameMode != 1 && m_radioGameMode != 3) return RMNone;
      if (key == 4) return RMControlPointAuto;
      const int32_t message = key <= 3 ? key + 21 : key + 20;
      // The count is menu data: a subtraction cannot overflow on a huge one.
      return message - RMControlPoint1 < m_numberOfControlPoints ? message : RMNone;
    }
    case 5:
      return key >= 3 && key <= 6 ? key + 26 : RMNone;
    case 6:
      return key + 35;
    case 7:
      return key + 42;
    default:
      return RMNone;
  }
}

bool RadioPage::isRadioMessage(int32_t message) {
  return (message >= 1 && message <= RMControlPoint7) || message == RMControlPointAuto ||
         (message >= c_firstFlagMessage && message <= c_lastFlagMessage);
}

void RadioPage::sendChosen(int32_t message) {
  m_radioMessage = message;
  if (isRadioMessage(message)) {
    resolveAutoControlPoint();
    sendRadioMessage();
  } else {
    adjustLocalMessage();
    sendLocalMessage();
  }
}

bool RadioPage::localPlayerAlive() const { return m_host && m_host->hasLocalPlayer() && m_host->isLocalPlayerAlive(); }

void RadioPage::resolveAutoControlPoint() {
  if (m_radioMessage != RMControlPointAuto || !localPlayerAlive() || m_numberOfControlPoints == -1) return;
  tes2::Vec3 from;
  if (!m_host->getControlledPosition(from)) return;
  // A list left from an earlier level names objects that are gone: only the
  // level's own control points are measured.
  const std::vector<tes2::world::IObject*> present = m_host->getControlPoints();
  int32_t nearest = -1;
  float nearestDistance = 0.0f;
  for (size_t i = 0; i < m_controlPointList.size(); ++i) {
    tes2::Vec3 at;
    if (std::find(present.begin(), present.end(), m_controlPointList[i]) == present.end()) continue;
    if (!m_host->getPosition(m_controlPointList[i], at)) continue;
    const float distance = (at - from).lengthSquared();
    if (nearest == -1 || distance < nearestDistance) {
      nearest = static_cast<int32_t>(i);
      nearestDistance = distance;
    }
  }
  // Only seven points have a message of their own; beyond them the id would
  // name a local voice message, so the nearest goes out unresolved.
  if (nearest >= 0 && nearest < c_publishedPoints) m_radioMessage = RMControlPoint1 + nearest;
}

void RadioPage::adjustLocalMessage() {
  if (!localPlayerAlive() || m_host->isLocalPlayerOnFoot()) return;
  const int32_t category = m_host->getControlledVehicleCategory();
  switch (m_radioMessage) {
    case RMLocalMedic:
      m_radioMessage = RMLocalNeedRepairs;
      break;
    case RMLocalStickTogether:
      m_radioMessage = RMLocalGetIn;
      break;
    case RMLocalTakeCover:
      if (category == IRadioPageHost::c_air) m_radioMessage = RMLocalCheckYourSix;
      break;
    case RMLocalBailOut:
      if (category == IRadioPageHost::c_sea) m_radioMessage = RMLocalAbandonShip;
      break;
    default:
      break;
  }
}

// ---- sending and the flood limit ----

bool RadioPage::sendRadioMessage() { return send(true); }

bool RadioPage::sendLocalMessage() { return send(false); }

bool RadioPage::sendRadioMessageId(int32_t message) {
  m_radioMessage = message;
  return sendRadioMessage();
}

bool RadioPage::send(bool radio) {
  if (m_sentCount > c_floodBurst && m_radioClock - m_lastSentTime < c_floodWait) {
    // A refused attempt restarts the wait.
    m_lastSentTime = m_radioClock;
    return true;
  }
  ++m_sentCount;
  m_lastSentTime = m_radioClock;
  if (!m_host) return true;
  const bool hasPlayer = m_host->hasLocalPlayer();
  switch (m_host->getGameRole()) {
    case IRadioPageHost::Client:
      m_host->sendFromClient(m_radioMessage, radio);
      if (!hasPlayer) return true;
      break;
    case IRadioPageHost::Server:
      if (!hasPlayer) return true;
      m_host->sendFromServer(m_host->getLocalPlayerId(), m_radioMessage, radio);
      break;
    default:
      return true;
  }
  const int32_t playerId = m_host->getLocalPlayerId();
  if (radio)
    showRadioMessage(playerId, m_radioMessage);
  else
    showLocalMessage(playerId, m_radioMessage);
  return true;
}

void RadioPage::advanceClock(float seconds) {
  m_radioClock += seconds;
  if (m_radioClock - m_lastSentTime > c_floodWait) {
    --m_sentCount;
    if (m_sentCount <= 0) {
      m_radioClock = 0.0f;
      m_sentCount = 0;
    }
  }
}

// ---- menu state ----

bool RadioPage::timeOut() {
  closeCategory();
  return true;
}

void RadioPage::setSpawnScreenActive(bool active) {
  if (active) {
    m_savedVisible = m_visible;
    closeCategory();
  } else {
    m_visible = m_savedVisible;
  }
}

// ---- published names ----

void RadioPage::refreshKeyTexts() {
  if (!m_keysDirty) return;
  for (int32_t n = 1; n <= c_keys; ++n) {
    const std::u16string name = m_host ? m_host->getInputKeyName(c_firstKeyInput + n) : std::u16string();
    if (m_system && m_keyData[n - 1])
      m_keyTexts[n - 1] = menus::setDataWstring(*m_system, m_keyData[n - 1], name);
    else
      m_keyTexts[n - 1] = name;
  }
  m_keysDirty = false;
}

void RadioPage::fillControlPoints() {
  if (m_numberOfControlPoints != -1 || !m_host) return;
  m_controlPointList.clear();
  for (tes2::world::IObject* point : m_host->getControlPoints()) {
    if (!point || m_host->isUnableToChangeTeam(point)) continue;
    const size_t index = m_controlPointList.size();
    const std::u16string name = m_host->lookupWide(m_host->getControlPointName(point));
    if (index < m_controlPointData.size() && m_system && m_controlPointData[index])
      menus::setDataWstring(*m_system, m_controlPointData[index], name);
    if (index < m_controlPointTexts.size()) m_controlPointTexts[index] = name;
    m_controlPointList.push_back(point);
  }
  m_numberOfControlPoints = static_cast<int32_t>(m_controlPointList.size());
}

void RadioPage::clearControlPoints() {
  m_controlPointList.clear();
  for (int32_t i = 0; i < c_pointNames; ++i) {
    if (i < c_publishedPoints && m_system && m_controlPointData[i])
      menus::setDataWstring(*m_system, m_controlPointData[i], std::u16string());
    m_controlPointTexts[i].clear();
  }
  m_numberOfControlPoints = -1;
}

const std::u16string& RadioPage::getControlPointText(int32_t index) const {
  static const std::u16string c_none;
  return index >= 0 && index < c_pointNames ? m_controlPointTexts[index] : c_none;
}

const std::u16string& RadioPage::getKeyText(int32_t index) const {
  static const std::u16string c_none;
  return index >= 0 && index < c_keyTexts ? m_keyTexts[index] : c_none;
}

}  // namespace orka::ks
