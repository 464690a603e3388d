#pragma once
// The start-up object's installed mods as the custom game and filter pages
// list them.
#include <string>
#include <vector>

#include "menus/MenuModList.h"

namespace orka::ks {

class Setup;

class SetupModList final : public menus::IMenuModList {
 public:
  explicit SetupModList(Setup& setup) : m_setup(setup) {}
  std::vector<menus::MenuModInfo> getModList() override;
  std::string getModId() override;

 private:
  Setup& m_setup;
};

}  // namespace orka::ks
