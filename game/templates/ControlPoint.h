#pragma once
// ControlPoint: the live control point. On the server it decides each frame,
// from the players inside its radius, who owns it; it hands the owner its
// spawn groups and object spawners, scores the players who take it and tells
// the HUD when the owner changes. Clients get owner and active flag through
// its networkable. Settings are read from the template live; team and timers
// are copied at creation.
#include <cstdint>

#include "engine/world/Bundle.h"

namespace orka::ks {

class ControlPointTemplate;

constexpr tes2::ClassId CLSID_ControlPointNetworkable = 39010;
// Score type of IGame::scoreEvent for taking a point.
constexpr int32_t c_scoreAttack = 1;

class ControlPointImpl : public tes2::world::BundleImpl {
 public:
  enum State : int32_t { Neutral = 1, Losing = 2, Taking = 3, Held = 4 };

  void start() override;
  // The capture rules; only on the server while the game is playing.
  void frameUpdate(float dt) override;
  void createNetworkable() override;

  // Tells the HUD (while playing, unless the owner was never known), then
  // takes the owner and shows its geometry. Nothing with unableToChangeTeam.
  void setOwner(int32_t owner);
  void activate();
  void deactivate();
  void updateTeamGeometry();
  // The template's values while the point is active, else 0.
  uint32_t getAreaValueTeam1();
  uint32_t getAreaValueTeam2();
  // The capture radius (the object's own radius stays its bounds).
  float getCaptureRadius();
  // Map restart: the template's team, countdowns reset, groups handed out or taken back.
  void restart();

  int32_t getOwner() const { return m_owner; }
  bool isActive() const { return m_active; }
  // What a client's networkable received.
  void setActiveFlag(bool active) { m_active = active; }
  int32_t getState() const { return m_state; }
  int32_t getIndex() const { return m_index; }
  int32_t getTakingTeam() const { return m_takingTeam; }
  float getTakeCountdown() const { return m_takeCountdown; }
  float getLoseCountdown() const { return m_loseCountdown; }

 protected:
  explicit ControlPointImpl(tes2::world::IObjectTemplate* objectTemplate);
  ~ControlPointImpl() override = default;

 private:
  ControlPointTemplate* pointTemplate() const;
  void resetCountdowns();
  // Runs the owner's lose countdown one step; at 0 the point turns neutral
  // when the state and onlyTakeableByTeam allow.
  void runLoseCountdown(float dt, bool needsLosingState, bool mayLose);
  void loseOwnership();
  void setSpawnGroupTeam(int32_t group, int32_t team);
  void setSpawnersOfGroup(bool on);

  float m_loseCountdown = 0.0f;
  float m_takeCountdown = 0.0f;
  int32_t m_takingTeam = 0;
  int32_t m_owner = 0;
  bool m_active = false;
  int32_t m_state = Neutral;
  int32_t m_index = -1;
};

using ControlPoint = tes2::world::ObjectShell<ControlPointImpl, tes2::world::CLSID_PlayerObject>;

}  // namespace orka::ks
