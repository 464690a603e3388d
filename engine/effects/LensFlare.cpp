#include "engine/effects/LensFlare.h"

#include "engine/core/Debug.h"
#include "engine/core/StringUtil.h"
#include "engine/effects/LensFlareObject.h"
#include "engine/rend/ITexture.h"
#include "engine/rend/ITextureManager.h"

namespace orka::tes2::effects {

using world::IObject;
using world::IObjectTemplate;

LensFlareSprite::LensFlareSprite(int32_t position, bool corona)
    : textureName("flare" + std::to_string(position)), isCorona(corona) {}

LensFlareSprite::~LensFlareSprite() {
  if (texture) texture->release();
}

IObjectTemplate* LensFlare::queryTemplateInterface(uint32_t family) {
  return family == CLSID_LensFlareTemplate ? this : SimpleObjectTemplate::queryTemplateInterface(family);
}

// The object comes from the world object pool; without it nothing is made ("mem err").
IObject* LensFlare::createObject() { return new LensFlareObject(this); }

void LensFlare::setLensFlareCount(int32_t count) {
  if (flareCount == 0) flareCount = count;
}

void LensFlare::setCoronaCount(int32_t count) {
  if (coronaCount <= 0) coronaCount = count;
}

void LensFlare::initLensFlares() {
  if (flareCount == 0 && coronaCount == 0) return;
  const int64_t total = int64_t{flareCount} + coronaCount;
  if (total > 0 && static_cast<int64_t>(m_sprites.size()) + total > c_maxSprites) {
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "LensFlare " << getName() << ": " << total << " more sprites would pass "
                                    << c_maxSprites << ", none made";
    return;
  }
  totalSprites = static_cast<int32_t>(total);
  flareScaleDistance = 15.0f;
  for (int32_t p = 0; p < totalSprites; ++p) m_sprites.push_back(std::make_unique<LensFlareSprite>(p, p >= flareCount));
}

LensFlareSprite* LensFlare::spriteAt(int64_t position) {
  return position >= 0 && position < static_cast<int64_t>(m_sprites.size()) ? m_sprites[position].get() : nullptr;
}

LensFlareSprite* LensFlare::flare(int32_t index) {
  return index >= 0 && index < flareCount ? spriteAt(index) : nullptr;
}

LensFlareSprite* LensFlare::corona(int32_t index) {
  return index >= 0 && index < coronaCount ? spriteAt(int64_t{flareCount} + index) : nullptr;
}

void LensFlare::setSpriteTexture(LensFlareSprite* sprite, const std::string& name) {
  if (!sprite || equalsNoCase(name, sprite->textureName)) return;
  ITexture* texture = gTextureManager ? gTextureManager->getTexture("texture/" + name) : nullptr;
  if (sprite->texture) sprite->texture->release();
  sprite->texture = texture;
  sprite->textureName = name;
}

void markLensFlareSun(IObjectTemplate* objectTemplate) {
  auto* flare = objectTemplate
                    ? static_cast<LensFlare*>(objectTemplate->queryTemplateInterface(CLSID_LensFlareTemplate))
                    : nullptr;
  if (flare) flare->isSun = true;
}

}  // namespace orka::tes2::effects
