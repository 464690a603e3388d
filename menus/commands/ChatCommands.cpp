// The chat object: the menu host's chat settings for scripts, the console and the
// general options file, whose "chat.set..." lines reach the properties. The
// commands are the game's (its module registers them); they live here, above
// the game, because they bind to the menus' settings.
#include "game/module/GameConsoleObjects.h"
#include "game/root/GameHosts.h"
#include "menus/ChatSettings.h"

namespace orka::ks {

namespace {

using tes2::CKMethod;
using tes2::ConsoleFunction;
using menus::ChatSettings;
using C = ChatSettings;

ChatSettings& chat() { return *g_gameSetup->getMenuHost()->getChatSettings(); }

bool chatExists() {
  IMenuHost* menu = g_gameSetup ? g_gameSetup->getMenuHost() : nullptr;
  return menu && menu->getChatSettings();
}

template <int32_t (C::*Get)() const>
void getInt(ConsoleFunction& call) {
  call.setResultInt((chat().*Get)());
}
template <void (C::*Set)(int32_t, bool)>
void setSize(ConsoleFunction& call) {
  (chat().*Set)(call.argInt(0), false);
}
template <bool (C::*Get)() const>
void getBool(ConsoleFunction& call) {
  call.setResultBool((chat().*Get)());
}
template <void (C::*Set)(bool)>
void setBool(ConsoleFunction& call) {
  (chat().*Set)(call.argBool(0));
}

GameConsoleObject s_chat(GameConsoleObjectId::Chat);
GameCommand s_addToIgnoreList("addToIgnoreList", CKMethod, "void", {"int"}, 1, 1,
                              [](ConsoleFunction& call) { chat().addToIgnoreList(call.argInt(0)); }, &chatExists);
GameCommand s_removeFromIgnoreList("removeFromIgnoreList", CKMethod, "void", {"int"}, 1, 1,
                                   [](ConsoleFunction& call) { chat().removeFromIgnoreList(call.argInt(0)); },
                                   &chatExists);
GameCommand s_ignoreList("ignoreList", CKMethod, "std::string", {}, 0, 0,
                         [](ConsoleFunction& call) { call.setResultText(chat().getIgnoreList()); }, &chatExists);
GameCommand s_setChatHistory(
    "setChatHistory", CKMethod, "void", {"int", "int", "int"}, 3, 3,
    [](ConsoleFunction& call) { chat().setChatHistory(call.argInt(0), call.argInt(1), call.argInt(2)); },
    &chatExists);
GameCommand s_chatMessageSize("chatMessageSize", "int", &getInt<&C::getChatMessageSize>,
                              &setSize<&C::setChatMessageSize>, &chatExists);
GameCommand s_gameInfoMessageSize("gameInfoMessageSize", "int", &getInt<&C::getGameInfoMessageSize>,
                                  &setSize<&C::setGameInfoMessageSize>, &chatExists);
GameCommand s_killMessageSize("killMessageSize", "int", &getInt<&C::getKillMessageSize>,
                              &setSize<&C::setKillMessageSize>, &chatExists);
GameCommand s_chatInfo("chatInfo", CKMethod, "std::string", {}, 0, 0,
                       [](ConsoleFunction& call) { call.setResultText(chat().getChatInfo()); }, &chatExists);
GameCommand s_ignoreRadioText("ignoreRadioText", "bool", &getBool<&C::getIgnoreRadioText>,
                              &setBool<&C::setIgnoreRadioText>, &chatExists);
GameCommand s_ignoreRadioAudio("ignoreRadioAudio", "bool", &getBool<&C::getIgnoreRadioAudio>,
                               &setBool<&C::setIgnoreRadioAudio>, &chatExists);
GameCommand s_setIgnoreRadioAudioAndText("setIgnoreRadioAudioAndText", CKMethod, "void", {"bool"}, 1, 1,
                                         &setBool<&C::setIgnoreRadioAudioAndText>, &chatExists);
GameCommand s_getIgnoreRadioAudioAndText(
    "getIgnoreRadioAudioAndText", CKMethod, "std::string", {}, 0, 0,
    [](ConsoleFunction& call) { call.setResultText(chat().getIgnoreRadioAudioAndText()); }, &chatExists);
GameCommand s_oldChatListStyle("oldChatListStyle", "bool", &getBool<&C::getOldChatListStyle>,
                               &setBool<&C::setOldChatListStyle>, &chatExists);
GameCommand s_oldChatListHistory(
    "oldChatListHistory", "int", &getInt<&C::getOldChatListHistory>,
    [](ConsoleFunction& call) { chat().setOldChatListHistory(call.argInt(0)); }, &chatExists);
GameCommand s_timeUntilMessageRemoved(
    "timeUntilMessageRemoved", "float",
    [](ConsoleFunction& call) { call.setResultFloat(chat().getTimeUntilMessageRemoved()); },
    [](ConsoleFunction& call) { chat().setTimeUntilMessageRemoved(call.argFloat(0)); }, &chatExists);

}  // namespace

}  // namespace orka::ks
