#include "menus/GameGuiClasses.h"

namespace orka::glyx {

void registerGameTextClasses() {}

}  // namespace orka::glyx
