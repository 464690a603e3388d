#pragma once
// What the scout and medic parts read of the world around a bot. The
// program's scenes read the AI objects, the bot's memories, the radio and the
// search maps; tests give their own.
#include <array>
#include <cstdint>
#include <vector>

#include "ai/bot/fire/FireGeneratorBase.h"
#include "ai/bot/core/HandleTable.h"
#include "ai/bot/fire/WeaponChoice.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

class Bot;
struct FireOrderView;

// --- Medic assistance ---

// The bot's own object as the medic part reads it.
struct MedicOwnView {
  AIObjectHandle handle = c_noAIObjectHandle;
  int32_t side = 0;
  tes2::Vec3 position;
  bool air = false;
  bool naval = false;
  // The water level less the terrain height where it stands.
  float waterDepth = 0.0f;
  bool unit = false;
  bool mobile = false;      // has a movement part
  int32_t searchType = -2;  // the Mobile plug-in's; -2 without a movement part
  float maxSpeed = 0.0f;
  FireControlMasks masks;
  WeaponList weapons;
};

// A friendly object the medic may heal.
struct MedicCandidateView {
  AIObjectHandle handle = c_noAIObjectHandle;
  int32_t side = 0;
  bool health = false;  // has a health part
  int32_t strengthType = 0;
  float healthRatio = 1.0f;
  float radius = 0.0f;
  tes2::Vec3 position;
  tes2::Vec3 up{0.0f, 1.0f, 0.0f};
  tes2::Vec3 forward{0.0f, 0.0f, 1.0f};
  tes2::Vec3 terrainNormal{0.0f, 1.0f, 0.0f};  // where it stands
  float temperature = 0.0f;                     // its template's basic temperature
  bool soldier = false;
  bool alwaysTargetSoldier = false;  // Unit plug-in flags
  bool noPathfinding = false;
  bool occupied = false;  // a player controls it
};

class IMedicScene {
 public:
  virtual ~IMedicScene() = default;
  // False when the bot's object does not resolve.
  virtual bool describeOwn(Bot& bot, MedicOwnView& own) = 0;
  // The units of the bot's side within 40 of the position on the ground plane.
  virtual void listFriends(Bot& bot, const tes2::Vec3& position, std::vector<AIObjectHandle>& out) = 0;
  virtual bool describe(Bot& bot, AIObjectHandle handle, MedicCandidateView& out) = 0;
  // The side of an object that resolves; false when it is gone.
  virtual bool sideOf(AIObjectHandle handle, int32_t& side) = 0;
  virtual float radioLevel(Bot& bot, int32_t message) = 0;
  virtual bool isPositionFree(Bot& bot, int32_t searchType, const tes2::Vec2& point) = 0;
  virtual bool findFreePositionOnLine(Bot& bot, int32_t searchType, const tes2::Vec2& from, const tes2::Vec2& to,
                                      tes2::Vec2& found) = 0;
  // The bot's order for the behaviour (its weight and targets).
  virtual FireOrderView order(Bot& bot, int32_t behaviourId) = 0;
  // The object's weapons are read again (none of them fitted a plan).
  virtual void refreshWeapons(Bot& bot) = 0;
};
IMedicScene& programMedicScene();

// --- Scouting ---

struct ScoutOwnView {
  AIObjectHandle handle = c_noAIObjectHandle;
  tes2::Vec3 position;
  tes2::Vec3 up{0.0f, 1.0f, 0.0f};  // the object's own
  // The axes of the vehicle it sits in, or its own.
  tes2::Vec3 vehicleUp{0.0f, 1.0f, 0.0f};
  tes2::Vec3 vehicleRight{1.0f, 0.0f, 0.0f};
  int32_t strengthType = 0;
  bool turnable = false;
  bool airCapable = false;  // an aircraft, or armed against aircraft
  bool soldier = false;
  uint64_t driveMask = 0;
  uint64_t lookMask = 0;
};

// One thing the bot knows or suspects: where, how threatening per combat
// strength type, since when, and how fast it fades.
struct ScoutRecord {
  AIObjectHandle handle = c_noAIObjectHandle;
  tes2::Vec3 position;
  std::array<float, 6> threat{};
  float time = 0.0f;
  float decay = 1.0f;
  bool seen = false;  // sensed now
  bool air = false;
};

class IScoutScene {
 public:
  virtual ~IScoutScene() = default;
  virtual float now() = 0;
  virtual bool describeOwn(Bot& bot, ScoutOwnView& own) = 0;
  // The danger memory.
  virtual void listDangers(Bot& bot, std::vector<ScoutRecord>& out) = 0;
  // The remembered enemies that resolve and have a unit part, at their remembered position.
  virtual void listEnemies(Bot& bot, std::vector<ScoutRecord>& out) = 0;
  // The known objects no longer sensed that resolve and have a unit part, at their current position.
  virtual void listRemembered(Bot& bot, std::vector<ScoutRecord>& out) = 0;
  // The information entries by object.
  virtual void listInformation(Bot& bot, std::vector<ScoutRecord>& out) = 0;
  // Whether the bot's mount can point along the unit direction.
  virtual bool withinRotationLimits(Bot& bot, const tes2::Vec3& direction) = 0;
  virtual float radioLevel(Bot& bot, int32_t message) = 0;
  // A unit draw of the AI's generator: (2 (next >> 8) + 2) / 2^24.
  virtual float randomUnit() = 0;
};
IScoutScene& programScoutScene();

}  // namespace orka::ks::ai

namespace orka::ks::ai {

// --- What the program's report shows ---

// A bot's scouting in force: the sector the part chose, the direction its
// plan looks along and the bot's view axis now.
struct ScoutInForce {
  int32_t sector = -1;
  tes2::Vec3 look;
  tes2::Vec3 view;
};
// False unless the bot's behaviour in force is scouting and its plan is the scout's.
bool scoutInForce(Bot& bot, ScoutInForce& out);

// A bot's healing in force: whom it heals (the world object's id, -1 when
// that does not resolve), whether that is itself, the patient's health as
// the AI reads it and the distance between them.
struct MedicInForce {
  int32_t patientId = -1;
  bool self = false;
  float health = 0.0f;
  float distance = 0.0f;
  // The plan's healing weapon, the one the bot's object holds, and whether
  // the fire input is down.
  int32_t weapon = -1;
  int32_t holding = -1;
  bool firing = false;
};
// False unless the bot's behaviour in force is medic assistance and its plan is the medic's.
bool medicInForce(Bot& bot, MedicInForce& out);

}  // namespace orka::ks::ai
