#pragma once
// The lens flare template (class 38009): an ordered list of sprites, first the
// flares and then the coronas, built once from the two counts. Objects made
// from it link to these sprites, so the template outlives its objects.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/effects/EffectServices.h"
#include "engine/world/ObjectTemplate.h"

namespace orka::tes2 {
class ITexture;
}

namespace orka::tes2::effects {

class LensFlareObjectImpl;

// One flare or corona; owned by its template.
struct LensFlareSprite {
  LensFlareSprite(int32_t position, bool corona);
  ~LensFlareSprite();
  LensFlareSprite(const LensFlareSprite&) = delete;
  LensFlareSprite& operator=(const LensFlareSprite&) = delete;

  ITexture* texture = nullptr;
  LensFlareObjectImpl* owner = nullptr;  // the object that linked it last
  int32_t index = 0;
  std::string textureName;
  Vec4 color{255.0f, 255.0f, 255.0f, 255.0f};
  Vec4 color2{255.0f, 255.0f, 255.0f, 255.0f};
  Vec2 size{1.0f, 1.0f};
  Vec2 size2{1.0f, 1.0f};
  float rot = 1.0f;
  bool isCorona = false;
  float fadeAngleFactor = 1.0f;
};

class LensFlare : public world::SimpleObjectTemplate {
 public:
  // initLensFlares refuses a list that would grow past this.
  static constexpr int64_t c_maxSprites = 1024;

  LensFlare() = default;

  ClassId getClassId() override { return CLSID_LensFlareTemplate; }
  world::IObjectTemplate* queryTemplateInterface(uint32_t family) override;
  world::IObject* createObject() override;
  // Lens flare templates are not written back.
  bool writeScript(io::IBasicStream*) override { return false; }

  // Counts take effect once: flares while 0, coronas while not positive.
  void setLensFlareCount(int32_t count);
  void setCoronaCount(int32_t count);
  // Appends flareCount + coronaCount sprites; a second call appends again.
  void initLensFlares();
  // The flare or corona at that index, or null outside the counts or the list.
  LensFlareSprite* flare(int32_t index);
  LensFlareSprite* corona(int32_t index);
  // Loads "texture/" + name unless the sprite already has that name.
  void setSpriteTexture(LensFlareSprite* sprite, const std::string& name);

  const std::vector<std::unique_ptr<LensFlareSprite>>& sprites() const { return m_sprites; }

  int32_t flareCount = 0;
  int32_t coronaCount = 0;
  int32_t totalSprites = 0;
  bool isSun = false;
  float flareScaleDistance = 15.0f;
  bool enabled = true;

 protected:
  ~LensFlare() override = default;

 private:
  LensFlareSprite* spriteAt(int64_t position);

  std::vector<std::unique_ptr<LensFlareSprite>> m_sprites;
};

// What the sky calls when it binds its sun: a lens flare template becomes the sun's.
void markLensFlareSun(world::IObjectTemplate* objectTemplate);

}  // namespace orka::tes2::effects
