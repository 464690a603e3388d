// The lens flare template's commands. Per-sprite commands take the value first
// and the flare or corona index second; an index outside the counts does nothing.
#include "engine/effects/EffectProperty.h"
#include "engine/effects/LensFlare.h"

namespace orka::tes2::effects {

namespace {

using world::IObjectTemplate;
using world::TemplateProperty;

ConsoleObject s_objectTemplate("ObjectTemplate", c_fullAccess);

LensFlare* lensFlare(IObjectTemplate* t) { return static_cast<LensFlare*>(t); }

LensFlareSprite* flareSprite(ConsoleFunction& c, IObjectTemplate* t) { return lensFlare(t)->flare(c.argInt(1)); }
LensFlareSprite* coronaSprite(ConsoleFunction& c, IObjectTemplate* t) { return lensFlare(t)->corona(c.argInt(1)); }

// One command per sprite field for each of the two sprite kinds.
#define SPRITE_COMMAND(name, kindOf, type, apply)                                                          \
  TemplateProperty s_LensFlare_##name(effectCommandList(), #name, CLSID_LensFlareTemplate, "void",       \
                                      {type, "int"}, 2, 2, [](ConsoleFunction& c, IObjectTemplate* t) {  \
                                        if (LensFlareSprite* s = kindOf(c, t)) apply;                    \
                                      });
#define SPRITE_COMMANDS(flareName, coronaName, type, apply) \
  SPRITE_COMMAND(flareName, flareSprite, type, apply)       \
  SPRITE_COMMAND(coronaName, coronaSprite, type, apply)

SPRITE_COMMANDS(setFlareTexture, setCoronaTexture, "std::string", lensFlare(t)->setSpriteTexture(s, c.argText(0)))
SPRITE_COMMANDS(setFlareSize, setCoronaSize, "Vec2", s->size = c.argVec2(0))
SPRITE_COMMANDS(setFlareSize2, setCoronaSize2, "Vec2", s->size2 = c.argVec2(0))
SPRITE_COMMANDS(setFlareRot, setCoronaRot, "float", s->rot = c.argFloat(0))
SPRITE_COMMANDS(setFlareColor, setCoronaColor, "Vec4", s->color = c.argVec4(0))
SPRITE_COMMANDS(setFlareColor2, setCoronaColor2, "Vec4", s->color2 = c.argVec4(0))
SPRITE_COMMANDS(setFlareFadeAngleFactor, setCoronaFadeAngleFactor, "float", s->fadeAngleFactor = c.argFloat(0))

TemplateProperty s_LensFlare_setLensFlareCount(effectCommandList(), "setLensFlareCount", CLSID_LensFlareTemplate,
                                               "void", {"int"}, 1, 1, [](ConsoleFunction& c, IObjectTemplate* t) {
                                                 lensFlare(t)->setLensFlareCount(c.argInt(0));
                                               });
TemplateProperty s_LensFlare_setCoronaCount(effectCommandList(), "setCoronaCount", CLSID_LensFlareTemplate, "void",
                                            {"int"}, 1, 1, [](ConsoleFunction& c, IObjectTemplate* t) {
                                              lensFlare(t)->setCoronaCount(c.argInt(0));
                                            });
TemplateProperty s_LensFlare_setIsSun(effectCommandList(), "setIsSun", CLSID_LensFlareTemplate, "void", {"bool"}, 1,
                                      1, [](ConsoleFunction& c, IObjectTemplate* t) {
                                        lensFlare(t)->isSun = c.argBool(0);
                                      });
TemplateProperty s_LensFlare_getNumFlares(effectCommandList(), "getNumFlares", CLSID_LensFlareTemplate, "int", {}, 0,
                                          0, [](ConsoleFunction& c, IObjectTemplate* t) {
                                            c.setResultInt(lensFlare(t)->flareCount);
                                          });
TemplateProperty s_LensFlare_getNumCoronas(effectCommandList(), "getNumCoronas", CLSID_LensFlareTemplate, "int", {},
                                           0, 0, [](ConsoleFunction& c, IObjectTemplate* t) {
                                             c.setResultInt(lensFlare(t)->coronaCount);
                                           });
TemplateProperty s_LensFlare_getTotSprites(effectCommandList(), "getTotSprites", CLSID_LensFlareTemplate, "int", {},
                                           0, 0, [](ConsoleFunction& c, IObjectTemplate* t) {
                                             c.setResultInt(lensFlare(t)->totalSprites);
                                           });
TemplateProperty s_LensFlare_initLensFlares(effectCommandList(), "initLensFlares", CLSID_LensFlareTemplate, "void",
                                            {}, 0, 0, [](ConsoleFunction&, IObjectTemplate* t) {
                                              lensFlare(t)->initLensFlares();
                                            });
EFFECT_FLOAT(LensFlare, CLSID_LensFlareTemplate, flareScaleDistance, flareScaleDistance)
EFFECT_BOOL(LensFlare, CLSID_LensFlareTemplate, enable, enabled)

}  // namespace

}  // namespace orka::tes2::effects
