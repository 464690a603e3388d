#pragma once
// The AI's one view of the game world: terrain and water, line-of-sight and
// ballistic shot tests, random aim points on objects, the ground under a bot,
// control points, spawn groups, tickets, gravity, and the spatial search of
// what each side knows through one information grid per side index and kind
// (units, other objects). Made by the AI main object's initialisation.
#include <cstdint>
#include <list>
#include <memory>
#include <utility>
#include <vector>

#include "ai/bot/core/AISingleInstance.h"
#include "ai/bot/core/HandleTable.h"
#include "ai/bot/core/IAimer.h"
#include "engine/core/Mat4.h"
#include "engine/core/Vec.h"

namespace orka::tes2 {
class Frustum;
}
namespace orka::tes2::geom {
class IGeometry;
}
namespace orka::tes2::world {
class IObject;
}

namespace orka::ks::ai {

class AIObjectAdapter;
class AIObjectInformation;
class AIWeaponData;
class Bot;
class BotPlayerLink;
class DangerNote;
class IInformationPredicate;
class InformationGrid;
struct ViewVolume;

using InformationList = std::vector<AIObjectHandle>;
using AIObjectList = std::vector<AIObjectAdapter*>;

// A filter of the region search, applied to the AI objects found.
class IAIObjectPredicate {
 public:
  virtual bool accept(AIObjectAdapter& aiObject) const = 0;

 protected:
  ~IAIObjectPredicate() = default;
};

// What the segment search reports of the first object hit.
struct LineHit {
  tes2::world::IObject* object = nullptr;
  tes2::Vec3 point;
  tes2::Vec3 normal;
};

class IAIWorld : public AISingleInstance<IAIWorld> {
 public:
  virtual ~IAIWorld() = default;

  // --- Searches of what the sides know. Appending unless said otherwise. ---
  // Empties out; 40 m around the position, units of the bot's side.
  virtual void findOwnUnitsNearPosition(InformationList& out, const tes2::Vec3& position, Bot& bot) = 0;
  // Kept for their place; they only empty the list.
  virtual void reservedQueryA(InformationList& out, int32_t a, int32_t b) = 0;
  virtual void reservedQueryB(InformationList& out, int32_t a, int32_t b) = 0;
  virtual void findCoverNearBot(Bot& bot, InformationList& out) = 0;
  // The cover objects a side may hide behind in the circle around the position.
  virtual void findCoverNearPosition(InformationList& out, const tes2::Vec3& position, float radius,
                                     int32_t side) = 0;
  // Empties out; units of the side index in the circle but exclude. Answers radius.
  virtual float findUnitsNearPosition(InformationList& out, const tes2::Vec3& position, float radius,
                                      int32_t sideIndex, const AIObjectInformation* exclude) = 0;
  // 50 m of the bot's side without the bot; 0 (and out untouched) without the bot's own information.
  virtual float findUnitsNearBot(InformationList& out, const tes2::Vec3& position, Bot& bot) = 0;
  // A negative radius: 600 m for an air unit, 75 m for any other.
  virtual void findEnemyUnitsNearBot(InformationList& out, Bot& bot, float radius) = 0;
  virtual void reservedQueryC(InformationList& out, int32_t a) = 0;
  virtual void reservedQueryD(InformationList& out, int32_t a) = 0;
  virtual void reservedQueryE(InformationList& out, int32_t a, int32_t b) = 0;
  virtual void reservedNotify() = 0;
  virtual void findInformationInCircle(InformationList& out, const tes2::Vec3& position, float radius,
                                       int32_t sideIndex, bool unit, const IInformationPredicate* filter) = 0;
  virtual void findInformationAroundBot(InformationList& out, float radius, Bot& bot, bool unit,
                                        const IInformationPredicate* filter) = 0;
  virtual void findInformationInFrustum(InformationList& out, const ViewVolume& volume, int32_t sideIndex,
                                        bool unit, const IInformationPredicate* filter) = 0;
  virtual void findAIObjectsInRegion(AIObjectList& out, const tes2::Frustum& region,
                                     const IAIObjectPredicate* filter) = 0;

