#pragma once
// The fire arms tests' world with the hand fire arms, bundle and soldier
// pools, a stand-in for the carrying soldier's stance and input, a counter
// clock the test sets and the object manager's posted events.
#include <string>
#include <vector>

#include "engine/io/InputState.h"
#include "game/objects/FireArmsServices.h"
#include "tests/game/objects/firearms/FireArmsTestSupport.h"

namespace orka::ks::test {

// What the soldier's update would keep: a stance and this step's input.
struct SoldierMotionDouble final : ISoldierMotion {
  int32_t getStance(IObject*) override { return stance; }
  const tes2::io::PlayerInputState* getInputState(IObject*) override { return &input; }
  // Sets the input's value (0: no value this step).
  void set(int index, float value) {
    input.setHasInput(index, value != 0.0f);
    input.values[index] = value;
  }
  int32_t stance = 0;
  tes2::io::PlayerInputState input;
};

class HandWeaponsWorld : public FireArmsWorld {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new object of the template, started unless told not to; the test keeps it.
  template <class T>
  T* makeObject(const std::string& templateName, bool started = true) {
    return dynamic_cast<T*>(makeObjectOf(templateName, started));
  }
  // A soldier without a skeleton: a root whose template is a soldier's.
  IObject* soldier();
  // The object manager's clock: posted events fall due.
  static void tick(float seconds);
  // The high-resolution counter's seconds.
  static void setClock(double seconds);

  SoldierMotionDouble m_motion;
  ISoldierMotion* m_savedMotion = nullptr;

 private:
  IObject* makeObjectOf(const std::string& templateName, bool started);
  std::vector<IObject*> m_objects;
};

}  // namespace orka::ks::test
