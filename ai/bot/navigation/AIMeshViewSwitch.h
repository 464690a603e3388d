#pragma once
// The AI meshes' debug view as the pathfinding switches it on, draws it and
// switches it off; the debug views hold it (`AIMeshView`).
namespace orka::ks::ai {

// The program's view, through the AI main object's pathfinding.
void buildAIMeshView();
void drawAIMeshView();
void destroyAIMeshView();

}  // namespace orka::ks::ai