  // --- Lines and shots. ---
  // True when the segment meets the terrain or an object that blocks: every
  // object without an AI object; one with an AI object unless it is ignored
  // or (skipCover) its cover lets more than a tenth through. With wantHit the
  // first object hit goes to hit, and a listed AI object ignores its primary.
  virtual bool isLineBlocked(const tes2::Vec3& from, const tes2::Vec3& to, const AIObjectList* ignore,
                             bool wantHit, LineHit* hit, bool skipCover) = 0;
  virtual bool canHitBallistic(AIWeaponData& weapon, const tes2::Vec3& from, const tes2::Vec3& to,
                               const AIObjectList* ignore) = 0;

  // --- Aim points. ---
  virtual void randomPointOnObject(tes2::Vec3& outWorld, tes2::Vec3& outLocal, AIObjectAdapter& aiObject) = 0;
  virtual bool randomSoldierPoint(tes2::Vec3& outWorld, tes2::Vec3& outLocal, AIObjectAdapter& aiObject,
                                  int32_t& outIndex) = 0;
  virtual bool soldierPoint(tes2::Vec3& outWorld, tes2::Vec3& outLocal, AIObjectAdapter& aiObject,
                            int32_t index) = 0;

  // --- The game. ---
  virtual int32_t getTickets(int32_t team) = 0;
  virtual int32_t countControlPoints(int32_t team) = 0;
  // False for an index outside the list.
  virtual bool getControlPoint(int32_t index, tes2::Vec3& outPosition, float& outRadius) = 0;
  virtual int32_t getControlPointTeam(int32_t index) = 0;
  // The first control point inside the rectangle of the corner and its centre; -1 when none.
  virtual int32_t findControlPointInRect(const tes2::Vec2& corner, const tes2::Vec2& centre) = 0;
  virtual std::vector<uint32_t> getSpawnGroupsOfTeam(int32_t team) = 0;
  virtual tes2::Vec3 getSpawnGroupPosition(uint32_t group) = 0;
  virtual bool canBotSpawnAt(int32_t team, uint32_t group) = 0;
  virtual bool spawnGroupEntersOnSpawn(uint32_t group) = 0;
  virtual AIObjectHandle getSpawnGroupVehicleInformation(uint32_t group, int32_t sideIndex) = 0;
  virtual void spawnBotPlayer(BotPlayerLink& link) = 0;
  virtual void reportToServer(AIObjectInformation* information, Bot* bot, float value) = 0;
  virtual void queueAIRequest(const tes2::Vec3& position, uint32_t a, uint32_t b) = 0;
  virtual float getGravity() = 0;

  // --- Terrain, read from the current terrain at each call. ---
  virtual float getHeight(float x, float z) = 0;
  virtual float getHeightAbove(const tes2::Vec3& position) = 0;
  virtual int32_t getMaterialIndex(float x, float z) = 0;
  virtual void getNormal(float x, float z, tes2::Vec3& outNormal) = 0;
  virtual float getHeightAndNormal(float x, float z, tes2::Vec3& outNormal) = 0;
  virtual float getSlope(float x, float z) = 0;
  virtual float getWaterLevel(float x, float z) = 0;
  // The highest surface under the bot at (x, z): true for an object's, false for the terrain's.
  virtual bool getGroundBelow(Bot& bot, float x, float z, float& outHeight, tes2::Vec3& outNormal,
                              float& outRadius) = 0;

  // The grid of the side index (0..N) for units or for other objects; null outside.
  virtual InformationGrid* getInformationGrid(int32_t sideIndex, bool unit) = 0;
  // The object's geometry, or that of the first object in its subtree that
  // has one, not looking inside vehicles below it.
  virtual tes2::geom::IGeometry* findGeometryInSubtree(tes2::world::IObject* object) = 0;

