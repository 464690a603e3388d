#pragma once
// Enumerations that patch scripts name and the players read.
#include <cstdint>

namespace orka::tes2::sound {

enum StopMode : int32_t { Immediate = 0, ImmediateReset = 1, FinishSample = 2 };
enum TriggerType : int32_t { TriggerDefault = 0, TriggerRelease = 1, TriggerVolume = 2 };
enum EnvelopeType : int32_t { Linear = 0, Ramp = 1 };
enum ControlDestination : int32_t {
  CDVolume = 0,
  CDPitch = 1,
  CDMinDistance = 2,
  CDController = 3,
  CDChorus = 4,
  CDReverb = 5,
  CDCompressor = 6,
  CDDistortion = 7,
  CDEcho = 8,
  CDFlanger = 9,
  CDTVA = 10,
  CDTVF = 11,
};
constexpr int32_t c_destinationCount = 12;
enum ControlSource : int32_t {
  CSDefault = 0,
  CSExtern = 1,
  CSSpeed = 2,
  CSAcceleration = 3,
  CSDistance = 4,
  CSAltitude = 5,
  CSTime = 6,
  CSTimeRelease = 7,
};

}  // namespace orka::tes2::sound
