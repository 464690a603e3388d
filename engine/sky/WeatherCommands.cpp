// The Weather and WPart console objects. WPart commands act on the last
// weather part and are active only while there is one.
#include "engine/core/ConsoleCommand.h"
#include "engine/sky/Weather.h"

namespace {

using namespace orka::tes2;
using orka::tes2::sky::WPart;
using orka::tes2::sky::weather;

ConsoleCommandList& commands() { return getModuleCommandList("sky"); }
bool hasPart() { return weather().lastPart() != nullptr; }
WPart* part() { return weather().lastPart(); }

#define WPART_PROPERTY(name, type, get, set)                                                              \
  ConsoleFunction s_wpart_##name(                                                                         \
      commands(), #name, CKProperty, type, [](ConsoleFunction& c) { get; }, [](ConsoleFunction& c) { set; }, \
      hasPart, true)

ConsoleObject s_weatherObject("Weather", c_fullAccess);
ConsoleFunction s_initWeather(commands(), "initWeather", CKMethod, "void", {}, 0, 0,
                              [](ConsoleFunction&) { weather().initWeather(); }, nullptr, true);
ConsoleFunction s_removeLastWeather(commands(), "removeLastWeather", CKMethod, "void", {}, 0, 0,
                                    [](ConsoleFunction&) { weather().removeLastWeather(); }, nullptr, true);
ConsoleFunction s_removeAllWeather(commands(), "removeAllWeather", CKMethod, "void", {}, 0, 0,
                                   [](ConsoleFunction&) { weather().removeAllWeather(); }, nullptr, true);
ConsoleFunction s_saveAll(commands(), "saveAll", CKMethod, "bool", {"std::string"}, 1, 1,
                          [](ConsoleFunction& c) { c.setResultBool(weather().saveAll(c.argText(0))); }, nullptr,
                          true);
ConsoleFunction s_crossFade(commands(), "crossFade", CKMethod, "void", {"int", "int", "float"}, 3, 3,
                            [](ConsoleFunction& c) { weather().crossFade(c.argInt(0), c.argInt(1), c.argFloat(2)); },
                            nullptr, true);

ConsoleObject s_wpartObject("WPart", c_fullAccess);
ConsoleFunction s_close(commands(), "close", CKMethod, "void", {}, 0, 0, [](ConsoleFunction&) { part()->close(); },
                        hasPart, true);
ConsoleFunction s_removeAll(commands(), "removeAll", CKMethod, "void", {}, 0, 0,
                            [](ConsoleFunction&) { part()->removeAll(); }, hasPart, true);
ConsoleFunction s_setTexture(commands(), "setTexture", CKMethod, "void", {"uint", "std::string"}, 2, 2,
                             [](ConsoleFunction& c) { part()->setTexture(c.argUInt(0), c.argText(1)); }, hasPart,
                             true);
ConsoleFunction s_getTexture(commands(), "getTexture", CKMethod, "std::string", {"uint"}, 1, 1,
                             [](ConsoleFunction& c) { c.setResultText(part()->getTexture(c.argUInt(0))); }, hasPart,
                             true);
WPART_PROPERTY(type, "int", c.setResultInt(part()->getType()), part()->setType(c.argInt(0)));
WPART_PROPERTY(radius, "float", c.setResultFloat(part()->getRadius()), part()->setRadius(c.argFloat(0)));
WPART_PROPERTY(partSize, "Vec2", c.setResultVec2(part()->partSize), part()->partSize = c.argVec2(0));
WPART_PROPERTY(speed, "Vec3", c.setResultVec3(part()->speed), part()->speed = c.argVec3(0));
WPART_PROPERTY(scale, "Vec3", c.setResultVec3(part()->getScale()), part()->setScale(c.argVec3(0)));
WPART_PROPERTY(fadeZ, "float", c.setResultFloat(part()->fadeZ), part()->fadeZ = c.argFloat(0));
WPART_PROPERTY(color, "Vec4", c.setResultVec4(part()->getColor()), part()->setColor(c.argVec4(0)));
WPART_PROPERTY(numParticles, "int", c.setResultInt(part()->getNumParticles()),
               part()->setNumParticles(c.argInt(0)));
WPART_PROPERTY(active, "bool", c.setResultBool(part()->active), part()->active = c.argBool(0));
WPART_PROPERTY(random, "float", c.setResultFloat(part()->random), part()->random = c.argFloat(0));
WPART_PROPERTY(displacement, "Vec3", c.setResultVec3(part()->displacement), part()->displacement = c.argVec3(0));
WPART_PROPERTY(acceleration, "float", c.setResultFloat(part()->acceleration),
               part()->acceleration = c.argFloat(0));
WPART_PROPERTY(fadeInValue, "float", c.setResultFloat(part()->getFadeInValue()),
               part()->setFadeInValue(c.argFloat(0)));
WPART_PROPERTY(pointSpriteMinSize, "float", c.setResultFloat(part()->getPointSpriteMinSize()),
               part()->setPointSpriteMinSize(c.argFloat(0)));
WPART_PROPERTY(pointSpriteMaxSize, "float", c.setResultFloat(part()->getPointSpriteMaxSize()),
               part()->setPointSpriteMaxSize(c.argFloat(0)));
WPART_PROPERTY(centerAroundObject, "std::string", c.setResultText(part()->centerAroundObject),
               part()->centerAroundObject = c.argText(0));

}  // namespace
