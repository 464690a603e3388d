#include "engine/sound/SoundConsole.h"

#include <cmath>

#include "engine/sound/EnvironmentSound.h"
#include "engine/sound/SampleInstance.h"
#include "engine/sound/ScriptPreprocessor.h"
#include "engine/sound/SoldierSound.h"
#include "engine/sound/VoiceManager.h"

namespace orka::tes2::sound {

namespace {

ListenerFactors g_factors;

void store(float& kept, float value, void (SoundListener::*apply)(float)) {
  if (kept == value) return;
  kept = value;
  if (g_soundListener) (g_soundListener->*apply)(value);
}

}  // namespace

const ListenerFactors& consoleListenerFactors() { return g_factors; }
void setConsoleDopplerFactor(float f) { store(g_factors.doppler, f, &SoundListener::setDopplerFactor); }
void setConsoleRolloffFactor(float f) { store(g_factors.rolloff, f, &SoundListener::setRolloffFactor); }
void setConsoleDistanceFactor(float f) { store(g_factors.distance, f, &SoundListener::setDistanceFactor); }
void resetConsoleListenerFactors() { g_factors = {}; }

ConsoleCommandList& soundCommandList() { return getModuleCommandList("sound"); }

namespace {

ConsoleObject s_sound("Sound", c_fullAccess);
ConsoleFunction s_dopplerFactor(
    soundCommandList(), "dopplerFactor", CKProperty, "float",
    [](ConsoleFunction& c) { c.setResultFloat(g_factors.doppler); },
    [](ConsoleFunction& c) { setConsoleDopplerFactor(c.argFloat(0)); });
ConsoleFunction s_rolloffFactor(
    soundCommandList(), "rolloffFactor", CKProperty, "float",
    [](ConsoleFunction& c) { c.setResultFloat(g_factors.rolloff); },
    [](ConsoleFunction& c) { setConsoleRolloffFactor(c.argFloat(0)); });
ConsoleFunction s_distanceFactor(
    soundCommandList(), "distanceFactor", CKProperty, "float",
    [](ConsoleFunction& c) { c.setResultFloat(g_factors.distance); },
    [](ConsoleFunction& c) { setConsoleDistanceFactor(c.argFloat(0)); });
ConsoleFunction s_playInHardware(soundCommandList(), "playInHardware", CKMethod, "void", {}, 0, 0,
                                 [](ConsoleFunction&) { voiceManager().playInHardware(); });
ConsoleFunction s_playInSoftware(soundCommandList(), "playInSoftware", CKMethod, "void", {}, 0, 0,
                                 [](ConsoleFunction&) { voiceManager().playInSoftware(); });
ConsoleFunction s_playInAvailable(soundCommandList(), "playInAvailable", CKMethod, "void", {}, 0, 0,
                                  [](ConsoleFunction&) { voiceManager().playInAvailable(); });
// Reads back the pool's size, which the reserve settings can make larger.
ConsoleFunction s_maxVoices(
    soundCommandList(), "maxVoices", CKProperty, "unsigned",
    [](ConsoleFunction& c) { c.setResultUInt(voiceManager().getVoiceCount()); },
    [](ConsoleFunction& c) { voiceManager().setVoiceSetting(c.argUInt(0)); });
// The rate is kept as an interval; rounding gives back the whole rate set.
ConsoleFunction s_pitchChangeRate(
    soundCommandList(), "pitchChangeRate", CKProperty, "unsigned",
    [](ConsoleFunction& c) { c.setResultUInt(static_cast<uint32_t>(std::lround(getPitchChangeRate()))); },
    [](ConsoleFunction& c) { setPitchChangeRate(c.argUInt(0)); });
ConsoleFunction s_setTemplateLevel(
    soundCommandList(), "setTemplateLevel", CKMethod, "void", {"std::string"}, 1, 1,
    [](ConsoleFunction& c) { ScriptPreprocessor::instance().setTemplateLevel(c.argText(0)); });
ConsoleFunction s_addRunTimeDirectory(
    soundCommandList(), "addRunTimeDirectory", CKMethod, "void", {"std::string", "std::string"}, 2, 2,
    [](ConsoleFunction& c) { ScriptPreprocessor::instance().setVariable(c.argText(0), c.argText(1)); });

ConsoleObject s_environmentSound("EnvironmentSound", c_fullAccess);
ConsoleFunction s_load(soundCommandList(), "load", CKMethod, "void", {"std::string"}, 1, 1,
                       [](ConsoleFunction& c) { loadEnvironmentSound(c.argText(0)); });

ConsoleObject s_soldierSound("SoldierSound", c_fullAccess);
SoldierSoundIntervals& s_in = soldierSoundIntervals();
ConsoleVariableProperty s_standFrequency(soundCommandList(), "standFrequency", &s_in.stand);
ConsoleVariableProperty s_runFrequency(soundCommandList(), "runFrequency", &s_in.run);
ConsoleVariableProperty s_randomRunFrequency(soundCommandList(), "randomRunFrequency", &s_in.randomRun);
ConsoleVariableProperty s_walkFrequency(soundCommandList(), "walkFrequency", &s_in.walk);
ConsoleVariableProperty s_randomWalkFrequency(soundCommandList(), "randomWalkFrequency", &s_in.randomWalk);
ConsoleVariableProperty s_swimFrequency(soundCommandList(), "swimFrequency", &s_in.swim);
ConsoleVariableProperty s_randomSwimFrequency(soundCommandList(), "randomSwimFrequency", &s_in.randomSwim);
ConsoleVariableProperty s_crouchFrequency(soundCommandList(), "crouchFrequency", &s_in.crouch);
ConsoleVariableProperty s_randomCrouchFrequency(soundCommandList(), "randomCrouchFrequency", &s_in.randomCrouch);
ConsoleVariableProperty s_crawlFrequency(soundCommandList(), "crawlFrequency", &s_in.crawl);
ConsoleVariableProperty s_randomCrawlFrequency(soundCommandList(), "randomCrawlFrequency", &s_in.randomCrawl);
ConsoleVariableProperty s_ladderFrequency(soundCommandList(), "ladderFrequency", &s_in.ladder);
ConsoleVariableProperty s_randomLadderFrequency(soundCommandList(), "randomLadderFrequency", &s_in.randomLadder);
ConsoleVariableProperty s_hitDamageFrequency(soundCommandList(), "hitDamageFrequency", &s_in.hitDamage);
ConsoleVariableProperty s_randomHitDamageFrequency(soundCommandList(), "randomHitDamageFrequency",
                                                   &s_in.randomHitDamage);
ConsoleFunction s_addMaterialToSound(soundCommandList(), "addMaterialToSound", CKMethod, "void",
                                     {"unsigned", "std::string"}, 2, 2,
                                     [](ConsoleFunction& c) { addMaterialToSound(c.argUInt(0), c.argText(1)); });

}  // namespace

}  // namespace orka::tes2::sound
