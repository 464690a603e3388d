#pragma once
// The application object as the client, debugging and sound settings
// commands see it: installed for the application object's life.
#include "game/module/ClientCommandHost.h"

namespace orka::ks {

class Setup;

class SetupClientHost final : public IClientCommandHost {
 public:
  explicit SetupClientHost(Setup& setup);
  ~SetupClientHost() override;
  SetupClientHost(const SetupClientHost&) = delete;
  SetupClientHost& operator=(const SetupClientHost&) = delete;

  bool& clientSwitch(ClientSwitch which) override;
  std::string& menuName(MenuName which) override;
  float& intensityScale() override;
  int32_t& gamePlayMode() override;
  bool hasLocalPlayers() override;
  float getViewDistance() override;
  void setViewDistance(float distance) override;
  void setWorldBorderFog(bool on) override;
  bool getWorldBorderFog() override;
  void createBillboards() override;
  void addLanguageRunTimeDirectory(const std::string& folder) override;
  void setNameTagDistance(float distance, float scope) override;
  void setBeforeSpawnCameraPosition(int32_t team, const tes2::Vec3& position) override;
  void debugShowFullSoldier(bool show) override;
  void debugAddWeaponToSoldier(const std::string& templateName) override;
  void debugShowAllVehicleNameTags(bool show) override;
  void setRemoteConsoleCurrentLine(const std::string& text) override;
  void setToolActive(const std::string& name, bool active) override;
  void unactivateAllTools() override;

 private:
  Setup& m_setup;
};

}  // namespace orka::ks
