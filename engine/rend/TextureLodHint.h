#pragma once
// The renderer's texture level-of-detail hint: 0 .. 1 while a standard mesh or
// a terrain cell draws, -1 otherwise. Streaming textures read it when used.
namespace orka::tes2 {

void setTextureLodHint(float hint);
float getTextureLodHint();

}  // namespace orka::tes2
