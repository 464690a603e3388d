#pragma once
// The effect bundle template (class 38004): a bundle whose children are
// effects, with a life, per-child masks that start and stop single children
// on inputs and control events, a depth window under the water surface, the
// ground materials vehicle parts switch it on, and its own sounds.
#include <cstdint>
#include <vector>

#include "engine/core/Distributions.h"
#include "engine/effects/EffectServices.h"
#include "engine/world/BundleTemplate.h"

namespace orka::tes2::world {
class BlockPool;
}

namespace orka::tes2::effects {

// The effect bundle object pool: 4096 objects.
world::BlockPool& effectBundlePool();

// Mask bits: 1 fire, 2 action, 4 use; 8, 16, 32, 64 the control events 2 to 5.
struct EffectBundleMasks {
  uint32_t startOnEffects = 0;
  uint32_t stopOnEffects = 0;
};

class EffectBundle : public world::BundleTemplate, public world::IEffectBundleTemplate {
 public:
  EffectBundle();

  uint32_t addRef() override { return BundleTemplate::addRef(); }
  uint32_t release() override { return BundleTemplate::release(); }
  IBase* queryInterface(InterfaceId iid) override;
  ClassId getClassId() override { return CLSID_EffectBundleTemplate; }
  world::IObjectTemplate* queryTemplateInterface(uint32_t family) override;
  world::IObject* createObject() override;
  void precache() override;
  bool writeScript(io::IBasicStream* out) override;
  bool writeChildEntry(const world::BundleChildEntry& entry, io::IBasicStream* out) override;

  // New entries start with both masks 0.
  void addTemplate(const std::string& name) override;
  void removeTemplate(int32_t index) override;

  float getVisibleDistance() override { return cullDistance; }
  bool worksOnMaterial(int32_t material) override;

  // The masks of an entry; null for an index outside the entry list.
  EffectBundleMasks* masks(int32_t index);
  // Whether the depth window rules the bundle instead of its life and activity.
  bool hasDepthControl() const { return minDistanceUnderWaterSurface >= 0.0f; }

  float minDistanceUnderWaterSurface = -1.0f;
  float maxDistanceUnderWaterSurface = -1.0f;
  RandomDistribution timeToLive{CRD_NONE, 1.0f, 0.0f, false};
  float cullDistance = 501.0f;
  std::vector<int32_t> workOnMaterials;

 protected:
  ~EffectBundle() override = default;

 private:
  // One per child entry, same order; kept in step by addTemplate and removeTemplate.
  std::vector<EffectBundleMasks> m_masks;
};

}  // namespace orka::tes2::effects
