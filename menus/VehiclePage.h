#pragma once
// The HUD while the local player sits in a vehicle, under "Vehicle": the
// vehicle's picture with a dot per seat coloured by who sits there, the
// occupants' names, the hit points, the guns' reload bars, ammunition, heat
// and cross-hair, and the engine's heat. Getting in or out also switches the
// local player's control map and shows the vehicle's tool tip. It owns the
// reload-time, direction-bar and submarine pages and shares the ammunition,
// cross-hair and overheat pages with the soldier page. The game objects stay
// behind IVehiclePageHost. Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "menus/DirectionBarPage.h"
#include "menus/HudFireArm.h"
#include "menus/HudPage.h"
#include "menus/ReloadTimePage.h"
#include "menus/SubmarinePage.h"

namespace orka::glyx {
class KsOccupiedVehicleData;
class StringData;
}  // namespace orka::glyx

namespace orka::ks {

class AmmoPage;
class CrossHairPage;
class OverheatPage;
class ToolTipPage;
class WeaponPage;

// The HUD values of a vehicle template (the game's enumerations as numbers).
struct VehicleHudTemplate {
  std::string vehicleIcon;
  int32_t numberOfWeaponIcons = 0;
  int32_t primaryAmmoBar = 0;
  int32_t secondaryAmmoBar = 0;
  std::string primaryAmmoIcon;
  std::string secondaryAmmoIcon;
  int32_t crossHairType = 0;
  std::string crossHairIcon;
  // 0 land, 1 sea, 2 air.
  int32_t vehicleCategory = 0;
  int32_t toolTipType = -1;
};

// One seat of a vehicle, in the order of its seat list.
struct VehicleSeat {
  bool taken = false;
  // A taken seat may have lost its player.
  bool hasPlayer = false;
  int32_t playerId = -1;
  int32_t team = 0;
  std::string playerName;
  // A seat whose object has no template ends the walk.
  bool hasTemplate = true;
  // Its dot on the vehicle picture.
  float dotX = 0.0f;
  float dotY = 0.0f;
};

// A firearm of the controlled object as the per-frame update reads it.
class IHudVehicleGun : public IHudFireArm {
 public:
  virtual std::string getTemplateName() = 0;
  virtual float getReloadTimeLeft() = 0;
  // The template's reloadTime.
  virtual float getReloadTime() = 0;
  virtual float getTimeToNextShot() = 0;
  virtual float getTimeBetweenShots() = 0;
};

// An engine's heat and its template's heat values.
struct VehicleEngineHeat {
  float heat = 0.0f;
  float heatIncrement = -1.0f;
  bool inverseHeatBar = false;
  int32_t heatBarType = 4;
};

// What the page reads of the game and tells the application. Objects are the
// game's, opaque here.
class IVehiclePageHost {
 public:
  using Object = tes2::world::IObject;
  virtual ~IVehiclePageHost() = default;
  // False when the object has no template; controlTemplate tells whether the
  // template is a vehicle's (only then are values filled).
  virtual bool readTemplate(Object* vehicle, bool& controlTemplate, VehicleHudTemplate& values) = 0;
  // The seats of the object's root vehicle; false when it has none.
  virtual bool readSeats(Object* object, std::vector<VehicleSeat>& seats) = 0;
  // False without a local player.
  virtual bool getLocalPlayer(int32_t& id, int32_t& team) = 0;
  // What the local player controls when that is not his own soldier; else null.
  virtual Object* getLocalVehicle() = 0;
  virtual void setPlayerControlMap(const std::string& name, int32_t playerId) = 0;
  // The menu's "Timer" and "CameraTimer" to 0, without telling the game.
  virtual void clearMenuTimers() = 0;
  // The HUD node's view through a vehicle's camera goes off.
  virtual void clearVehicleView() = 0;

  // ---- the per-frame update ----
  // The object can be controlled by a player.
  virtual bool isControlObject(Object* object) = 0;
  virtual int32_t getObjectId(Object* object) = 0;
  // The firearms of the object's weapon list, in order.
  virtual std::vector<std::unique_ptr<IHudVehicleGun>> getGuns(Object* object) = 0;
  // The object tree: its template's class (0 without one), first child and next sibling.
  virtual int32_t getTemplateClass(Object* object) = 0;
  virtual Object* getFirstChild(Object* object) = 0;
  virtual Object* getNextSibling(Object* object) = 0;
  // False when the object is no engine with an engine template.
  virtual bool readEngineHeat(Object* engine, VehicleEngineHeat& heat) = 0;
};

// The pages the vehicle page reaches besides its own; null ones are looked up
// through the in-game manager (and the tool-tip page's own pointer) at each use.
struct VehiclePageLinks {
  IVehiclePageHost* host = nullptr;
  ISubmarinePageHost* submarineHost = nullptr;
  WeaponPage* weapon = nullptr;
  ToolTipPage* toolTip = nullptr;
  menus::ITicketPage* ticket = nullptr;
};

class VehiclePage : public HudPage, public menus::IVehiclePage {
 public:
  static constexpr const char* c_path = "Vehicle";
  static constexpr const char* c_occupiedPath = "Occupied";
  static constexpr int32_t c_seats = 10;
  static constexpr int32_t c_occupantTexts = 7;
  // Template classes of the engine search.
  static constexpr int32_t c_engineClass = 38006;
  static constexpr int32_t c_effectBundleClass = 38004;
  static constexpr int32_t c_soldierClass = 38035;
  static constexpr float c_toolTipTime = 15.0f;
  static constexpr int32_t c_toolTipPriority = 2;

