#pragma once
// What a bot reads of the shot tracker about its own followed shot, by bot
// index, and how it lets the record go. The shot tracker implements it.
#include <cstdint>

#include "ai/bot/core/AISingleInstance.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

class IBotShotTracker : public AISingleInstance<IBotShotTracker> {
 public:
  virtual bool hasShotPassed(int32_t botIndex) const = 0;
  virtual tes2::Vec3 getShotPosition(int32_t botIndex) const = 0;
  virtual tes2::Vec3 getShotEndPosition(int32_t botIndex) const = 0;
  virtual tes2::Vec3 getShotAimPoint(int32_t botIndex) const = 0;
  virtual float getShotHighestPoint(int32_t botIndex) const = 0;
  // Forgets the bot's followed shot.
  virtual void releaseShot(int32_t botIndex) = 0;

 protected:
  IBotShotTracker() : AISingleInstance<IBotShotTracker>(this) {}
  ~IBotShotTracker() = default;
};

}  // namespace orka::ks::ai
