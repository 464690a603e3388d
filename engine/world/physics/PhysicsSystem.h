#pragma once
// Gravity, wind and the height of zero air density for every node.
#include "engine/core/RefCounted.h"
#include "engine/world/IPhysicsComponents.h"

namespace orka::tes2::world {

class PhysicsSystem final : public RefCounted<IPhysicsSystem> {
 public:
  IBase* queryInterface(InterfaceId iid) override {
    return iid == IID_IBase || iid == IID_IPhysicsSystem ? this : nullptr;
  }
  void update(float) override {}
  void setGravity(float gravity) override { m_gravity = gravity; }
  float getGravity() override { return m_gravity; }
  void setWind(float x, float y, float z) override { m_wind = Vec3(x, y, z); }
  Vec3& getWind(Vec3& out) override {
    out = m_wind;
    return out;
  }
  void setAirDensityZeroAtHeight(float height) override { m_airDensityZeroAtHeight = height; }
  float getAirDensityZeroAtHeight() override { return m_airDensityZeroAtHeight; }
  std::string& listProperties(std::string& out) override;

 private:
  float m_gravity = -14.73f;
  Vec3 m_wind;
  float m_airDensityZeroAtHeight = 1000.0f;
};

}  // namespace orka::tes2::world
