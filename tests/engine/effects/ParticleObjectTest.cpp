// Particle objects: draws at creation, size and transparency over the life,
// the end of life within and after the creation frame, and the live count.
#include <gtest/gtest.h>

#include <vector>

#include "EffectsTestSupport.h"
#include "engine/core/BoundingBox.h"
#include "engine/core/RefCounted.h"
#include "engine/effects/EffectModule.h"
#include "engine/effects/Particle.h"
#include "engine/geom/IGeometryTemplate.h"
#include "engine/world/IComponentPools.h"
#include "engine/world/IObject.h"
#include "engine/world/IPhysicsComponents.h"

namespace orka::tes2::effects::test {
namespace {

using namespace world;

class ScaledGeometry final : public RefCounted<geom::IGeometry, IGeometryAlpha, IGeometryScale> {
 public:
  IBase* queryInterface(InterfaceId iid) override {
    if (iid == IID_IGeometryAlpha) return static_cast<IGeometryAlpha*>(this);
    if (iid == IID_IGeometryScale) return static_cast<IGeometryScale*>(this);
    return iid == CIGeometry || iid == IID_IBase ? static_cast<geom::IGeometry*>(this) : nullptr;
  }
  geom::IGeometryTemplate* getTemplate() override { return nullptr; }
  const BoundingBox& getBoundingBox() const override { return m_box; }
  float getRadius() const override { return 1.0f; }
  void setTransform(const Mat4*) override {}
  void updateBrightness(float, float) override {}
  void setAlpha(uint8_t value) override { alphas.push_back(value); }
  void setScale(const Vec3& value) override { scale = value; }

  std::vector<int> alphas;
  Vec3 scale{-1.0f, -1.0f, -1.0f};

 private:
  BoundingBox m_box;
};

class ParticleObjectTest : public EffectsTest {
 protected:
  // A particle of a fresh template set up by the lines, with a recording geometry.
  IObject* particle(const std::string& lines) {
    const std::string name = "p" + std::to_string(m_count++);
    run("ObjectTemplate.create Particle " + name + "\n" + lines);
    IObject* object = findTemplate(name)->createObject();
    if (!object) return nullptr;
    m_geometry = new ScaledGeometry();
    object->setComponent(CIGeometry, static_cast<geom::IGeometry*>(m_geometry));
    m_geometry->release();
    return object;
  }

  ScaledGeometry* m_geometry = nullptr;
  int m_count = 0;
};

TEST_F(ParticleObjectTest, SizeScalesOnlyThePositiveAxes) {
  IObject* p = particle("ObjectTemplate.sizeModifier 0/2/0\nObjectTemplate.size CRD_NONE/3/0/0\n");
  ASSERT_NE(p, nullptr);
  p->update(0.1f, 0);
  EXPECT_EQ(m_geometry->scale, Vec3(1.0f, 6.0f, 1.0f));
  EXPECT_TRUE(m_geometry->alphas.empty());  // no alpha curve from index 0
  p->release();
}

TEST_F(ParticleObjectTest, AlphaFallsOverTheLifeAndFullAlphaIsNotSent) {
  IObject* p = particle("ObjectTemplate.timeToLive CRD_NONE/2/0/0\nObjectTemplate.alphaOverTime 0/1|100/0\n");
  ASSERT_NE(p, nullptr);
  p->update(1.0f, 0);  // age 0: 255, not sent
  EXPECT_TRUE(m_geometry->alphas.empty());
  p->update(0.5f, 0);  // age 1 of 2
  EXPECT_EQ(m_geometry->alphas, std::vector<int>{127});
  p->release();

  IObject* late = particle("ObjectTemplate.alphaOverTime 50/1|100/0\n");
  late->update(5.0f, 0);
  late->update(1.0f, 0);
  EXPECT_TRUE(m_geometry->alphas.empty());  // index 0 not given: no transparency
  late->release();
}

TEST_F(ParticleObjectTest, LifeEndingInTheCreationFrameStopsAtALaterFrame) {
  IObject* p = particle("ObjectTemplate.timeToLive CRD_NONE/0.1/0/0\nObjectTemplate.drag CRD_NONE/0.5/0/0\n");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(liveParticleCount(), 1);
  auto* node = static_cast<IPhysicsNode*>(p->getComponent(CIPhysicsNode, IID_IPhysicsNode));
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->getDrag(), 0.5f);
  EXPECT_FALSE(p->getFlags() & OFCollision);
  p->update(0.2f, 0);
  p->update(0.2f, 0);
  EXPECT_FALSE(p->isStopped());  // still the frame it was made in
  g_testFrame = 2;
  p->update(0.2f, 0);
  EXPECT_TRUE(p->isStopped());
  p->release();
  EXPECT_EQ(liveParticleCount(), 0);
}

TEST_F(ParticleObjectTest, NoPoolNoParticle) {
  releaseEffectPools();
  run("ObjectTemplate.create Particle orphan\n");
  EXPECT_EQ(findTemplate("orphan")->createObject(), nullptr);
  createEffectPools();
}

}  // namespace
}  // namespace orka::tes2::effects::test