  // The shared pages are not owned.
  VehiclePage(menus::IAmmoPage* ammo, menus::ICrossHairPage* crossHair, menus::IHudPage* overheat,
              const VehiclePageLinks& links);
  ~VehiclePage() override;

  void setSystem(glyx::System* system) override;
  // False when the seat data cannot be made.
  bool registerData() override;
  bool registerFunctions() override;
  void update(tes2::world::IObject* object) override;

  // ---- the game's, the input step's and the status step's ----
  void onEnterVehicle(tes2::world::IObject* vehicle, bool local) override;
  void onExitVehicle(tes2::world::IObject* vehicle, bool local) override;
  void onSeatKey() override;
  void setHitPoints(float hitPoints, float maximum) override;
  void setShowTurretIcon(bool shown) override { m_showTurretIcon = shown; }
  bool getShowTurretIcon() const { return m_showTurretIcon; }
  void setCrossHairValue(int32_t value) override;
  bool flagAmmoPage() override;
  ReloadTimePage* getReloadTimePage() override { return &m_reloadTime; }
  DirectionBarPage* getDirectionBarPage() override { return &m_directionBar; }
  SubmarinePage* getSubmarinePage() override { return &m_submarine; }

  void refreshOccupants(tes2::world::IObject* object);
  void refreshSeats(tes2::world::IObject* object);
  void showVehicleToolTip(int32_t toolTipType);
  // Breadth first from the object itself; nothing below effect bundles and soldiers.
  tes2::world::IObject* findEngine(tes2::world::IObject* object);
  // The engine with the id (any engine for -1) in object's tree, searched as
  // findEngine does; null when it is gone.
  tes2::world::IObject* findPart(tes2::world::IObject* object, int32_t id);

  void setLinks(const VehiclePageLinks& links) { m_links = links; }
  // The spawn screen keeps the visible flag here while it is open.
  bool savedVisible = false;

  float getVehicleHitPoints() const { return m_hitPoints; }
  float getVehicleMaxHitPoints() const { return m_maxHitPoints; }
  const std::string& getVehicleIcon() const { return m_vehicleIcon; }
  bool getRedrawVehicleIcon() const { return m_redrawVehicleIcon; }
  bool getShowVehiclePlayers() const { return m_showVehiclePlayers; }
  // Seat n from 1.
  const std::string& getOccupantText(int32_t seat) const;
  int32_t getSeatX(int32_t seat) const;
  int32_t getSeatY(int32_t seat) const;
  glyx::KsOccupiedVehicleData* getOccupiedData() const { return m_occupied; }

 private:
  WeaponPage* weaponPage();
  ToolTipPage* toolTipPage();
  menus::ITicketPage* ticketPage();
  void setOccupantText(int32_t index, const std::string& text);
  void showEngineHeat(tes2::world::IObject* engine);

  menus::IAmmoPage* m_ammoFace;
  AmmoPage* m_ammo;
  CrossHairPage* m_crossHair;
  OverheatPage* m_overheat;
  VehiclePageLinks m_links;
  ReloadTimePage m_reloadTime;
  DirectionBarPage m_directionBar;
  SubmarinePage m_submarine;
  // Ids, not pointers: the engine can go while the vehicle stays, and a new
  // level hands the same ids out again. The engine is found again by its id
  // in the controlled object's tree each frame (parts are in no id table).
  int32_t m_engineId = -1;
  int32_t m_objectId = -1;
  glyx::KsOccupiedVehicleData* m_occupied = nullptr;
  struct DeleteObject {
    void operator()(glyx::KsOccupiedVehicleData* data) const;
  };
  std::unique_ptr<glyx::KsOccupiedVehicleData, DeleteObject> m_refusedOccupied;
  float m_hitPoints = 1.0f;
  float m_maxHitPoints = 1.0f;
  std::string m_vehicleIcon;
  glyx::StringData* m_vehicleIconData = nullptr;
  bool m_redrawVehicleIcon = false;
  bool m_showTurretIcon = false;
  std::array<int32_t, c_seats> m_seatX{};
  std::array<int32_t, c_seats> m_seatY{};
  bool m_showVehiclePlayers = false;
  std::array<std::string, c_occupantTexts> m_occupantTexts;
  std::array<glyx::StringData*, c_occupantTexts> m_occupantData{};
};

}  // namespace orka::ks
