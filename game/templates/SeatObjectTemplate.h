#pragma once
// SeatObjectTemplate (class and family 50374): the place in a vehicle where a
// soldier sits, with how he is shown there (seat flags, upper- and lower-body
// animations) and the factors on his look limits while seated. It writes back
// the flags and the animation names.
#include <cstdint>
#include <string>

#include "engine/world/BundleTemplate.h"
#include "game/templates/GameTemplateKinds.h"
#include "game/templates/ISeatObjectTemplate.h"

namespace orka::ks {

class SeatObjectTemplate final : public tes2::world::BundleTemplate, public ISeatObjectTemplate {
 public:
  SeatObjectTemplate() = default;

  uint32_t addRef() override { return BundleTemplate::addRef(); }
  uint32_t release() override { return BundleTemplate::release(); }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override;
  tes2::ClassId getClassId() override { return CLSID_SeatObjectTemplate; }
  tes2::world::IObjectTemplate* queryTemplateInterface(uint32_t family) override;
  bool writeScript(tes2::io::IBasicStream* out) override;
  // A seat object from the seat pool; null ("mem err") without it.
  tes2::world::IObject* createObject() override;

  void setSeatFlags(uint32_t flags) override { m_seatFlags |= flags; }
  uint32_t getSeatFlags() override { return m_seatFlags; }
  float getLeftAngleMultiplier() override { return m_leftAngleMultiplier; }
  float getRightAngleMultiplier() override { return m_rightAngleMultiplier; }
  float getHeadMaxAngleMultiplier() override { return m_headMaxAngleMultiplier; }

  void setLeftAngleMultiplier(float factor) { m_leftAngleMultiplier = factor; }
  void setRightAngleMultiplier(float factor) { m_rightAngleMultiplier = factor; }
  void setHeadMaxAngleMultiplier(float factor) { m_headMaxAngleMultiplier = factor; }
  void setUpAngleMultiplier(float factor) { m_upAngleMultiplier = factor; }
  float getUpAngleMultiplier() const { return m_upAngleMultiplier; }
  void setDownAngleMultiplier(float factor) { m_downAngleMultiplier = factor; }
  float getDownAngleMultiplier() const { return m_downAngleMultiplier; }
  void setAnimationUpperBody(const std::string& name) { m_animationUpperBody = name; }
  const std::string& getAnimationUpperBody() const { return m_animationUpperBody; }
  void setAnimationLowerBody(const std::string& name) { m_animationLowerBody = name; }
  const std::string& getAnimationLowerBody() const { return m_animationLowerBody; }

 private:
  ~SeatObjectTemplate() override = default;

  uint32_t m_seatFlags = 0;
  std::string m_animationUpperBody;
  std::string m_animationLowerBody;
  float m_leftAngleMultiplier = 0.6f;
  float m_rightAngleMultiplier = 0.6f;
  float m_headMaxAngleMultiplier = 0.6f;
  float m_upAngleMultiplier = 0.4f;
  float m_downAngleMultiplier = 0.4f;
};

}  // namespace orka::ks
