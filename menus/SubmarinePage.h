#pragma once
// The submarine's HUD under "Submarine": dive angle and view bearing, the depth
// gauge with the water below the boat and the boat's deepest depth, the depth
// the dive controls ask for, the oxygen, the periscope view, and the depth
// display that takes over below periscope depth. The vehicle page owns it; the
// status step updates it every frame while the player sits at a submarine
// position. Main thread only.
#include <cstdint>

#include "engine/core/Vec.h"
#include "menus/HudPage.h"

namespace orka::ks {

// The template's submarine values; -1 depths are not set.
struct SubmarineTemplateValues {
  float periscopeMaxDepth = -1.0f;
  float maxDepth = -1.0f;
  float hudDepthModifier = 0.0f;
  float hudDirModifier = 0.0f;
};

// A boat as the submarine page reads it.
class IHudSubmarine {
 public:
  virtual ~IHudSubmarine() = default;
  // The world transform's axes and position.
  virtual tes2::Vec3 getRightAxis() = 0;
  virtual tes2::Vec3 getForwardAxis() = 0;
  virtual tes2::Vec3 getPosition() = 0;
  virtual float getDepth() = 0;
  // 0 .. 1.
  virtual float getOxygenLevel() = 0;
  // Null without a player control object template.
  virtual const SubmarineTemplateValues* getSubmarineValues() = 0;
  // The depth setting of the floating part of the first floating bundle down
  // the first-child chain; false when there is none.
  virtual bool getDiveSetting(float& depth) = 0;
};

// What the page reaches outside the boat: the terrain and the full-screen map.
class ISubmarinePageHost {
 public:
  virtual ~ISubmarinePageHost() = default;
  virtual float getGroundHeight(float x, float z) = 0;
  virtual float getWaterLevel(float x, float z) = 0;
  // Opens or closes the menu's full-screen map.
  virtual void setFullscreenMap(bool on) = 0;
};

class SubmarinePage : public HudPage {
 public:
  static constexpr const char* c_path = "Submarine";
  // Shown as the deepest depth when the sea floor comes before the boat's limit.
  static constexpr float c_noDepthLimit = 9999.0f;
  // How far the boat must rise above the depth at which the display came up
  // before it goes again.
  static constexpr float c_depthHudHysteresis = 0.5f;

  // host: not owned; null: flat ground at 0 and no map.
  explicit SubmarinePage(ISubmarinePageHost* host);

  bool registerData() override;
  // "ShowDepthHudDone"; true.
  bool registerFunctions() override;
  // Clears the periscope and the depth display too.
  void hide() override;

  // The boat's state; view is the direction the player looks along.
  void updateFromVehicle(IHudSubmarine& boat, const tes2::Vec3& view);
  // The menu file's call once the depth display is up: the full-screen map opens.
  bool showDepthHudDone();

  bool isShowPeriscope() const { return m_showPeriscope; }
  bool isShowDepthHud() const { return m_showDepthHud; }
  float getDiveAngle() const { return m_diveAngle; }
  float getDirectionAngle() const { return m_directionAngle; }
  float getDepth() const { return m_depth; }
  float getMaxDepth() const { return m_maxDepth; }
  float getWaterDepth() const { return m_waterDepth; }
  float getWantedDepth() const { return m_wantedDepth; }
  int32_t getMaximumDepth() const { return m_maximumDepth; }
  int32_t getOxygen() const { return m_oxygen; }

 private:
  ISubmarinePageHost* m_host;
  bool m_showPeriscope = false;
  float m_diveAngle = 0.0f;
  float m_directionAngle = 0.0f;
  float m_depth = 0.0f;
  float m_maxDepth = 0.0f;
  float m_waterDepth = 0.0f;
  float m_wantedDepth = 0.0f;
  int32_t m_maximumDepth = 100;
  int32_t m_oxygen = 0;
  bool m_showDepthHud = false;
  float m_depthAtSwitch = 0.0f;
};

}  // namespace orka::ks
