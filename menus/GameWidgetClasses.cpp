#include "menus/GameGuiClasses.h"

namespace orka::glyx {

void registerGameWidgetClasses() {}

}  // namespace orka::glyx
