// The game layer's sound object: voice reservations, buffer length, update
// rates, the hardware voice limit and two debugging aids of the sound part.
#include "game/module/ClientCommandHost.h"
#include "game/module/GameConsoleObjects.h"

namespace orka::ks {

namespace {

using tes2::ConsoleFunction;
using H = ISoundCommandHost;

H& host() { return *g_soundCommandHost; }

template <bool (H::*Get)() const>
void getBool(ConsoleFunction& call) {
  call.setResultBool((host().*Get)());
}
template <void (H::*Set)(bool)>
void setBool(ConsoleFunction& call) {
  (host().*Set)(call.argBool(0));
}
template <int32_t (H::*Get)() const>
void getInt(ConsoleFunction& call) {
  call.setResultInt((host().*Get)());
}
template <tes2::Vec3 (H::*Get)() const>
void getVec3(ConsoleFunction& call) {
  call.setResultVec3((host().*Get)());
}
template <void (H::*Set)(const tes2::Vec3&)>
void setVec3(ConsoleFunction& call) {
  (host().*Set)(call.argVec3(0));
}

struct Reservation : GameCommand {
  Reservation(const char* name, Execute get, Execute set)
      : GameCommand(name, "orka::tes2::Vec3", get, set, &soundHostExists) {}
};

GameConsoleObject s_sound(GameConsoleObjectId::Sound);
GameCommand s_showSoundInfo("showSoundInfo", "bool", &getBool<&H::getShowSoundInfo>, &setBool<&H::setShowSoundInfo>,
                            &soundHostExists);
GameCommand s_drawSoundObjects("drawSoundObjects", "bool", &getBool<&H::getDrawSoundObjects>,
                               &setBool<&H::setDrawSoundObjects>, &soundHostExists);
GameCommand s_updateFrequency(
    "updateFrequency", "float", [](ConsoleFunction& call) { call.setResultFloat(host().getUpdateFrequency()); },
    [](ConsoleFunction& call) { host().setUpdateFrequency(call.argFloat(0)); }, &soundHostExists);
GameCommand s_soundBufferCacheSize(
    "soundBufferCacheSize", "int", &getInt<&H::getSoundBufferCacheSize>,
    [](ConsoleFunction& call) { host().setSoundBufferCacheSize(call.argInt(0)); }, &soundHostExists);
Reservation s_reserve2dMonoChans("reserve2dMonoChans", &getVec3<&H::getReserve2dMonoChans>,
                                 &setVec3<&H::setReserve2dMonoChans>);
Reservation s_reserve2dStereoChans("reserve2dStereoChans", &getVec3<&H::getReserve2dStereoChans>,
                                   &setVec3<&H::setReserve2dStereoChans>);
Reservation s_relaxHwReservations("relaxHwReservations", &getVec3<&H::getRelaxHwReservations>,
                                  &setVec3<&H::setRelaxHwReservations>);
GameCommand s_soundStreamUpdateFrequency(
    "soundStreamUpdateFrequency", "int", &getInt<&H::getSoundStreamUpdateFrequency>,
    [](ConsoleFunction& call) { host().setThreadFrequency(call.argInt(0)); }, &soundHostExists);
GameCommand s_hardwareVoiceLimit(
    "hardwareVoiceLimit", "int", &getInt<&H::getHardwareVoiceLimit>,
    [](ConsoleFunction& call) { host().setHardwareVoiceLimit(call.argInt(0)); }, &soundHostExists);

}  // namespace

}  // namespace orka::ks
