#pragma once
// What a bot keeps of what it saw and heard: one record per remembered
// object, one per heard noise, and the candidates of a sensing pass. Records
// come from pools of their own. Main thread only.
#include <array>
#include <cstdint>
#include <memory>

#include "ai/bot/core/HandleTable.h"
#include "ai/utils/MemoryPool.h"
#include "engine/core/Random.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

// One remembered object.
struct SensedInfo : PooledObject<SensedInfo, 64> {
  AIObjectHandle handle = c_noAIObjectHandle;  // the object's information for the bot's side
  tes2::Vec3 localPoint;                       // the point last seen, in the object's frame
  int32_t sensePointIndex = -1;                // the soldier sense position used, -1 for none
  bool lost = false;                           // out of sight now
  float lostTime = 0.0f;                       // AI time it was last found out of sight
  tes2::Vec3 worldPoint;                       // the point last seen, in the world
  // The shot-at flag: set by each shot the AI decides at it.
  bool flag = false;
  std::array<float, 8> firedDamage{};      // per weapon slot: damage sent its way
  std::array<float, 8> confirmedDamage{};  // per weapon slot: damage the game confirmed
  int32_t hitCount = 0;   // the bot's projectiles that hit it
  int32_t shotCount = 0;  // shots the bot's plans fired at it
  // The fire generator's state of it: set once it rated the object; a
  // negative value (no usable weapon) keeps the fire parts off it.
  bool fireStateSet = false;
  int32_t fireValue = 0;
};

// Owns one record; a failed allocation logs and leaves it empty.
using SensedInfoHolder = std::unique_ptr<SensedInfo>;
SensedInfoHolder makeSensedInfo();

// One heard object.
struct HearingRecord : PooledObject<HearingRecord, 64> {
  AIObjectHandle handle = c_noAIObjectHandle;
  tes2::Vec3 position;  // where it was when last heard
  bool heard = false;   // while the noise goes on
  float time = 0.0f;    // AI time it was last heard or last lost
};

struct SenseCandidate {
  float distanceSquared = 0.0f;
  AIObjectHandle handle = c_noAIObjectHandle;
};

// Splits a direction on the map plane into the sector of the four quadrants
// (0..3) and of the four turned by 45 degrees (4..7), each with the weight
// inside it; false for a direction of (nearly) no length.
bool classifyDirectionSectors(int32_t& sectorA, int32_t& sectorB, float& weightA, float& weightB,
                              const tes2::Vec3* direction);

class AIObjectAdapter;
class AIObjectInformation;

// What carries a seen object and must not hide it from the eye: a soldier's
// vehicle, or the object an exposed soldier's vehicle links, when that
// carrier's soldier sits exposed; null otherwise.
AIObjectAdapter* senseCarrier(AIObjectInformation& info, int32_t side);

// The bot's own soldier when it sits in the object it controls (a vehicle or
// a seat): that body stands around the eye, so a ray would never leave it.
// Null when the bot controls its soldier itself or has none.
class Bot;
AIObjectAdapter* ownSoldierAboard(const Bot& bot, const AIObjectAdapter& own);

// Ages nothing: shrinks the timers of the sectors inside a view cone of the
// half-angle about the direction, each by the share of it the cone covers.
void shrinkViewSectors(std::array<float, 8>& timers, float halfAngle, const tes2::Vec3& direction);

// Records a sensing ray for a thirtieth of a second while the bot manager
// shows bot sensing: red when clear, blue when blocked.
void drawSenseRay(const tes2::Vec3& from, const tes2::Vec3& to, bool clear);

// The sensing's view angles (radians) and the cosines of their quarters, by
// row (1: obstructed view) and band.
float senseViewAngle(int32_t row, int32_t band);
float senseViewCosine(int32_t row, int32_t band);

// The bot file's own generator of hearing chances (seeded 0x759dc150); tests reseed it.
tes2::Random& hearingRandom();

}  // namespace orka::ks::ai
