#pragma once
// The lens flare object: a simple object that links to its template's sprites
// and owns a flare renderer (none when the template has no sprites). The
// renderer stays private: it is no component and the console cannot reach it.
#include <cstdint>
#include <vector>

#include "engine/world/SimpleObject.h"

namespace orka::tes2::effects {

class FlareRenderer;
class LensFlare;
struct LensFlareSprite;

class LensFlareObjectImpl : public world::SimpleObjectImpl {
 public:
  void update(float, uint32_t) override {}

  bool isSun() const { return m_isSun; }
  bool isEnabled() const { return m_enabled; }
  int32_t flareCount() const { return m_flareCount; }
  int32_t totalSprites() const { return m_totalSprites; }
  const std::vector<LensFlareSprite*>& sprites() const { return m_sprites; }
  FlareRenderer* flareRenderer() const { return m_flareRenderer; }

 protected:
  explicit LensFlareObjectImpl(world::IObjectTemplate* objectTemplate);
  ~LensFlareObjectImpl() override;
  void teardown();

 private:
  bool m_isSun = false;
  FlareRenderer* m_flareRenderer = nullptr;
  int32_t m_flareCount = 0;
  int32_t m_totalSprites = 0;
  bool m_enabled = true;
  std::vector<LensFlareSprite*> m_sprites;
};

using LensFlareObject = world::ObjectShell<LensFlareObjectImpl, world::CLSID_PlayerObject>;

}  // namespace orka::tes2::effects
