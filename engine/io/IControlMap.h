#pragma once
// Control maps bind device controls (keys, buttons, axes, hats) to numbered
// inputs; the manager owns them by name and id and updates them once per input
// step. Implementations live in engine/input.
#include <cstdint>
#include <string>

#include "engine/core/IBase.h"

namespace orka::tes2::io {

constexpr InterfaceId IID_IControlMap = 0xa4ee47fc;
constexpr InterfaceId IID_IControlMapManager = 0x355fc2ff;
constexpr ClassId CLSID_ControlMap = 0xc4cd20fb;
constexpr ClassId CLSID_ControlMapManager = 0xc90479fb;

// Trigger repeat values with a meaning of their own.
constexpr float c_CMPushAndHold = 0.0f;
constexpr float c_CMNonRepetive = 10000.0f;
constexpr float c_CMMinFallTime = 0.001f;

class IControlMap : public IBase {
 public:
  virtual void setName(const std::string& name) = 0;
  virtual const std::string& getName() = 0;
  virtual int getId() = 0;
  virtual void setId(int id) = 0;

  virtual bool hasAxisMapping(int input) = 0;
  virtual bool hasTriggerMapping(int input) = 0;

  // The key pushes the value up, the button down.
  virtual bool addKeyAndButtonToAxisMapping(int input, int keyDeviceFlags, int key,
                                            int buttonDeviceFlags, uint32_t button,
                                            bool secondary) = 0;
  // The button pushes the value up, the key down.
  virtual bool addButtonAndKeyToAxisMapping(int input, int buttonDeviceFlags, uint32_t button,
                                            int keyDeviceFlags, int key, bool secondary) = 0;
  // A hat on two inputs; the two unnamed integers are ignored.
  virtual bool addPovToAxisMapping(int horizontalInput, int verticalInput, int deviceFlags,
                                   int pov, int, int, bool invert) = 0;
  virtual bool addKeysToAxisMapping(int input, int deviceFlags, int plusKey, int minusKey,
                                    bool secondary) = 0;
  virtual bool addButtonsToAxisMapping(int input, int deviceFlags, uint32_t plusButton,
                                       uint32_t minusButton, bool secondary) = 0;
  virtual bool addAxisToAxisMapping(int input, int deviceFlags, int axis, bool invert,
                                    bool secondary) = 0;
  virtual bool addAxisToAxisPairMapping(int positiveInput, int negativeInput, int deviceFlags,
                                        int axis, bool invert, bool secondary) = 0;
  // One input per direction of the axis; the two unnamed integers are ignored.
  virtual bool addAxisToTriggerMapping(int positiveInput, int negativeInput, int deviceFlags,
                                       int axis, bool secondary, int, int) = 0;
  virtual bool addKeyToTriggerMapping(int input, int deviceFlags, int key, float repeat,
                                      bool secondary) = 0;
  virtual bool addButtonToTriggerMapping(int input, int deviceFlags, uint32_t button,
                                         float repeat, bool secondary) = 0;

  virtual void deleteMapping(int input) = 0;
  virtual void deleteAllMappings() = 0;
  virtual void setButtonRiseTime(float seconds) = 0;
  virtual void setButtonFallTime(float seconds) = 0;

  virtual float getAxisValue(int input) = 0;
  virtual bool getAxisFlag(int input) = 0;
  virtual bool getTriggerState(int input) = 0;
  virtual bool isValid() = 0;
  // Recomputes every mapping for a step of dt seconds.
  virtual void update(float dt) = 0;
};

class IControlMapManager : public IBase {
 public:
  virtual void update(float dt) = 0;
  // The named map, new or existing, which also becomes the current map; null
  // when the map cannot be created.
  virtual IControlMap* createControlMap(const std::string& name) = 0;
  virtual IControlMap* getControlMapById(int id) = 0;
  virtual IControlMap* getControlMapByName(const std::string& name) = 0;
  // Removes the map from both indexes; the map object itself stays alive.
  virtual void deleteControlMap(IControlMap* map) = 0;
  virtual void deleteControlMapById(int id) = 0;
  virtual void deleteControlMapByName(const std::string& name) = 0;
  virtual void setCurrentControlMap(IControlMap* map) = 0;
  virtual IControlMap* getCurrentControlMap() = 0;
};

}  // namespace orka::tes2::io
