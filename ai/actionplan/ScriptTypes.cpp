#include "ai/actionplan/ScriptTypes.h"

#include <istream>
#include <string>

#include "engine/core/StringUtil.h"

namespace orka::ks::ai {

namespace {

struct ScriptWord {
  const char* text;
  int32_t value;
};

template <class E, size_t N>
std::istream& readScriptWord(std::istream& in, E& value, const ScriptWord (&words)[N], int32_t unknown) {
  std::string word;
  in >> word;
  int32_t found = unknown;
  for (const ScriptWord& w : words)
    if (tes2::equalsNoCase(word, w.text)) {
      found = w.value;
      break;
    }
  value = static_cast<E>(found);
  return in;
}

const ScriptWord c_flows[] = {{"Call", SFTCall},     {"If", SFTIf},     {"Parallel", SFTParallel},
                              {"Serial", SFTSerial}, {"When", SFTWhen}, {"While", SFTWhile}};
const ScriptWord c_commands[] = {{"Avoid", SCTAvoid},
                                 {"Change", SCTChange},
                                 {"Fire", SCTFire},
                                 {"Idle", SCTIdle},
                                 {"MedicSupport", SCTMedicSupport},
                                 {"Move", SCTMove},
                                 {"Scout", SCTScout},
                                 {"TakeCover", SCTTakeCover}};
const ScriptWord c_moves[] = {{"Follow", SCMFollow}, {"MoveTo", SCMMoveTo}, {"Patrol", SCMPatrol}};
const ScriptWord c_variables[] = {{"Bool", SVTBool},        {"Bot", SVTBot}, {"Float", SVTFloat}, {"Info", SVTInfo},
                                  {"Information", SVTInfo}, {"Int", SVTInt}, {"Vec3", SVTVec3}};
const ScriptWord c_updaters[] = {{"BotExists", SVUBotExists},
                                 {"BotDistance", SVUBotDistance},
                                 {"BotPosition", SVUBotPosition},
                                 {"BotHealth", SVUBotHealth},
                                 {"BotVehicle", SVUBotVehicle},
                                 {"ExecutionTime", SVUExecutionTime},
                                 {"Time", SVUTime},
                                 {"PlayerVehicle", SVUPlayerVehicle},
                                 {"PlayerExists", SVUPlayerExists},
                                 {"PlayerDistance", SVUPlayerDistance},
                                 {"PlayerPosition", SVUPlayerPosition}};

}  // namespace

std::istream& operator>>(std::istream& in, ScriptFlowType& value) {
  return readScriptWord(in, value, c_flows, SFTUnknown);
}
std::istream& operator>>(std::istream& in, ScriptCommandType& value) {
  return readScriptWord(in, value, c_commands, SCTUnknown);
}
std::istream& operator>>(std::istream& in, SCMoveType& value) { return readScriptWord(in, value, c_moves, SCMUnknown); }
std::istream& operator>>(std::istream& in, ScriptVariableType& value) {
  return readScriptWord(in, value, c_variables, SVTUnknown);
}
std::istream& operator>>(std::istream& in, ScriptVariableUpdaterType& value) {
  return readScriptWord(in, value, c_updaters, SVUUnknown);
}

}  // namespace orka::ks::ai
