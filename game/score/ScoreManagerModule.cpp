// The ScoreManager console object (score values from the mode's settings
// script) and the module that files the score manager, player and game server
// classes.
#include "engine/core/ClassManager.h"
#include "engine/core/ConsoleCommand.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/core/ModuleBase.h"
#include "engine/world/IPlayer.h"
#include "game/players/KsPlayer.h"
#include "game/score/ScoreManager.h"

namespace orka::ks {

namespace {

using tes2::CKProperty;
using tes2::ConsoleFunction;

tes2::ConsoleCommandList& scoreCommandList() { return tes2::getModuleCommandList("score"); }
bool managerExists() { return scoreManager() != nullptr; }
ScoreManager& manager() { return *scoreManager(); }

tes2::ConsoleObject s_scoreManager("ScoreManager", tes2::c_fullAccess);

#define ORKA_SCORE_VALUE(name, getter, setter)                                                        \
  ConsoleFunction s_##name(                                                                           \
      scoreCommandList(), #name, CKProperty, "int",                                                   \
      [](ConsoleFunction& c) { c.setResultInt(manager().getter()); },                                 \
      [](ConsoleFunction& c) { manager().setter(c.argInt(0)); }, &managerExists)

ORKA_SCORE_VALUE(death, getDeath, setDeath);
ORKA_SCORE_VALUE(kill, getKill, setKill);
ORKA_SCORE_VALUE(TK, getTK, setTK);
ORKA_SCORE_VALUE(capture, getCapture, setCapture);
ORKA_SCORE_VALUE(attack, getAttack, setAttack);
ORKA_SCORE_VALUE(defence, getDefence, setDefence);
ORKA_SCORE_VALUE(Objective, getObjective, setObjective);
ORKA_SCORE_VALUE(ObjectiveTK, getObjectiveTK, setObjectiveTK);

#undef ORKA_SCORE_VALUE

class ScoreManagerModule final : public tes2::RefCountedModule {
 public:
  void getClassList(std::vector<tes2::ClassEntry>& list) override {
    list.push_back({CLSID_ScoreManager, c_scoreManagerClassName, &tes2::createObject<ScoreManager>});
  }
  bool init() override {
    if (tes2::g_classManager) tes2::g_classManager->setDefaultClass(IID_IScoreManager, CLSID_ScoreManager);
    tes2::consoleDictionary().registerCommands(scoreCommandList());
    return true;
  }
  bool shutdown() override {
    tes2::consoleDictionary().unregisterCommands(scoreCommandList());
    return true;
  }
};

}  // namespace

tes2::IModule* createScoreManagerModule() { return new ScoreManagerModule(); }

}  // namespace orka::ks
