#include "app/MenuModList.h"

#include "app/Setup.h"

namespace orka::ks {

std::vector<menus::MenuModInfo> SetupModList::getModList() {
  std::vector<menus::MenuModInfo> mods;
  mods.reserve(m_setup.modList.size());
  for (const ModInfo& mod : m_setup.modList)
    mods.push_back({mod.name, mod.customGameName, mod.serverInfoPicture, mod.customGameVersion, mod.customGameUrl,
                    mod.customGameInfo});
  return mods;
}

std::string SetupModList::getModId() { return m_setup.getModId(); }

}  // namespace orka::ks
