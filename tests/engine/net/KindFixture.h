#pragma once
// The fixture of the networkable kinds' tests: networkables made by their
// factory and attached to objects the test keeps, released in reverse.
#include <vector>

#include "ReplicationFixture.h"
#include "engine/net/NetworkableInfo.h"
#include "engine/world/physics/OwnedNode.h"

namespace orka::tes2::net::test {

class KindTest : public ReplicationTest {
 protected:
  void TearDown() override {
    for (Networkable* n : m_networkables) n->release();
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it) (*it)->release();
    for (NetworkableInfo* i : m_infos) i->release();
    ReplicationTest::TearDown();
  }

  // An object of the template with its physics node; the object keeps the template.
  template <class Template>
  world::IObject* fromTemplate(Template* t, world::IObject* parent = nullptr) {
    world::IObject* o = t->createObject();
    if (!world::physicsNodeOf(o)) t->createPhysicsNodeComponent(o);
    t->release();
    return keep(o, parent);
  }
  world::IObject* keep(world::IObject* o, world::IObject* parent = nullptr) {
    m_objects.push_back(o);
    if (parent) parent->addChild(o);
    return o;
  }
  template <class Kind>
  Kind* networkable(world::IObject* o, PredictionMode mode = PMNone) {
    auto* n = static_cast<Kind*>(createNetworkable<Kind>(CINetworkable, nullptr));
    m_networkables.push_back(n);
    EXPECT_TRUE(n->attach(o));
    auto* info = new NetworkableInfo("test");
    info->setPredictionMode(mode);
    m_infos.push_back(info);
    n->setInfo(info);
    return n;
  }

  std::vector<world::IObject*> m_objects;
  std::vector<Networkable*> m_networkables;
  std::vector<NetworkableInfo*> m_infos;
};

}  // namespace orka::tes2::net::test
