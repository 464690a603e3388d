// One physics tick of 4096 box nodes, half of them awake, through the node
// manager against a plain loop of the same arithmetic over a struct array in
// the same run. Prints both rates and the ratio.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/common/RatioReport.h"
#include "engine/core/ClassManager.h"
#include "engine/core/CoreModule.h"
#include "engine/core/IMemoryPool.h"
#include "engine/core/RefCounted.h"
#include "engine/geom/IGeometryTemplate.h"
#include "engine/world/WorldModule.h"
#include "engine/world/WorldObject.h"
#include "engine/world/physics/NodeMath.h"
#include "engine/world/physics/PhysicsModule.h"
#include "engine/world/physics/PhysicsNode.h"
#include "engine/world/physics/PhysicsNodeManager.h"
#include "engine/world/physics/PhysicsSystem.h"

namespace {

using namespace orka::tes2;
using namespace orka::tes2::world;

constexpr int c_nodes = 4096;
constexpr float c_dt = 1.0f / 30.0f;

class BoxGeometry final : public RefCounted<geom::IGeometry> {
 public:
  BoxGeometry() {
    m_box.min = Vec3(-1.0f, -0.5f, -2.0f);
    m_box.max = Vec3(1.0f, 0.5f, 2.0f);
  }
  IBase* queryInterface(InterfaceId iid) override {
    return (iid == IID_IBase || iid == geom::IID_IGeometry) ? this : nullptr;
  }
  geom::IGeometryTemplate* getTemplate() override { return nullptr; }
  const BoundingBox& getBoundingBox() const override { return m_box; }
  float getRadius() const override { return 2.3f; }
  void setTransform(const Mat4*) override {}
  void updateBrightness(float, float) override {}

 private:
  BoundingBox m_box;
};

// The start state of body i: every other one asleep, the rest moving and turning.
Vec3 startVelocity(int i) { return Vec3(0.3f * (i % 7), 2.0f, 0.2f * (i % 5)); }
Vec3 startSpin(int i) { return Vec3(0.1f * (i % 3), 0.5f, 0.0f); }
bool startsAwake(int i) { return i % 2 == 0; }

struct Scene {
  Scene() {
    g_classManager = createClassManager();
    IModule* modules[] = {createCoreModule(), createWorldObjectModule(), createPhysicsModule()};
    for (IModule* module : modules) {
      g_classManager->registerModule(module);
      module->init();
      module->release();
    }
    g_classManager->setDefaultClass(IID_IMemoryPool, CLSID_StandardMemoryPool);
    createWorldObjectPools();
    system = new PhysicsSystem();
    g_physicsSystem = system;
    manager = new PhysicsNodeManager();
    auto* geometry = new BoxGeometry();
    for (int i = 0; i < c_nodes; ++i) {
      IObject* object = new PlayerObject();
      object->setComponent(CIGeometry, geometry);
      object->setPosition({float(i % 64) * 10.0f, 100.0f, float(i / 64) * 10.0f});
      IPhysicsNode* node = PhysicsNode::make<PhysicsNode>();
      node->setOwner(object);
      node->setDrag(0.05f);
      node->setMass(2.0f);
      object->setComponent(CIPhysicsNode, node);
      node->release();
      node->setVelocity(startVelocity(i));
      node->setAngularVelocity(startSpin(i));
      if (!startsAwake(i)) node->sleep();
      manager->addNode(node);
      objects.push_back(object);
    }
    geometry->release();
  }

  PhysicsSystem* system;
  PhysicsNodeManager* manager;
  std::vector<IObject*> objects;
};

Scene& scene() {
  static Scene s;
  return s;
}

void BM_NodeManagerTick(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) s.manager->update(c_dt, nullptr);
  state.SetItemsProcessed(state.iterations() * c_nodes);
}
BENCHMARK(BM_NodeManagerTick);

// The same step on plain records: rest test, box drag, linear and angular steps.
struct Body {
  Mat4 transform;
  Vec3 velocity, spin, force, torque;
  Vec3 size{2.0f, 1.0f, 4.0f};
  float drag = 0.05f, mass = 2.0f;
  int rest = c_restCount;
};

void stepBody(Body& b, const Vec3& wind, float gravity) {
  if (b.rest >= 0) {
    if (b.force.lengthSquared() >= 2.5f || b.velocity.lengthSquared() >= 0.25f || b.spin.lengthSquared() >= 0.25f)
      b.rest = c_restCount;
    else if (b.rest > 0)
      --b.rest;
  }
  if (b.rest <= 0) {
    b.velocity = b.spin = b.force = b.torque = Vec3();
    return;
  }
  BoundingBox box;
  box.min = b.size * -0.5f;
  box.max = b.size * 0.5f;
  BoxShape shape(box, b.transform);
  Vec3 relative = b.velocity - wind;
  b.force += shape.faceWeighted(relative) * (-std::sqrt(relative.lengthSquared()) * b.drag / b.mass);
  b.torque += shape.sweepWeighted(b.spin) * (std::sqrt(b.spin.lengthSquared()) * (-1.0f / b.mass) * b.drag);
  zeroIfNotFinite(b.force);
  if (b.force.lengthSquared() > 1000000.0f) b.force = b.force * (1000.0f / std::sqrt(b.force.lengthSquared()));
  b.velocity += b.force * c_dt;
  Vec3 position = b.transform.row(3) + b.velocity * c_dt;
  if (isFinite(position)) b.transform.setRow(3, position, 1.0f);
  zeroIfNotFinite(b.torque);
  Vec3 change = shape.angularChange(b.torque, Vec3(1.0f, 1.0f, 1.0f), c_dt);
  if (isFinite(change)) b.spin += change;
  if (b.spin.lengthSquared() > 0.0000010000001f) {
    float length = std::sqrt(b.spin.lengthSquared());
    Mat4 turned = b.transform;
    turned.rotateAroundAxis(b.spin * (1.0f / length), length * (180.0f / 3.14159265f) * c_dt);
    b.transform = turned;
  }
  b.force = b.torque = Vec3();
  b.force.y += gravity;
}

void BM_PlainLoopTick(benchmark::State& state) {
  std::vector<Body> bodies(c_nodes);
  for (int i = 0; i < c_nodes; ++i) {
    bodies[i].transform.setRow(3, {float(i % 64) * 10.0f, 100.0f, float(i / 64) * 10.0f}, 1.0f);
    bodies[i].velocity = startVelocity(i);
    bodies[i].spin = startSpin(i);
    if (!startsAwake(i)) bodies[i].rest = 0;
  }
  Vec3 wind;
  for (auto _ : state) {
    for (Body& b : bodies) stepBody(b, wind, -14.73f);
    benchmark::DoNotOptimize(bodies.data());
  }
  state.SetItemsProcessed(state.iterations() * c_nodes);
}
BENCHMARK(BM_PlainLoopTick);

}  // namespace

int main(int argc, char** argv) {
  orka::bench::runAndPrintRatio(argc, argv, "NodeManagerTick", "node manager", "PlainLoopTick", "plain loop",
                                orka::bench::itemsPerSecond("nodes/s"));
  return 0;
}
