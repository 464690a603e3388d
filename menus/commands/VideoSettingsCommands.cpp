// The video settings commands of the "game" console object: the lines of
// "Video.con", "VideoCustom.con" and the quality presets. Each writes one
// value into the video options page and is available only while that page
// exists.
#include "menus/PageManagers.h"
#include "menus/VideoOptionsPage.h"
#include "menus/commands/MenuCommandModule.h"

namespace orka::ks {

namespace {

using tes2::CKMethod;
using tes2::ConsoleFunction;

menus::VideoOptionsPage* videoPage() {
  menus::FrontEndManager* manager = menus::frontEndManager();
  return manager ? dynamic_cast<menus::VideoOptionsPage*>(manager->getVideoOptionsPage()) : nullptr;
}

bool videoPageExists() { return videoPage() != nullptr; }

struct VideoCommand : ConsoleFunction {
  VideoCommand(const char* name, const char* type, Execute execute)
      : ConsoleFunction(menuCommandList(), name, CKMethod, "void", {type}, 1, 1, execute, &videoPageExists) {}
};

template <void (menus::VideoOptionsPage::*Set)(int32_t)>
void setInt(ConsoleFunction& call) {
  if (call.argumentCount() == 1) (videoPage()->*Set)(call.argInt(0));
}

template <void (menus::VideoOptionsPage::*Set)(bool)>
void setBool(ConsoleFunction& call) {
  if (call.argumentCount() == 1) (videoPage()->*Set)(call.argBool(0));
}

tes2::ConsoleObject s_game("Game", tes2::c_fullAccess);

VideoCommand s_setShadows("setShadows", "bool", &setBool<&menus::VideoOptionsPage::setShadows>);
VideoCommand s_setEnvironmentMapping("setEnvironmentMapping", "bool",
                                     &setBool<&menus::VideoOptionsPage::setEnvironmentMapping>);
VideoCommand s_setDetailTexture("setDetailTexture", "int", &setInt<&menus::VideoOptionsPage::setDetailTexture>);
VideoCommand s_setGraphicsQuality("setGraphicsQuality", "int",
                                  &setInt<&menus::VideoOptionsPage::setGraphicsQuality>);
VideoCommand s_setMenuViewdistance("setMenuViewdistance", "int",
                                   &setInt<&menus::VideoOptionsPage::setMenuViewdistance>);
VideoCommand s_setLightmaps("setLightmaps", "bool", &setBool<&menus::VideoOptionsPage::setLightmaps>);
VideoCommand s_setEffectsQuality("setEffectsQuality", "int", &setInt<&menus::VideoOptionsPage::setEffectsQuality>);
VideoCommand s_setPerformance("setPerformance", "int", &setInt<&menus::VideoOptionsPage::setPerformance>);
VideoCommand s_setRenderWhenSpawnMenu("setRenderWhenSpawnMenu", "bool",
                                      &setBool<&menus::VideoOptionsPage::setRenderWhenSpawnMenu>);
ConsoleFunction s_setGameDisplayMode(menuCommandList(), "setGameDisplayMode", CKMethod, "void",
                                     {"int", "int", "int", "int"}, 4, 4,
                                     [](ConsoleFunction& call) {
                                       if (call.argumentCount() != 4) return;
                                       videoPage()->setGameDisplayMode(call.argInt(0), call.argInt(1),
                                                                       call.argInt(2), call.argInt(3));
                                     },
                                     &videoPageExists);

}  // namespace

}  // namespace orka::ks
