// Effect templates: creation through the registry and the type names, the
// property commands and the writers.
#include <gtest/gtest.h>

#include "EffectsTestSupport.h"
#include "engine/core/ClassManager.h"
#include "engine/effects/EffectModule.h"
#include "engine/effects/Emitter.h"
#include "engine/effects/Particle.h"
#include "engine/io/MemoryStream.h"
#include "engine/world/IObjectTemplate.h"

namespace orka::tes2::effects::test {
namespace {

using world::IObjectTemplate;

class TemplatesTest : public EffectsTest {
 protected:
  // Writes the template, runs the lines in a fresh world and writes again.
  std::pair<std::string, std::string> roundTrip(const std::string& name) {
    const std::string first = written(findTemplate(name));
    restartWorld();
    run(first);
    IObjectTemplate* again = findTemplate(name);
    return {first, again ? written(again) : "<missing>"};
  }
};

TEST_F(TemplatesTest, RegistryAndTypeNamesCreateTheTemplates) {
  for (const char* name : {"orka.tes2.world.ObjectTemplate.Particle", "orka.tes2.world.ObjectTemplate.Emitter"}) {
    ClassId id = 0;
    ASSERT_TRUE(g_classManager->getClassId(name, id)) << name;
    auto* made = static_cast<IObjectTemplate*>(g_classManager->createInstance(id, world::IID_IObjectTemplate, nullptr));
    ASSERT_NE(made, nullptr) << name;
    EXPECT_EQ(made->getClassId(), id);
    made->release();
  }
  auto* particle =
      static_cast<IObjectTemplate*>(g_classManager->createInstance(38011, world::IID_IObjectTemplate, nullptr));
  ASSERT_NE(particle, nullptr);
  EXPECT_EQ(particle->queryTemplateInterface(37999), particle);
  EXPECT_EQ(particle->queryTemplateInterface(38014), nullptr);
  EXPECT_EQ(particle->getFlags() & 0x40, 0x40u);
  particle->release();

  run("ObjectTemplate.create Emitter e\nObjectTemplate.create Particle p\n");
  ASSERT_NE(findTemplate("e"), nullptr);
  EXPECT_EQ(findTemplate("e")->getClassId(), 38005u);
  EXPECT_EQ(findTemplate("e")->queryTemplateInterface(38014), findTemplate("e"));
  EXPECT_EQ(findTemplate("p")->getClassId(), 38011u);
}

TEST_F(TemplatesTest, SameCommandNameAnswersForEachKind) {
  run("ObjectTemplate.create Emitter e\nObjectTemplate.timeToLive CRD_UNIFORM/1/2/0\n"
      "ObjectTemplate.create Particle p\nObjectTemplate.timeToLive CRD_NONE/3/0/0\n");
  EXPECT_EQ(run("ObjectTemplate.active e\nObjectTemplate.timeToLive\n"), "CRD_UNIFORM/1/2/0");
  EXPECT_EQ(run("ObjectTemplate.active p\nObjectTemplate.timeToLive\n"), "CRD_NONE/3/0/0");
  // Emitter-only commands do not answer for a particle.
  EXPECT_NE(run("ObjectTemplate.looping\n"), "0");
}

TEST_F(TemplatesTest, FreshTemplatesWriteOnlyWhatDiffers) {
  run("ObjectTemplate.create Emitter e\nObjectTemplate.create Particle p\n");
  auto* emitter = static_cast<Emitter*>(findTemplate("e"));
  auto* base = new io::MemoryStream();
  ASSERT_TRUE(emitter->SimpleObjectTemplate::writeScript(static_cast<io::IMemoryStream*>(base)));
  const std::string baseLines(reinterpret_cast<const char*>(base->getBuffer()), base->getSize());
  base->release();
  EXPECT_EQ(written(emitter),
            baseLines + "ObjectTemplate.template \nObjectTemplate.startRotation CRD_NONE/1/0/0\n");
  EXPECT_EQ(written(findTemplate("p")), "ObjectTemplate.create Particle p\n");
  // The sign flag is not part of the default test; the scale needs addEmitterSpeed.
  run("ObjectTemplate.active e\nObjectTemplate.delay CRD_NONE/0/0/1\nObjectTemplate.emitterSpeedScale 2\n");
  EXPECT_EQ(written(emitter).find("delay"), std::string::npos);
  EXPECT_EQ(written(emitter).find("emitterSpeedScale"), std::string::npos);
  run("ObjectTemplate.addEmitterSpeed 1\nObjectTemplate.emitterSpeedScale 1\n");
  EXPECT_NE(written(emitter).find("ObjectTemplate.addEmitterSpeed 1\nObjectTemplate.emitterSpeedScale 1\n"),
            std::string::npos);
  EXPECT_EQ(run("ObjectTemplate.intensityOverTime\n"), "");
}

TEST_F(TemplatesTest, EmitterCommandEdges) {
  run("ObjectTemplate.create Emitter e\nObjectTemplate.startProbability 0.25\n");
  for (const char* bad : {"1.5", "-0.1"})
    EXPECT_EQ(run(std::string("ObjectTemplate.startProbability ") + bad + "\nObjectTemplate.startProbability\n"),
              "0.25")
        << bad;
  EXPECT_EQ(run("ObjectTemplate.startProbability 0\nObjectTemplate.startProbability\n"), "0");
  EXPECT_EQ(run("ObjectTemplate.startProbability 1\nObjectTemplate.startProbability\n"), "1");
  // Missing fields come from this command's previous text, not from the field.
  EXPECT_EQ(run("ObjectTemplate.timeToLive CRD_NORMAL/4/7/1\nObjectTemplate.timeToLive CRD_UNIFORM/2\n"
                "ObjectTemplate.timeToLive\n"),
            "CRD_UNIFORM/2/7/1");
  EXPECT_EQ(run("ObjectTemplate.template Smoke\nObjectTemplate.template\n"), "Smoke");
}

TEST_F(TemplatesTest, ParticleCommandEdges) {
  run("ObjectTemplate.create Particle p\nObjectTemplate.mesh rock\nObjectTemplate.hasResponsePhysics 0\n");
  EXPECT_EQ(run("ObjectTemplate.mesh\n"), "MRMMesh:rock");
  EXPECT_EQ(run("ObjectTemplate.geometry\n"), "MRMMesh:rock");
  EXPECT_EQ(run("ObjectTemplate.hasResponsePhysics\n"), "1");
  EXPECT_EQ(written(findTemplate("p")), "ObjectTemplate.create Particle p\nObjectTemplate.geometry MRMMesh:rock\n");
}

TEST_F(TemplatesTest, EmitterScriptWrittenRunAndWrittenAgainIsIdentical) {
  run("ObjectTemplate.create Emitter e\n"
      "ObjectTemplate.template Smoke\nObjectTemplate.looping 1\nObjectTemplate.startAtCreation 1\n"
      "ObjectTemplate.addEmitterSpeed 1\nObjectTemplate.emitterSpeedScale 0.5\n"
      "ObjectTemplate.startProbability 0.75\nObjectTemplate.lodDistance 120\n"
      "ObjectTemplate.delay CRD_UNIFORM/0.1/0.3/0\nObjectTemplate.timeToLive CRD_NORMAL/5/1/0\n"
      "ObjectTemplate.intensity CRD_EXPONENTIAL/20/0/1\nObjectTemplate.intensityOverTime 0/0|30/1|100/0\n"
      "ObjectTemplate.intensityAtSpeed 12\nObjectTemplate.useCameraOrientation 1\n"
      "ObjectTemplate.relativePositionInDof CRD_UNIFORM/-1/1/0\nObjectTemplate.relativePositionInUp CRD_NONE/2/0/0\n"
      "ObjectTemplate.relativePositionInRight CRD_NONE/3/0/1\nObjectTemplate.positionalSpeedInDof CRD_NONE/4/0/0\n"
      "ObjectTemplate.positionalSpeedInUp CRD_UNIFORM/1/5/0\nObjectTemplate.positionalSpeedInRight CRD_NONE/6/0/0\n"
      "ObjectTemplate.rotationalSpeedInDof CRD_NONE/7/0/0\nObjectTemplate.rotationalSpeedInUp CRD_NONE/8/0/0\n"
      "ObjectTemplate.rotationalSpeedInRight CRD_NORMAL/0/9/0\nObjectTemplate.startRotation CRD_UNIFORM/0/360/0\n"
      "ObjectTemplate.hasOverDamage 1\nObjectTemplate.noPhysics 1\nObjectTemplate.addChild 1\n"
      "ObjectTemplate.showInFirstPerson 1\nObjectTemplate.showInThirdPerson 1\n"
      "ObjectTemplate.moveToWaterSurface 1\nObjectTemplate.isSpawnEffect 1\n");
  const auto [first, second] = roundTrip("e");
  EXPECT_EQ(first, second);
  EXPECT_NE(first.find("ObjectTemplate.IntensityAtSpeed 12\n"), std::string::npos);
  EXPECT_NE(first.find("ObjectTemplate.IsSpawnEffect 1\n"), std::string::npos);
  auto* emitter = static_cast<Emitter*>(findTemplate("e"));
  ASSERT_NE(emitter, nullptr);
  EXPECT_EQ(emitter->intensityAtSpeed, 12.0f);
  EXPECT_TRUE(emitter->isSpawnEffect);
  EXPECT_EQ(emitter->relativePositionInRight, RandomDistribution(CRD_NONE, 3.0f, 0.0f, true));
}

TEST_F(TemplatesTest, ParticleScriptWrittenRunAndWrittenAgainIsIdentical) {
  run("ObjectTemplate.create Particle p\nObjectTemplate.geometry spark\nObjectTemplate.hasCollisionPhysics 1\n"
      "ObjectTemplate.timeToLive CRD_UNIFORM/1/2/0\nObjectTemplate.size CRD_NONE/3/0/0\n"
      "ObjectTemplate.gravityModifier CRD_NORMAL/1/0.5/0\nObjectTemplate.drag CRD_NONE/0.2/0/0\n"
      "ObjectTemplate.sizeModifier 0/2/1.5\nObjectTemplate.sizeOverTime 0/1|100/3\n"
      "ObjectTemplate.gravityModifierOverTime 50/0\nObjectTemplate.dragOverTime 10/2\n"
      "ObjectTemplate.alphaOverTime 0/1|100/0\n");
  const auto [first, second] = roundTrip("p");
  EXPECT_EQ(first, second);
  EXPECT_NE(first.find("ObjectTemplate.sizeModifier 0/2/1.5\n"), std::string::npos);
  EXPECT_NE(first.find("ObjectTemplate.alphaOverTime 0/1|100/0\n"), std::string::npos);
}

}  // namespace
}  // namespace orka::tes2::effects::test
