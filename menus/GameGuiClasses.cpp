#include "menus/GameGuiClasses.h"

namespace orka::glyx {

void registerGameGuiClasses() {
  registerGameTextClasses();
  registerGameWidgetClasses();
}

}  // namespace orka::glyx
