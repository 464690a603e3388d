#pragma once
// A named control map: axis mappings (a device axis, two buttons or keys that
// ramp the value up and down, a hat, or a key and a button) and trigger
// mappings (a key, a button or one direction of an axis, held, once per press
// or repeating), each with a primary and an optional secondary source. It
// owns its mapping records; the devices belong to g_inputDeviceManager.
#include <map>
#include <memory>
#include <string>

#include "engine/core/RefCounted.h"
#include "engine/io/IControlMap.h"

namespace orka::tes2::io {

class IInputDevice;

struct AxisSource {
  int32_t deviceFlags = 0;  // 0: empty
  int32_t kind = 0;         // 1 axis, 2 two buttons, 3 two keys, 4 hat, 5 key and button
  int32_t axisPart = 0;     // 0 whole, 1 positive half, 2 negative half
  int32_t axis = 0;
  uint32_t plusButton = 0;
  uint32_t minusButton = 0;
  uint8_t plusKey = 0;
  uint8_t minusKey = 0;
  int32_t pov = 0;
  bool povHorizontal = false;
  int32_t plusSideDevice = 0;
  int32_t minusSideDevice = 0;
  uint32_t plusSideButton = 0;
  uint8_t minusSideKey = 0;
  uint8_t plusSideKey = 0;
  uint32_t minusSideButton = 0;
  float ramp = 0.0f;
  bool invert = false;
};

struct AxisMapping {
  AxisSource primary;
  AxisSource secondary;
  bool fromAxis = false;
  float value = 0.0f;
};

struct TriggerSource {
  int32_t deviceFlags = 0;  // 0: empty
  int32_t kind = 0;         // 1 axis direction, 2 button, 3 key
  uint32_t button = 0;
  uint8_t key = 0;
  int32_t axisPart = 0;  // 1 positive, 2 negative
  int32_t axis = 0;
  double repeatTimer = 0.0;
  float repeat = 0.0f;  // c_CMPushAndHold, c_CMNonRepetive or an interval
};

struct TriggerMapping {
  TriggerSource primary;
  TriggerSource secondary;
  bool state = false;
};

class ControlMap : public RefCounted<IControlMap> {
 public:
  ControlMap() = default;

  IBase* queryInterface(InterfaceId iid) override;

  void setName(const std::string& name) override { m_name = name; }
  const std::string& getName() override { return m_name; }
  int getId() override { return m_id; }
  void setId(int id) override { m_id = id; }

  bool hasAxisMapping(int input) override { return m_axisMappings.count(input) != 0; }
  bool hasTriggerMapping(int input) override { return m_triggerMappings.count(input) != 0; }

  bool addKeyAndButtonToAxisMapping(int input, int keyDeviceFlags, int key, int buttonDeviceFlags,
                                    uint32_t button, bool secondary) override;
  bool addButtonAndKeyToAxisMapping(int input, int buttonDeviceFlags, uint32_t button,
                                    int keyDeviceFlags, int key, bool secondary) override;
  bool addPovToAxisMapping(int horizontalInput, int verticalInput, int deviceFlags, int pov, int,
                           int, bool invert) override;
  bool addKeysToAxisMapping(int input, int deviceFlags, int plusKey, int minusKey,
                            bool secondary) override;
  bool addButtonsToAxisMapping(int input, int deviceFlags, uint32_t plusButton,
                               uint32_t minusButton, bool secondary) override;
  bool addAxisToAxisMapping(int input, int deviceFlags, int axis, bool invert,
                            bool secondary) override;
  bool addAxisToAxisPairMapping(int positiveInput, int negativeInput, int deviceFlags, int axis,
                                bool invert, bool secondary) override;
  bool addAxisToTriggerMapping(int positiveInput, int negativeInput, int deviceFlags, int axis,
                               bool secondary, int, int) override;
  bool addKeyToTriggerMapping(int input, int deviceFlags, int key, float repeat,
                              bool secondary) override;
  bool addButtonToTriggerMapping(int input, int deviceFlags, uint32_t button, float repeat,
                                 bool secondary) override;

  void deleteMapping(int input) override;
  void deleteAllMappings() override;
  void setButtonRiseTime(float seconds) override { m_riseTime = seconds; }
  void setButtonFallTime(float seconds) override { m_fallTime = seconds; }

  float getAxisValue(int input) override;
  bool getAxisFlag(int input) override;
  bool getTriggerState(int input) override;
  bool isValid() override { return true; }
  void update(float dt) override;

  // Read access for tools and tests.
  const AxisMapping* findAxisMapping(int input) const;
  const TriggerMapping* findTriggerMapping(int input) const;

 private:
  ~ControlMap() override = default;

  // The source to write for an input, creating the record when allowed; null
  // when a secondary source is asked of an input without a record.
  AxisSource* axisSourceFor(int input, bool secondary);
  TriggerSource* triggerSourceFor(int input, bool secondary);

  float axisResult(AxisSource& source, float dt);
  bool triggerResult(TriggerSource& source, float dt);
  float rampStep(float ramp, bool up, bool down, float dt) const;

  std::string m_name;
  int32_t m_id = 0;
  std::map<int, std::unique_ptr<AxisMapping>> m_axisMappings;
  std::map<int, std::unique_ptr<TriggerMapping>> m_triggerMappings;
  float m_riseTime = c_CMMinFallTime;
  float m_fallTime = c_CMMinFallTime;
};

}  // namespace orka::tes2::io
