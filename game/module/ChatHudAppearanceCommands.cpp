// The game object's commands for how the message list and the HUD look and
// time their markers, and two sounds for testing.
#include "game/module/ChatHudAppearance.h"
#include "game/module/GameAvailability.h"
#include "game/module/GameConsoleObjects.h"
#include "game/root/GameHosts.h"

namespace orka::ks {

namespace {

using tes2::CKMethod;
using tes2::ConsoleFunction;
using A = ChatHudAppearance;

IMenuHost& menu() { return *g_gameSetup->getMenuHost(); }
ChatHudAppearance& look() { return *menu().getAppearance(); }

bool appearanceExists() { return menuExists() && menu().getAppearance(); }
bool outlineExists() { return appearanceExists() && menuMessageListExists(); }

// The menu keeps the blend values and hands them to its list once it has one,
// so a script may set them before the list exists.
template <int32_t A::*Field>
void getBlend(ConsoleFunction& call) {
  call.setResultText(blendFuncName(look().*Field));
}
template <int32_t A::*Field>
void setBlend(ConsoleFunction& call) {
  look().*Field = parseBlendFunc(call.argText(0));
}
template <tes2::Vec3 A::*Field>
void getColour(ConsoleFunction& call) {
  call.setResultVec3(look().*Field);
}
template <tes2::Vec3 A::*Field>
void setColour(ConsoleFunction& call) {
  look().*Field = call.argVec3(0);
}
template <float A::*Field>
void storeFloat(ConsoleFunction& call) {
  look().*Field = call.argFloat(0);
}

struct Colour : GameCommand {
  Colour(const char* name, Execute get, Execute set)
      : GameCommand(name, "orka::tes2::Vec3", get, set, &appearanceExists) {}
};
struct Time : GameCommand {
  Time(const char* name, Execute execute)
      : GameCommand(name, CKMethod, "void", {"float"}, 1, 1, execute, &appearanceExists) {}
};

GameConsoleObject s_game(GameConsoleObjectId::GameFull);
GameCommand s_chatSrcBlendFunc("chatSrcBlendFunc", "std::string", &getBlend<&A::srcBlend>, &setBlend<&A::srcBlend>,
                               &appearanceExists);
GameCommand s_chatDstBlendFunc("chatDstBlendFunc", "std::string", &getBlend<&A::dstBlend>, &setBlend<&A::dstBlend>,
                               &appearanceExists);
Colour s_axisChatColor("axisChatColor", &getColour<&A::axisChatColor>, &setColour<&A::axisChatColor>);
Colour s_alliedChatColor("alliedChatColor", &getColour<&A::alliedChatColor>, &setColour<&A::alliedChatColor>);
Colour s_axisRadioColor("axisRadioColor", &getColour<&A::axisRadioColor>, &setColour<&A::axisRadioColor>);
Colour s_alliedRadioColor("alliedRadioColor", &getColour<&A::alliedRadioColor>, &setColour<&A::alliedRadioColor>);
Colour s_normalChatColor("normalChatColor", &getColour<&A::normalChatColor>, &setColour<&A::normalChatColor>);
GameCommand s_chatOutline(
    "chatOutline", "bool", [](ConsoleFunction& call) { call.setResultBool(look().outline); },
    [](ConsoleFunction& call) { look().outline = call.argBool(0); }, &outlineExists);
GameCommand s_setCameraBlink("setCameraBlink", CKMethod, "void", {"float", "float"}, 2, 2,
                             [](ConsoleFunction& call) {
                               look().cameraBlink[0] = call.argFloat(0);
                               look().cameraBlink[1] = call.argFloat(1);
                             },
                             &appearanceExists);
GameCommand s_setPlayerBlink("setPlayerBlink", CKMethod, "void", {"float", "float"}, 2, 2,
                             [](ConsoleFunction& call) {
                               look().playerBlink[0] = call.argFloat(0);
                               look().playerBlink[1] = call.argFloat(1);
                             },
                             &appearanceExists);
Time s_setSonarRotationSpeed("setSonarRotationSpeed",
                             [](ConsoleFunction& call) { look().setSonarRotationSpeed(call.argFloat(0)); });
Time s_setRadioTimeoutTime("setRadioTimeoutTime", &storeFloat<&A::radioTimeoutTime>);
Time s_setRadioFlashTime("setRadioFlashTime", &storeFloat<&A::radioFlashTime>);
Time s_setPlayerHitFlashTime("setPlayerHitFlashTime", &storeFloat<&A::playerHitFlashTime>);
Time s_setChineseYTextOffset("setChineseYTextOffset", &storeFloat<&A::chineseYTextOffset>);
Time s_setJapaneseYTextOffset("setJapaneseYTextOffset", &storeFloat<&A::japaneseYTextOffset>);
Time s_setKoreanYTextOffset("setKoreanYTextOffset", &storeFloat<&A::koreanYTextOffset>);
GameCommand s_playGamePlaySoundDebug("playGamePlaySoundDebug", CKMethod, "void", {"int"}, 1, 1,
                                     [](ConsoleFunction& call) { menu().playGamePlaySoundDebug(call.argInt(0)); },
                                     &menuExists);
GameCommand s_playCTFSoundDebug("playCTFSoundDebug", CKMethod, "void", {"int"}, 1, 1,
                                [](ConsoleFunction& call) { menu().playCTFSoundDebug(call.argInt(0)); },
                                &menuExists);

}  // namespace

}  // namespace orka::ks