  // --- The bot's own lists, read through the world (AIWorldBotLists.cpp). ---
  // The danger notes the bot has not taken in yet.
  virtual const std::list<std::pair<DangerNote*, int32_t>>& getBotPendingNotes(Bot& bot);
  // Empties out, then appends the bot's handle list in order.
  virtual void copyBotHandleList(InformationList& out, int32_t ignored, Bot& bot);
  // --- end of the bot's lists ---

  // --- The strategic side, read through the world (AIWorldSideQueries.cpp). ---
  // The enemy strengths and counts (one per combat strength type) of the
  // strategic AI of the bot's side; null while that side has none.
  virtual const float* getBotSideEnemyStrengths(Bot& bot);
  virtual const float* getBotSideEnemyCounts(Bot& bot);
  // A strategic area's values for the side; without the area: temperature,
  // friend ratio and strengths 0, weight 1. The bot's variants read the area
  // its side's strategic AI has the bot in.
  virtual float getAreaTemperature(int32_t areaIndex, int32_t side);
  virtual float getAreaWeight(int32_t areaIndex, int32_t side);
  virtual float getAreaFriendRatio(int32_t areaIndex, int32_t side);
  virtual float getAreaFriendStrength(int32_t areaIndex, int32_t side);
  virtual float getAreaEnemyStrength(int32_t areaIndex, int32_t side);
  float getBotAreaTemperature(Bot& bot);
  float getBotAreaWeight(Bot& bot);
  float getBotAreaFriendRatio(Bot& bot);
  float getBotAreaFriendStrength(Bot& bot);
  float getBotAreaEnemyStrength(Bot& bot);
  // --- end of the strategic side ---

  // Tells worlds apart over the program's life, so an AI object that
  // outlives a world never touches its destroyed grids.
  uint64_t getSerial() const { return m_serial; }

 protected:
  IAIWorld();

 private:
  uint64_t m_serial;
};

class AIWorld : public IAIWorld {
 public:
  // 2 x (N + 1) grids of D x D cells over the application's world size, with
  // N sides and D cells a side from the AI settings (2 and 32 without them).
  // A null aimer (none made) answers every shot test with false.
  explicit AIWorld(std::unique_ptr<IAimer> aimer = nullptr);
  ~AIWorld() override;

  void findOwnUnitsNearPosition(InformationList& out, const tes2::Vec3& position, Bot& bot) override;
  void reservedQueryA(InformationList& out, int32_t, int32_t) override { out.clear(); }
  void reservedQueryB(InformationList& out, int32_t, int32_t) override { out.clear(); }
  void findCoverNearBot(Bot& bot, InformationList& out) override;
  void findCoverNearPosition(InformationList& out, const tes2::Vec3& position, float radius, int32_t side) override;
  float findUnitsNearPosition(InformationList& out, const tes2::Vec3& position, float radius, int32_t sideIndex,
                              const AIObjectInformation* exclude) override;
  float findUnitsNearBot(InformationList& out, const tes2::Vec3& position, Bot& bot) override;
  void findEnemyUnitsNearBot(InformationList& out, Bot& bot, float radius) override;
  void reservedQueryC(InformationList& out, int32_t) override { out.clear(); }
  void reservedQueryD(InformationList& out, int32_t) override { out.clear(); }
  void reservedQueryE(InformationList& out, int32_t, int32_t) override {
    out.clear();
    m_queryScratch.clear();
  }
  void reservedNotify() override {}
  void findInformationInCircle(InformationList& out, const tes2::Vec3& position, float radius, int32_t sideIndex,
                               bool unit, const IInformationPredicate* filter) override;
  void findInformationAroundBot(InformationList& out, float radius, Bot& bot, bool unit,
                                const IInformationPredicate* filter) override;
  void findInformationInFrustum(InformationList& out, const ViewVolume& volume, int32_t sideIndex, bool unit,
                                const IInformationPredicate* filter) override;
  void findInformationInRect(InformationList& out, const tes2::Vec2& minimum, const tes2::Vec2& maximum,
                             int32_t sideIndex, bool unit, const IInformationPredicate* filter);
  void findAIObjectsInRegion(AIObjectList& out, const tes2::Frustum& region,
                             const IAIObjectPredicate* filter) override;

