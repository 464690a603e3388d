#pragma once
// Device values the terrain and water passes set that the platform header
// does not name: texture operations, coordinate generation and transform flags.
#include <cstdint>

namespace orka::tes2::geom {

constexpr uint32_t c_opDisable = 1, c_opSelectArg1 = 2, c_opModulate = 4, c_opAdd = 7, c_opAddSigned = 8,
                   c_opDotProduct3 = 24;
constexpr uint32_t c_argDiffuse = 0, c_argCurrent = 1, c_argTexture = 2, c_argTextureFactor = 3;
constexpr uint32_t c_blendOne = 2, c_blendSourceAlpha = 5, c_blendInverseSourceAlpha = 6;
constexpr uint32_t c_addressWrap = 1, c_addressClamp = 3;
constexpr uint32_t c_cullNone = 1;
constexpr uint32_t c_transformCount2 = 2, c_transformCount3 = 3;
constexpr uint32_t c_coordCameraSpaceReflection = 0x30000;

}  // namespace orka::tes2::geom
