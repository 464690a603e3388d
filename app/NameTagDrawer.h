#pragma once
// Names over the heads of other players: team mates by distance, enemies only
// after the local player has aimed at them a moment, then fading. Medics see
// friendly soldiers' health, engineers friendly vehicles' state; tagged
// players blink, calls for a medic or repairs blink towards white and buddies
// are green. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Vec.h"

namespace orka::tes2 {
class IRenderView;
namespace fx {
class IFont;
}
}  // namespace orka::tes2

namespace orka::ks {

// One player as the name tags see him.
class INameTagPlayer {
 public:
  virtual const std::string& name() = 0;
  virtual int32_t team() = 0;
  virtual bool alive() = 0;
  virtual bool tagged() = 0;
  virtual bool medicRequested() = 0;
  virtual bool repairRequested() = 0;
  // Kept on the player between frames, each 0..1.
  virtual float& nameTagVisibility() = 0;
  virtual float& nameTagAim() = 0;
  // The control object's position and the label's anchor above it (the
  // rotated name-tag offset plus 1.5 along its up vector); false without a
  // control object or when it is disabled.
  virtual bool controlPlacement(tes2::Vec3& position, tes2::Vec3& anchor) = 0;
  virtual bool controlIsSoldier() = 0;
  // The player's own soldier is one (what the local player is for the kits).
  virtual bool ownObjectIsSoldier() = 0;
  // Whole percent of the own soldier's armour, and of the control object's (or its root's).
  virtual int32_t healthPercent() = 0;
  virtual int32_t vehiclePercent() = 0;

 protected:
  ~INameTagPlayer() = default;
};

// The world the name tags look at: the player manager, the aim ray, the HUD's
// buddy list and the kit chosen on the change-team page.
class INameTagWorld {
 public:
  virtual ~INameTagWorld() = default;
  // False without a player manager: nothing is updated or drawn.
  virtual bool hasPlayers() = 0;
  virtual INameTagPlayer* localPlayer() = 0;
  // Every player, in list order.
  virtual const std::vector<INameTagPlayer*>& players() = 0;
  // The local player's render view (null: none).
  virtual tes2::IRenderView* localView() = 0;
  // The players of the first collision object on the segment (its soldier's,
  // or every occupied seat of its vehicle), unless the terrain is hit first.
  virtual void aimedPlayers(const tes2::Vec3& start, const tes2::Vec3& segment,
                            std::vector<INameTagPlayer*>& out) = 0;
  // The player and anchor of every player control object (the all-vehicles mode).
  virtual void controlObjectLabels(std::vector<std::pair<INameTagPlayer*, tes2::Vec3>>& out) = 0;
  // False while the HUD has no buddy list.
  virtual bool isBuddy(const std::string& name) = 0;
  // The kit chosen on the change-team page (3 medic, 4 engineer).
  virtual int32_t chosenKit() = 0;
};

// Team colours 0x00RRGGBB by team modulo 3, and the buddies' colour.
uint32_t nameTagTeamColor(int32_t team);
constexpr uint32_t c_buddyColor = 0x00FF00;

// The screen position of p seen through the view on a width x height screen;
// false when the point is behind the camera.
bool projectToScreen(const tes2::Vec3& p, tes2::IRenderView* view, float width, float height, float& x,
                     float& y);

class NameTagDrawer {
 public:
  NameTagDrawer(float friendDistance, float enemyDistance);
  void setDistances(float friendDistance, float enemyDistance);
  float getFriendDistance() const { return friendDistance; }
  float getEnemyDistance() const { return enemyDistance; }

  // Per frame: fades the labels, and after a drawing pass checks the aim.
  void update(float frameTime);
  void draw(INameTagPlayer* localPlayer, tes2::fx::IFont* font, tes2::IRenderView* view);
  void checkAim();

  // Null: nothing is updated or drawn.
  INameTagWorld* world = nullptr;
  // The world the drawer made itself (world points to it), if any.
  std::unique_ptr<INameTagWorld> ownedWorld;
  // The screen size labels are placed on; 0 takes the renderer's display mode.
  float screenWidth = 0.0f;
  float screenHeight = 0.0f;

  bool showAllVehicleNameTags = false;
  float invFriendDistance = 0.0f;
  float friendDistance = 0.0f;
  float invEnemyDistance = 0.0f;
  float enemyDistance = 0.0f;
  bool updatePending = true;
  float accumulatedTime = 0.0f;
  // The labels the last drawing pass wrote, for the program's state report.
  const std::vector<std::string>& lastLabels() const { return m_lastLabels; }

 private:
  bool screenSize(float& width, float& height) const;
  // The label's alpha 0..255; -1: no label.
  int32_t labelAlpha(INameTagPlayer* player, float distance, bool sameTeam);
  std::string labelText(INameTagPlayer* player, INameTagPlayer* local, bool sameTeam);
  void drawLabel(tes2::fx::IFont* font, float x, float y, const std::string& text, uint32_t argb);

  std::vector<INameTagPlayer*> m_aimed;
  std::vector<std::pair<INameTagPlayer*, tes2::Vec3>> m_controlLabels;
  std::vector<std::string> m_lastLabels;
  struct PlacedLabel {
    float left, top, right, bottom;
  };
  struct PendingLabel {
    float distance, x, y;
    std::string text;
    uint32_t argb;
  };
  std::vector<PlacedLabel> m_placed;
  std::vector<PendingLabel> m_pending;
};

}  // namespace orka::ks
