// The menu host's page managers.
#include "menus/KsMenu.h"

namespace orka::menus {

void KsMenu::createPageManagers() {}
void KsMenu::deletePageManagers() {}

}  // namespace orka::menus
