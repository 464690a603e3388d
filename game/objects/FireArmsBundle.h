#pragma once
// FireArmsBundle: several fire arms of a vehicle position fired as one
// weapon. Fire events go to one fire arms child after the other (or to all)
// at the bundle's own rate; a reload holds the bundle for its reload time.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Mat4.h"
#include "engine/world/Bundle.h"

namespace orka::tes2::world {
class BlockPool;
}

namespace orka::ks {

class FireArmsBundleTemplate;
class FireArmsImpl;

class FireArmsBundleImpl : public tes2::world::BundleImpl {
 public:
  // From the bundle pool; null ("mem err" logged) while it does not exist.
  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* block) noexcept;

  void update(float tickTime, uint32_t updateFlags) override;
  void handleEvent(int32_t event, intptr_t value) override;

  // The sum of the fire arms children; -1 as soon as one is endless.
  int32_t getTotalAmmo();
  // The fire arms children's magazines, child by child in child order.
  std::vector<int32_t>& getMagazines();
  tes2::world::IObjectTemplate* getProjectileTemplate();
  tes2::Mat4 getFireTransform() { return getTransform(); }

  int32_t getCurrentIndex() const { return m_currentIndex; }
  float getReloadTimer() const { return m_reloadTimer; }
  float getRoundTimer() const { return m_roundTimer; }

 protected:
  explicit FireArmsBundleImpl(tes2::world::IObjectTemplate* objectTemplate);
  ~FireArmsBundleImpl() override = default;

 private:
  // The direct children made from a FireArms template (not hand fire arms), in child order.
  std::vector<FireArmsImpl*> fireArmsChildren();

  FireArmsBundleTemplate* m_bundleTemplate = nullptr;
  int32_t m_currentIndex = 0;
  float m_reloadTimer = 0.0f;
  float m_roundTimer = 0.0f;
  std::vector<int32_t> m_magazines;
};

using FireArmsBundle = tes2::world::ObjectShell<FireArmsBundleImpl, tes2::world::CLSID_PlayerObject>;

tes2::world::BlockPool& fireArmsBundlePool();

}  // namespace orka::ks