  bool isLineBlocked(const tes2::Vec3& from, const tes2::Vec3& to, const AIObjectList* ignore, bool wantHit,
                     LineHit* hit, bool skipCover) override;
  bool canHitBallistic(AIWeaponData& weapon, const tes2::Vec3& from, const tes2::Vec3& to,
                       const AIObjectList* ignore) override;

  void randomPointOnObject(tes2::Vec3& outWorld, tes2::Vec3& outLocal, AIObjectAdapter& aiObject) override;
  bool randomSoldierPoint(tes2::Vec3& outWorld, tes2::Vec3& outLocal, AIObjectAdapter& aiObject,
                          int32_t& outIndex) override;
  bool soldierPoint(tes2::Vec3& outWorld, tes2::Vec3& outLocal, AIObjectAdapter& aiObject, int32_t index) override;

  int32_t getTickets(int32_t team) override;
  int32_t countControlPoints(int32_t team) override;
  bool getControlPoint(int32_t index, tes2::Vec3& outPosition, float& outRadius) override;
  int32_t getControlPointTeam(int32_t index) override;
  int32_t findControlPointInRect(const tes2::Vec2& corner, const tes2::Vec2& centre) override;
  std::vector<uint32_t> getSpawnGroupsOfTeam(int32_t team) override;
  tes2::Vec3 getSpawnGroupPosition(uint32_t group) override;
  bool canBotSpawnAt(int32_t team, uint32_t group) override;
  bool spawnGroupEntersOnSpawn(uint32_t group) override;
  AIObjectHandle getSpawnGroupVehicleInformation(uint32_t group, int32_t sideIndex) override;
  void spawnBotPlayer(BotPlayerLink& link) override;
  void reportToServer(AIObjectInformation* information, Bot* bot, float value) override;
  void queueAIRequest(const tes2::Vec3& position, uint32_t a, uint32_t b) override;
  float getGravity() override;

  float getHeight(float x, float z) override;
  float getHeightAbove(const tes2::Vec3& position) override;
  int32_t getMaterialIndex(float x, float z) override;
  void getNormal(float x, float z, tes2::Vec3& outNormal) override;
  float getHeightAndNormal(float x, float z, tes2::Vec3& outNormal) override;
  float getSlope(float x, float z) override;
  float getWaterLevel(float x, float z) override;
  bool getGroundBelow(Bot& bot, float x, float z, float& outHeight, tes2::Vec3& outNormal,
                      float& outRadius) override;

  InformationGrid* getInformationGrid(int32_t sideIndex, bool unit) override;
  tes2::geom::IGeometry* findGeometryInSubtree(tes2::world::IObject* object) override;

  // A negative radius becomes 600 m around an air unit and 75 m around any other.
  static float enemySearchRadius(const AIObjectInformation& own, float radius);
  int32_t getSideIndexCount() const { return int32_t(m_objectGrids.size()); }
  // The frame handed to terrain ray tests.
  const tes2::Mat4& getTransform() const { return *m_transform; }
  IAimer* getAimer() const { return m_aimer.get(); }

 private:
  // The two grids a search of the side index reads: index 0 first, then the side's.
  template <class Query>
  void searchBoth(int32_t sideIndex, bool unit, Query query);

  std::unique_ptr<tes2::Mat4> m_transform;
  std::vector<std::unique_ptr<InformationGrid>> m_objectGrids;
  std::vector<std::unique_ptr<InformationGrid>> m_unitGrids;
  std::unique_ptr<IAimer> m_aimer;
  std::vector<tes2::world::IObject*> m_regionScratch;
  InformationList m_queryScratch;
};

// The random unit of the AI's picks: ((r >> 8) x 2 + 2) / 2^24 from the next
// value of the engine's generator, in (0, 1].
float aiRandomUnit();
// Index u x (count - 1), rounded to nearest or truncated.
int32_t roundedPick(float u, int32_t count);
int32_t truncatedPick(float u, int32_t count);

}  // namespace orka::ks::ai
