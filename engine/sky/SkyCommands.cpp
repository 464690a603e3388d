// The Sky and Cloud console objects. Cloud commands act on the sky's current
// cloud and are active only while there is one.
#include <charconv>

#include "engine/core/ConsoleCommand.h"
#include "engine/rend/BlendMode.h"
#include "engine/sky/Sky.h"

namespace {

using namespace orka::tes2;
using orka::tes2::sky::Cloud;
using orka::tes2::sky::sky;

ConsoleCommandList& commands() { return getModuleCommandList("sky"); }
bool hasCloud() { return sky().currentCloud() != nullptr; }
Cloud* cloud() { return sky().currentCloud(); }

// A blend mode argument: one of the names in any case, or its number. Any
// other word leaves the value of the command's previous call.
void readBlendMode(const std::string& text, int32_t& stored) {
  rend::BlendMode mode;
  if (rend::parseBlendMode(text, mode)) {
    stored = mode;
    return;
  }
  int32_t number = 0;
  const char* end = text.data() + text.size();
  if (auto [ptr, error] = std::from_chars(text.data(), end, number); error == std::errc() && ptr == end)
    stored = number;
}

int32_t s_srcBlendArgument = 0;
int32_t s_dstBlendArgument = 0;

#define SKY_METHOD(name, body)                                                                         \
  ConsoleFunction s_sky_##name(commands(), #name, CKMethod, "void", {}, 0, 0, [](ConsoleFunction&) { body; }, \
                               nullptr, true)
#define SKY_FLOAT_METHOD(name, body)                                                                       \
  ConsoleFunction s_sky_##name(commands(), #name, CKMethod, "void", {"float"}, 1, 1,                      \
                               [](ConsoleFunction& c) {                                                    \
                                 const float value = c.argFloat(0);                                        \
                                 body;                                                                     \
                               },                                                                          \
                               nullptr, true)

ConsoleObject s_skyObject("Sky", c_fullAccess);
SKY_METHOD(initSky, sky().initSky());
SKY_METHOD(addCloud, sky().addCloud());
ConsoleFunction s_getNClouds(commands(), "getNClouds", CKMethod, "int", {}, 0, 0,
                             [](ConsoleFunction& c) { c.setResultInt(sky().getCloudCount()); }, nullptr, true);
SKY_METHOD(removeCloud, sky().removeCloud());
SKY_METHOD(removeAll, sky().removeAll());
SKY_METHOD(closeSky, sky().close());
ConsoleFunction s_setCloudFog(commands(), "setCloudFog", CKMethod, "void", {"int"}, 1, 1,
                              [](ConsoleFunction& c) { sky().cloudFog = c.argInt(0); }, nullptr, true);
SKY_FLOAT_METHOD(changeOfsSkyHeight, sky().skyHeightOffset = value);
SKY_FLOAT_METHOD(changeOfsCloudDist, sky().changeOfsCloudDist(value));
SKY_FLOAT_METHOD(changeOfsCloudHeight, sky().changeOfsCloudHeight(value));
SKY_FLOAT_METHOD(changeOfsRndTexPos, sky().changeOfsRndTexPos(value));
SKY_FLOAT_METHOD(setRotAngle, sky().rotationAngle = value);
ConsoleFunction s_getCloudbyName(commands(), "getCloudbyName", CKMethod, "void", {"std::string"}, 1, 1,
                                 [](ConsoleFunction& c) { sky().getCloudbyName(c.argText(0)); }, nullptr, true);
ConsoleFunction s_setTexture(commands(), "setTexture", CKMethod, "void", {"std::string"}, 1, 1,
                             [](ConsoleFunction& c) { sky().skyTexture = c.argText(0); }, nullptr, true);
ConsoleFunction s_saveAll(commands(), "saveAll", CKMethod, "bool", {"std::string"}, 1, 1,
                          [](ConsoleFunction& c) { c.setResultBool(sky().saveAll(c.argText(0))); }, nullptr, true);
ConsoleFunction s_setSun(commands(), "setSun", CKMethod, "void", {"std::string"}, 1, 1,
                         [](ConsoleFunction& c) { sky().setSun(c.argText(0)); }, nullptr, true);
SKY_METHOD(setSunLightDirection, sky().setSunLightDirection());
ConsoleFunction s_sunLightDirectionVec(
    commands(), "sunLightDirectionVec", CKProperty, "Vec3",
    [](ConsoleFunction& c) { c.setResultVec3(sky().sunLightDirection); },
    [](ConsoleFunction& c) { sky().sunLightDirection = c.argVec3(0); }, nullptr, true);
ConsoleFunction s_setSkyTextures(
    commands(), "setSkyTextures", CKMethod, "void",
    {"std::string", "std::string", "std::string", "std::string", "std::string", "std::string"}, 6, 6,
    [](ConsoleFunction& c) {
      const std::string names[6] = {c.argText(0), c.argText(1), c.argText(2),
                                    c.argText(3), c.argText(4), c.argText(5)};
      sky().setSkyTextures(names);
    },
    nullptr, true);

ConsoleObject s_cloudObject("Cloud", c_fullAccess);
ConsoleFunction s_setName(commands(), "setName", CKMethod, "void", {"std::string"}, 1, 1,
                          [](ConsoleFunction& c) { cloud()->setName(c.argText(0)); }, hasCloud, true);
ConsoleFunction s_setSrcBlend(commands(), "setSrcBlend", CKMethod, "void", {"rend::BlendMode"}, 1, 1,
                              [](ConsoleFunction& c) {
                                readBlendMode(c.argText(0), s_srcBlendArgument);
                                cloud()->setSrcBlend(s_srcBlendArgument);
                              },
                              hasCloud, true);
ConsoleFunction s_setDstBlend(commands(), "setDstBlend", CKMethod, "void", {"rend::BlendMode"}, 1, 1,
                              [](ConsoleFunction& c) {
                                readBlendMode(c.argText(0), s_dstBlendArgument);
                                cloud()->setDstBlend(s_dstBlendArgument);
                              },
                              hasCloud, true);
ConsoleFunction s_setTexScale(commands(), "setTexScale", CKMethod, "void", {"float"}, 1, 1,
                              [](ConsoleFunction& c) { cloud()->setTexScale(c.argFloat(0)); }, hasCloud, true);
ConsoleFunction s_setSpeed(commands(), "setSpeed", CKMethod, "void", {"float", "float"}, 2, 2,
                           [](ConsoleFunction& c) { cloud()->setSpeed(c.argFloat(0), c.argFloat(1)); }, hasCloud,
                           true);
ConsoleFunction s_setTexPos(commands(), "setTexPos", CKMethod, "void", {"float", "float"}, 2, 2,
                            [](ConsoleFunction& c) { cloud()->setTexPos(c.argFloat(0), c.argFloat(1)); }, hasCloud,
                            true);
// Accepted and kept nowhere: a cloud draws with its mesh's own material.
ConsoleFunction s_cloudTexture(commands(), "setTexture", CKMethod, "void", {"std::string"}, 1, 1,
                               [](ConsoleFunction&) {}, hasCloud, true);
ConsoleFunction s_setHeight(commands(), "setHeight", CKMethod, "void", {"float"}, 1, 1,
                            [](ConsoleFunction& c) { cloud()->setHeight(c.argFloat(0)); }, hasCloud, true);
ConsoleFunction s_getTexScale(commands(), "getTexScale", CKMethod, "float", {}, 0, 0,
                              [](ConsoleFunction& c) { c.setResultFloat(cloud()->getTexScale()); }, hasCloud, true);

}  // namespace
