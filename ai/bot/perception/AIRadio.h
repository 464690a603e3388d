#pragma once
// What the bots hear of the radio: per bot and radio message a level between
// 0 and 1 that a player's message raises and time lets fade. The AI settings
// make and own it; its global is the AI's radio. Main thread only.
#include <array>
#include <cstdint>
#include <memory>

#include "ai/bot/core/AIEnumerations.h"
#include "ai/bot/core/AISingleInstance.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

class AIRadio : public AISingleInstance<AIRadio> {
 public:
  static constexpr int c_messages = RMNumberOfRadioMessages;  // 60
  // A local send this close to a bot counts as this far, so the step stays finite.
  static constexpr float c_minLocalDistance = 0.001f;

  // One row per bot, as many as the AI settings' maximum number of bots.
  AIRadio();
  ~AIRadio();

  // False when the level table could not be made: then the radio counts as absent.
  bool isUsable() const { return m_levels != nullptr; }
  uint32_t getRowCount() const { return m_rows; }

  // Subscribes the message; the levels it has stay. Defaults: fade time 10 s
  // (0.1 per second), gain 0.5. False for a message outside 0..59.
  bool subscribe(RadioMessage message);
  bool subscribe(RadioMessage message, float fadeTime);
  bool subscribe(RadioMessage message, float fadeTime, float gain);
  bool isSubscribed(RadioMessage message) const;
  // 0 for a message outside the table.
  float getFadeRate(RadioMessage message) const { return validMessage(message) ? m_subscriptions[message].decayRate : 0.0f; }
  float getGain(RadioMessage message) const { return validMessage(message) ? m_subscriptions[message].gain : 0.0f; }

  void setLastUpdate(float time) { m_lastUpdate = time; }
  double getLastUpdate() const { return m_lastUpdate; }
  // Fades the subscribed levels by the AI time since the last fade, at most
  // twice a second of AI time.
  void updateRadio();
  // Raises the levels of the bots of the team that hear the message: all of
  // them when teamWide, else those within the radius of the position. The
  // sender's own bot and switched-off bots hear nothing.
  void sendRadio(RadioMessage message, int team, int32_t senderObjectId, const tes2::Vec3& position,
                 float radius, bool teamWide);
  // 0 for a message or bot index outside the table.
  float getMessageLevel(RadioMessage message, uint32_t botIndex) const;
  // Unsubscribes every message and sets every level to 0; keeps the size.
  bool reset();

 private:
  struct Subscription {
    bool subscribed = false;
    float decayRate = 0.0f;  // level lost per second
    float gain = 0.0f;
  };

  static bool validMessage(RadioMessage message) { return message >= 0 && message < c_messages; }
  float& level(uint32_t row, int message) { return m_levels[size_t(row) * c_messages + size_t(message)]; }

  std::array<Subscription, c_messages> m_subscriptions;
  uint32_t m_rows = 0;
  std::unique_ptr<float[]> m_levels;
  double m_lastUpdate = 0.0;
};

}  // namespace orka::ks::ai
