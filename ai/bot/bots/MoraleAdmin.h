#pragma once
// The morale levels of a bot. Bots move between the levels by their morale
// compared with the thresholds and draw one entry of a level by its weights.
#include <cstdint>
#include <memory>
#include <vector>

namespace orka::tes2 {
class Random;
}

namespace orka::ks::ai {

class Bot;

// The AI's own generator (seed 1 at start), which the level draws step.
tes2::Random& aiRandom();

struct MoraleLevel {
  uint16_t entryCount = 0;
  std::vector<std::vector<float>> values;  // entryCount rows, one value per behaviour id
  std::vector<uint8_t> flags;              // one per entry
  std::vector<float> weights;              // chance of each entry when the level is entered
  uint16_t lastChosen = 0;

  bool operator==(const MoraleLevel&) const = default;
};

class MoraleAdmin {
 public:
  // One level over 0..1 with one entry: all values 1, flag 1, weight 1.
  // Null (logged) when it cannot be allocated or the count is negative.
  static std::unique_ptr<MoraleAdmin> createDefault(int behaviourCount);

  // Places the bot's state value in the bands (a value above the last bound
  // is lowered to it). On a change of band one entry of the new level is
  // drawn by its weights: its values become the bot's level factors and its
  // flag the use of personal factors, and the weights are computed again.
  void apply(Bot& bot) const;

  uint16_t levelCount = 0;
  std::vector<MoraleLevel> levels;  // levelCount records
  std::vector<float> thresholds;    // levelCount + 1 ascending bounds

  bool operator==(const MoraleAdmin&) const = default;
};

}  // namespace orka::ks::ai
