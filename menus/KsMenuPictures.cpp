// The menu host's map and icon pictures and the map icons' heading.
#include "menus/KsMenu.h"

namespace orka::menus {

void KsMenu::loadServerInfoPictures() {}
void KsMenu::preloadHudTextures() {}
void KsMenu::setInGameMap() {}
float KsMenu::headingAngle(const tes2::Vec3&, const tes2::Vec3&) { return 0.0f; }

}  // namespace orka::menus
