#pragma once
// The AI's time source: the AI main object implements it, and every AI
// component reads the current AI time through its global (null while no AI
// main object exists).
#include "ai/bot/core/AISingleInstance.h"

namespace orka::ks::ai {

class AIClock : public AISingleInstance<AIClock> {
 public:
  AIClock() : AISingleInstance<AIClock>(this) {}
  virtual ~AIClock() = default;

  // AI time in seconds: the sum of the steps since the last time reset.
  virtual float now() = 0;
  // The same sum unrounded: a float sum of steps drifts as a level plays on
  // (at 500 s it holds time to 0.00006 s), so lengths measured across many
  // steps read it.
  virtual double exactNow() = 0;
  // Length of the most recent step.
  virtual float frameTime() = 0;
  // Wall-clock seconds since the AI main object was made; time budgets and
  // deadlines are measured on it.
  virtual double realTime() = 0;
  // Wall-clock seconds since the current update began.
  virtual double elapsed() = 0;
  virtual bool reset() = 0;

  // The registered clock's readings; 0 while no clock exists.
  static float nowOrZero() { return instance() ? instance()->now() : 0.0f; }
  static double exactNowOrZero() { return instance() ? instance()->exactNow() : 0.0; }
  static double realTimeOrZero() { return instance() ? instance()->realTime() : 0.0; }
};

}  // namespace orka::ks::ai
