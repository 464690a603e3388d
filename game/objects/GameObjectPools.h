#pragma once
// The pools the game's object kinds take their blocks from; the game
// template module makes them.
namespace orka::ks {

void createGameObjectPools();

}  // namespace orka::ks
