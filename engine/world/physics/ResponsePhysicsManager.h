#pragma once
// Keeps the response components of colliding objects and runs the collision
// pass of each tick: candidates from the object grid, who responds to whom,
// the terrain tests, then the contacts resolved and the friction applied.
#include <cstdint>
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/ResponseList.h"

namespace orka::tes2::geom {
class ICollisionGeometry;
}

namespace orka::tes2::world {

class ResponsePhysicsManager final : public RefCounted<IResponsePhysicsManager> {
 public:
  IBase* queryInterface(InterfaceId iid) override {
    return iid == IID_IBase || iid == IID_IResponsePhysicsManager ? this : nullptr;
  }
  void addResponse(IObject* object) override;
  void removeResponse(IObject* object) override;
  void collide(float dt, IObject* object) override;
  void nextPass() override;
  void requestRegather() override { m_regatherCandidates = true; }
  geom::ICollisionGeometry* getTerrainGeometry() override;

  // The grid update and the pass of one tick between two regather requests,
  // as the game's tick runs them.
  void tick(float dt) override;

 private:
  void collideAll(float dt);
  void collideOne(float dt, IObject* object);
  void collideObject(float dt, IObject* object);

  ResponseList m_full;
  ResponseList m_point;
  bool m_regatherCandidates = false;
};

// The current terrain seen as a collision geometry, or null.
geom::ICollisionGeometry* terrainCollisionGeometry();

// The pass number and the statistics counters of the collision pass.
extern int32_t g_collisionPass;
extern uint64_t g_candidatesGathered;

// Candidates of one object: objects with OFRoot and OFCollision near its
// motion (a segment for point bodies, a sphere otherwise).
void gatherCandidates(IObject* object, float radius, float dt, bool segment);
const std::vector<IObject*>& candidateList();

}  // namespace orka::tes2::world
