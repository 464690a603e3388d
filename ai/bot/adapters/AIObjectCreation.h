#pragma once
// How a new world object gets its AI components: the AI template of the name
// makes the AI object (component 9990001), else the weapon template of the
// name makes the weapon's AI data (9990004); a kit template makes nothing.
// Only a game that simulates the world on an AI level, while the AI main
// object exists, makes any.
#include <string>

namespace orka::tes2::world {
class IObject;
}

namespace orka::ks::ai {

void createAIComponents(tes2::world::IObject* object, const std::string& aiTemplateName);
// The start of a started object's AI object: its parts run and the sides that
// know it file it in their grids.
void startAIComponent(tes2::world::IObject* object);
// Puts both in the world's creation and start hooks.
void installAIObjectCreation();

}  // namespace orka::ks::ai
