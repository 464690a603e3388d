#pragma once
// HandFireArmsTemplate (family 38039): a fire arm that a soldier carries in his
// hands and files as an item; it adds the item index and type and the
// deviation that the soldier's looking, moving and shooting add.
#include <array>
#include <cstdint>

#include "game/templates/FireArmsTemplate.h"
#include "game/templates/IItemTemplate.h"

namespace orka::ks {

class HandFireArmsTemplate final : public FireArmsTemplate, public IItemTemplate {
 public:
  HandFireArmsTemplate();

  uint32_t addRef() override { return FireArmsTemplate::addRef(); }
  uint32_t release() override { return FireArmsTemplate::release(); }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override;
  tes2::ClassId getClassId() override { return CLSID_HandFireArmsTemplate; }
  tes2::world::IObjectTemplate* queryTemplateInterface(uint32_t family) override;
  bool writeScript(tes2::io::IBasicStream* out) override;
  // A HandFireArms from its pool; null ("mem err" logged) while the pool does not exist.
  tes2::world::IObject* createObject() override;

  void setItemIndex(int32_t index) override { m_itemIndex = index; }
  int32_t getItemIndex() override { return m_itemIndex; }
  void setItemType(int32_t type) override { m_itemType = type; }
  int32_t getItemType() override { return m_itemType; }

  // The commands give the maximum first; it is kept last.
  void setTurnDev(float maximum, float lookYAdd, float lookXAdd, float decrease) {
    turnDeviation = {lookYAdd, lookXAdd, decrease, maximum};
  }
  void setSpeedDev(float maximum, float throttleAdd, float yawAdd, float decrease) {
    speedDeviation = {throttleAdd, yawAdd, decrease, maximum};
  }
  void setMiscDev(float maximum, float perShot, float decrease) { miscDeviation = {perShot, decrease, maximum}; }

  bool cantSelectWhenNoAmmo = false;
  // {PIMouseLookY add, PIMouseLookX add, decrease, maximum}
  std::array<float, 4> turnDeviation{};
  // {PIThrottle add, PIYaw add, decrease, maximum}
  std::array<float, 4> speedDeviation{};
  // {add per shot, decrease, maximum}
  std::array<float, 3> miscDeviation{};
  // {standing, crouching, lying}
  std::array<float, 3> stanceModifiers{1.0f, 1.0f, 1.0f};

 private:
  ~HandFireArmsTemplate() override = default;

  int32_t m_itemIndex = -1;
  int32_t m_itemType = -1;
};

}  // namespace orka::ks
