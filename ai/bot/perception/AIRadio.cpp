#include "ai/bot/perception/AIRadio.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "ai/bot/core/AIClock.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/core/CheckAllocation.h"
#include "ai/bot/core/IAISettings.h"
#include "ai/bot/core/IBotManager.h"

namespace orka::ks::ai {

AIRadio::AIRadio() : AISingleInstance<AIRadio>(this) {
  IAISettings* settings = IAISettings::instance();
  int maxBots = settings ? settings->getMaxNBots() : 0;
  m_rows = maxBots > 0 ? uint32_t(maxBots) : 0;
  m_levels.reset(checkAllocation(new (std::nothrow) float[size_t(m_rows) * c_messages]()));
  if (!m_levels) m_rows = 0;
}

AIRadio::~AIRadio() = default;

bool AIRadio::subscribe(RadioMessage message) { return subscribe(message, 10.0f, 0.5f); }

bool AIRadio::subscribe(RadioMessage message, float fadeTime) {
  return subscribe(message, fadeTime, 0.5f);
}

bool AIRadio::subscribe(RadioMessage message, float fadeTime, float gain) {
  if (!validMessage(message)) return false;
  m_subscriptions[size_t(message)] = {true, 1.0f / fadeTime, gain};
  return true;
}

bool AIRadio::isSubscribed(RadioMessage message) const {
  return validMessage(message) && m_subscriptions[size_t(message)].subscribed;
}

void AIRadio::updateRadio() {
  AIClock* clock = AIClock::instance();
  if (!clock || !m_levels) return;
  float dt = float(double(clock->now()) - m_lastUpdate);
  if (dt < 0.5f) return;
  // Rows past the settings' current maximum are left alone, and rows the
  // table never had are never touched.
  IAISettings* settings = IAISettings::instance();
  int current = settings ? settings->getMaxNBots() : 0;
  uint32_t rows = std::min(m_rows, current > 0 ? uint32_t(current) : 0u);
  for (int m = 0; m < c_messages; ++m) {
    const Subscription& s = m_subscriptions[size_t(m)];
    if (!s.subscribed) continue;
    for (uint32_t row = 0; row < rows; ++row) {
      float& l = level(row, m);
      l -= dt * s.decayRate;
      if (!(l > 0.0f)) l = 0.0f;
    }
  }
  m_lastUpdate = clock->now();
}

void AIRadio::sendRadio(RadioMessage message, int team, int32_t senderObjectId,
                        const tes2::Vec3& position, float radius, bool teamWide) {
  if (!isSubscribed(message) || !m_levels) return;
  IBotManager* bots = IBotManager::instance();
  if (!bots) return;
  const Subscription& s = m_subscriptions[size_t(message)];
  // The count is read again after every bot.
  for (uint32_t i = 0; i < bots->getBotCount(); ++i) {
    Bot* bot = bots->getBotAt(i);
    if (!bot || bot->getTeam() != team || bot->isDisabled() ||
        bot->getControlledObjectId() == senderObjectId)
      continue;
    if (bot->getIndex() < 0 || uint32_t(bot->getIndex()) >= m_rows) continue;
    float& l = level(uint32_t(bot->getIndex()), message);
    // Near the sender a local step can carry the level above 1; sends only
    // raise levels, so such a level stays rather than (1 - level) turning
    // the next step into a drop.
    if (l >= 1.0f) continue;
    if (teamWide) {
      l += (1.0f - l) * s.gain;
      continue;
    }
    const AIObjectInformation* soldier = resolveAIObject(bot->getEquipment());
    if (!soldier) continue;
    float d = std::sqrt((soldier->getPosition() - position).lengthSquared());
    if (!(d <= radius)) continue;
    d = std::max(d, c_minLocalDistance);
    l += (radius / d) * s.gain * (1.0f - l);
  }
}

float AIRadio::getMessageLevel(RadioMessage message, uint32_t botIndex) const {
  if (!validMessage(message) || botIndex >= m_rows) return 0.0f;
  return m_levels[size_t(botIndex) * c_messages + size_t(message)];
}

bool AIRadio::reset() {
  m_subscriptions.fill(Subscription());
  std::fill_n(m_levels.get(), size_t(m_rows) * c_messages, 0.0f);
  return true;
}

}  // namespace orka::ks::ai
