#pragma once
// The application as the game layer's command tests see it: a map list and a
// menu host, nothing else. The other stand-ins of the application build on it.
#include <string>
#include <vector>

#include "game/root/GameHosts.h"

namespace orka::ks {

class SetupDouble : public IGameSetup {
 public:
  void loadAdminSettings() override {}
  void setRemoteAdminPassword(const std::string&) override {}
  void setRemoteAdminEnabled(bool) override {}
  const std::vector<std::string>& getMapList() override { return maps; }
  IMenuHost* getMenuHost() override { return menu; }
  void mountArchives(const std::string&) override {}
  bool isToolMode() override { return false; }
  bool hasWindow() override { return false; }

  IMenuHost* menu = nullptr;
  std::vector<std::string> maps;
};

}  // namespace orka::ks
