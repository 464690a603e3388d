#pragma once
// The game's own GUI classes. They register themselves when their files are
// linked; calling these makes sure a program that only links the library
// statically still carries every class its menu files may name.

namespace orka::glyx {

void registerGameGuiClasses();
void registerGameTextClasses();
void registerGameWidgetClasses();

}  // namespace orka::glyx
