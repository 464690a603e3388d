#pragma once
// The enumerations of the bot-script console: each reads as one word, compared
// without regard to letter case; a word that matches no name reads as the
// last value.
#include <cstdint>
#include <iosfwd>

namespace orka::ks::ai {

enum ScriptFlowType : int32_t { SFTCall = 0, SFTIf, SFTParallel, SFTSerial, SFTWhen, SFTWhile, SFTUnknown };
enum ScriptCommandType : int32_t {
  SCTAvoid = 0,
  SCTChange,
  SCTFire,
  SCTIdle,
  SCTMedicSupport,
  SCTMove,
  SCTScout,
  SCTTakeCover,
  SCTUnknown
};
enum SCMoveType : int32_t { SCMFollow = 0, SCMMoveTo, SCMPatrol, SCMUnknown };
enum ScriptVariableType : int32_t { SVTBool = 0, SVTBot, SVTFloat, SVTInfo, SVTInt, SVTVec3, SVTUnknown };
// 5 and 8 have no name.
enum ScriptVariableUpdaterType : int32_t {
  SVUBotExists = 0,
  SVUBotDistance = 1,
  SVUBotPosition = 2,
  SVUBotHealth = 3,
  SVUBotVehicle = 4,
  SVUExecutionTime = 6,
  SVUTime = 7,
  SVUPlayerVehicle = 9,
  SVUPlayerExists = 10,
  SVUPlayerDistance = 11,
  SVUPlayerPosition = 12,
  SVUUnknown = 13
};
enum ScriptCompareType : int32_t { SCLess = 0, SCGreater, SCLessEqual, SCGreaterEqual, SCEqual, SCNotEqual };

std::istream& operator>>(std::istream& in, ScriptFlowType& value);
std::istream& operator>>(std::istream& in, ScriptCommandType& value);
std::istream& operator>>(std::istream& in, SCMoveType& value);
std::istream& operator>>(std::istream& in, ScriptVariableType& value);
std::istream& operator>>(std::istream& in, ScriptVariableUpdaterType& value);

}  // namespace orka::ks::ai
