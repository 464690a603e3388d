#include "engine/effects/LensFlareObject.h"

#include "engine/effects/FlareRenderer.h"
#include "engine/effects/LensFlare.h"

namespace orka::tes2::effects {

LensFlareObjectImpl::LensFlareObjectImpl(world::IObjectTemplate* objectTemplate) : SimpleObjectImpl(objectTemplate) {
  auto* t = objectTemplate
                ? static_cast<LensFlare*>(objectTemplate->queryTemplateInterface(CLSID_LensFlareTemplate))
                : nullptr;
  if (!t || t->sprites().empty()) return;
  m_enabled = t->enabled;
  m_isSun = t->isSun;
  setFlags(world::OFHasUpdate, 0);
  m_flareCount = t->flareCount;
  m_totalSprites = static_cast<int32_t>(int64_t{t->flareCount} + t->coronaCount);
  const auto& sprites = t->sprites();
  for (int32_t i = 0; i < m_totalSprites && i < static_cast<int32_t>(sprites.size()); ++i) {
    sprites[i]->owner = this;
    sprites[i]->index = i;
    m_sprites.push_back(sprites[i].get());
  }
  m_flareRenderer = new FlareRenderer(*this);
}

LensFlareObjectImpl::~LensFlareObjectImpl() = default;

void LensFlareObjectImpl::teardown() {
  if (m_flareRenderer) m_flareRenderer->release();
  m_flareRenderer = nullptr;
  // The template's sprites outlive this object: none may keep naming it.
  for (LensFlareSprite* sprite : m_sprites)
    if (sprite->owner == this) sprite->owner = nullptr;
  m_sprites.clear();
  SimpleObjectImpl::teardown();
}

}  // namespace orka::tes2::effects
