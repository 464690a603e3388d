#pragma once
// Playing controllers: small curves that turn one input of a playing sample
// into a factor for one destination. Evaluation allocates nothing.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/sound/SoundTypes.h"

namespace orka::tes2::sound {

// The run-time inputs of one playing sample, filled by its patch player.
class ControllerInputs {
 public:
  float speed = 0.0f;
  float acceleration = 0.0f;
  float distance = 0.0f;
  float altitude = 0.0f;
  float time = 0.0f;
  float releaseTime = 0.0f;

  // Grows the extern list to index + 1 entries (new ones 0); negative indexes are ignored.
  void setExtern(int32_t index, float value);
  float get(int32_t source, int32_t number) const;
  const std::vector<float>& externs() const { return m_extern; }

 private:
  std::vector<float> m_extern;
};

class Controller {
 public:
  Controller(const ControllerInputs& inputs, uint32_t paramCount) : m_params(paramCount, 0.0f), m_inputs(inputs) {}
  virtual ~Controller() = default;
  virtual void setSource(int32_t source, int32_t number) {
    m_source = source;
    m_number = number;
  }
  virtual int32_t getSource() { return m_source; }
  virtual void setChild(Controller*) {}
  // False, with no change, for an index at or past the parameter count.
  virtual bool setParam(uint32_t index, float value);
  virtual float evaluate() = 0;
  virtual void setTrigger(bool flag) { m_trigger = flag; }
  virtual bool isOn();

  float param(uint32_t index) const { return m_params[index]; }

 protected:
  float input() const { return m_inputs.get(m_source, m_number); }
  std::vector<float> m_params;

 private:
  int32_t m_source = CSDefault;
  int32_t m_number = 0;
  const ControllerInputs& m_inputs;
  bool m_trigger = false;
};

// p0 + p1 * x.
class LinearController : public Controller {
 public:
  explicit LinearController(const ControllerInputs& inputs) : Controller(inputs, 2) {}
  float evaluate() override;
};

// Input start, input end, base, range, curve kind, exponent.
class RampController : public Controller {
 public:
  explicit RampController(const ControllerInputs& inputs) : Controller(inputs, 6) { m_params[5] = 1.0f; }
  float evaluate() override;
};

// The playing controllers of one destination; owns them.
class ControllerGroup {
 public:
  ControllerGroup() = default;
  ~ControllerGroup();
  ControllerGroup(const ControllerGroup&) = delete;
  ControllerGroup& operator=(const ControllerGroup&) = delete;

  void add(Controller* controller) { m_controllers.push_back(controller); }
  // Multiplies the value by every controller's output, in order.
  void apply(float& value) const;
  bool hasSource(int32_t source) const;
  bool allOn() const;
  size_t size() const { return m_controllers.size(); }
  Controller* at(size_t i) const { return m_controllers[i]; }

 private:
  std::vector<Controller*> m_controllers;
};

}  // namespace orka::tes2::sound
