#pragma once
// The vehicle page's view of the running game: templates, seats and guns of
// the game's objects, the local player, the control maps through Setup, the
// menu's timers, and the terrain and full-screen map for its submarine page.
// Main thread only.
#include "menus/VehiclePage.h"

namespace orka::ks {

class Setup;

class AppVehiclePageHost final : public IVehiclePageHost, public ISubmarinePageHost {
 public:
  // setup: the application; null leaves the control maps and the map alone.
  explicit AppVehiclePageHost(Setup* setup) : m_setup(setup) {}

  bool readTemplate(Object* vehicle, bool& controlTemplate, VehicleHudTemplate& values) override;
  bool readSeats(Object* object, std::vector<VehicleSeat>& seats) override;
  bool getLocalPlayer(int32_t& id, int32_t& team) override;
  Object* getLocalVehicle() override;
  void setPlayerControlMap(const std::string& name, int32_t playerId) override;
  void clearMenuTimers() override;
  void clearVehicleView() override;
  bool isControlObject(Object* object) override;
  int32_t getObjectId(Object* object) override;
  std::vector<std::unique_ptr<IHudVehicleGun>> getGuns(Object* object) override;
  int32_t getTemplateClass(Object* object) override;
  Object* getFirstChild(Object* object) override;
  Object* getNextSibling(Object* object) override;
  bool readEngineHeat(Object* engine, VehicleEngineHeat& heat) override;

  // ---- ISubmarinePageHost ----
  float getGroundHeight(float x, float z) override;
  float getWaterLevel(float x, float z) override;
  void setFullscreenMap(bool on) override;

 private:
  Setup* m_setup;
};

}  // namespace orka::ks
