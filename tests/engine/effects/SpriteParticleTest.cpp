// Sprite particle templates (commands, writer) and their objects, on a device
// renderer over the headless device whose translucency sorter records what
// it is handed. Textures come from the sample mod's ImageMagick script.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "EffectsTestSupport.h"
#include "engine/core/IMemoryPool.h"
#include "engine/effects/EmitterObject.h"
#include "engine/effects/SpriteParticle.h"
#include "engine/effects/SpriteParticleObject.h"
#include "engine/geom/MeshModule.h"
#include "engine/geom/ParticleSystem.h"
#include "engine/io/MemoryStream.h"
#include "engine/rend/AppServices.h"
#include "engine/rend/ITexture.h"
#include "engine/rend/RenderStateCache.h"
#include "engine/rend/RenderView.h"
#include "engine/rend/RendererParts.h"
#include "engine/rend/TextureHandlers.h"
#include "engine/rend/TextureManager.h"
#include "engine/rend_dx8/PCDX8Renderer.h"
#include "engine/world/BlockPool.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/ObjectDrawer.h"
#include "tests/common/TempDir.h"
#include "platform/d3d8/D3D8.h"
#include "platform/d3d8/HeadlessD3D8.h"
#include "tests/common/BuildPaths.h"

namespace orka::tes2::effects::test {
namespace {

using namespace world;
using geom::ParticleSystemGeometry;
using geom::ParticleSystemTemplate;

std::vector<SpriteElement*>& handed() {
  static std::vector<SpriteElement*> items;
  return items;
}

class RecordingSorter final : public ITranslucencySorter {
 public:
  int getBucketCount() override { return 1024; }
  void add(TranslucentItem* item, float) override { handed().push_back(static_cast<SpriteElement*>(item)); }
  void draw(IRenderView*) override { handed().clear(); }
};

// The 28 commands in their registration order, each with a value away from its default.
const char* const c_allCommands =
    "ObjectTemplate.hasCollisionPhysics 1\n"
    "ObjectTemplate.hasResponsePhysics 1\n"
    "ObjectTemplate.timeToLive CRD_UNIFORM/2/4/0\n"
    "ObjectTemplate.size CRD_NORMAL/1.5/0.25/1\n"
    "ObjectTemplate.gravityModifier CRD_NONE/-0.5/0/0\n"
    "ObjectTemplate.drag CRD_EXPONENTIAL/0.3/0/0\n"
    "ObjectTemplate.sizeOverTime 0/1|100/4\n"
    "ObjectTemplate.gravityModifierOverTime 50/0.5\n"
    "ObjectTemplate.dragOverTime 20/2|80/0\n"
    "ObjectTemplate.texture Effects/smoke\n"
    "ObjectTemplate.useMipMaps 0\n"
    "ObjectTemplate.turnsInMovingDirection 1\n"
    "ObjectTemplate.useUVRotation 1\n"
    "ObjectTemplate.initRotation CRD_UNIFORM/0/360/0\n"
    "ObjectTemplate.srcBlendMode BMOne\n"
    "ObjectTemplate.destBlendMode bmone\n"
    "ObjectTemplate.initAnimationFrame CRD_UNIFORM/0/3/0\n"
    "ObjectTemplate.numAnimationFrames 4\n"
    "ObjectTemplate.animationSpeed CRD_NONE/2/0/0\n"
    "ObjectTemplate.animationSpeedOverTime 0/0.5|100/1.5\n"
    "ObjectTemplate.XYSizeRatioOverTime 100/2\n"
    "ObjectTemplate.rotationSpeedOverTime 0/1|100/0\n"
    "ObjectTemplate.XYSizeRatio CRD_NONE/0.5/0/0\n"
    "ObjectTemplate.rotationSpeed CRD_UNIFORM/-30/30/1\n"
    "ObjectTemplate.colorRGBAOverTime 0/255/200/100/0|50/128/128/128/255|100/0/0/0/0\n"
    "ObjectTemplate.alphaTestRef CRD_NONE/64/0/0\n"
    "ObjectTemplate.alphaTestRefOverTime 100/0.5\n"
    "ObjectTemplate.hasStaticColor 1\n";

class SpriteParticleTest : public EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    installSpriteParticleHooks();
    handed().clear();
    m_control = d3d8::installHeadlessDirect3D();
    gameDisplay().setDeviceLost(false);
    RendererPartFactories parts;
    parts.sorter = [](IPCRenderer&) -> std::unique_ptr<ITranslucencySorter> {
      return std::make_unique<RecordingSorter>();
    };
    setRendererPartFactories(parts);
    m_renderer = new PCDX8Renderer();
    m_renderer->setRecoveryPause(std::chrono::milliseconds(0));
    ASSERT_TRUE(m_renderer->init(DisplayMode{800, 600, 32, 0, 1}, nullptr));
    RenderStateCache::init();
    m_textures = new TextureManager();
    auto* targa = new TargaHandler();
    m_textures->addHandler(targa);
    targa->release();
    geom::g_particlePool = createMemoryPool(geom::c_particleBlock, geom::c_particleBlock * 64);
    geom::g_particleSystemGeometryPool =
        createMemoryPool(geom::c_particleSystemGeometryBlock, geom::c_particleSystemGeometryBlock * 8);
  }

  void TearDown() override {
    for (IObject* object : m_held) object->release();
    EffectsTest::TearDown();  // the world goes: objects, then templates
    // Every particle and system went back to its pool.
    EXPECT_EQ(ParticleSystemGeometry::liveParticleCount(), 0);
    EXPECT_EQ(ParticleSystemGeometry::liveSystemCount(), 0u);
    for (IMemoryPool** pool : {&geom::g_particlePool, &geom::g_particleSystemGeometryPool}) {
      if (*pool) (*pool)->release();
      *pool = nullptr;
    }
    g_createParticleSystemTemplate = m_makeSystem;
    if (m_textures) m_textures->release();
    if (m_renderer) m_renderer->release();
    setGameDisplay(nullptr);
    setRendererPartFactories({});
    d3d8::setDirect3DBackend(nullptr);
  }

  // "texture/Effects/smoke.tga" in the game folder, made by the mod's script.
  bool makeTexture() {
    if (std::system("convert -version >/dev/null 2>&1") != 0) return false;
    const std::string command = std::string(EFFECTS_SOURCE_DIR) + "/scripts/make-mod-textures.sh '" + m_root + "'";
    return std::system(command.c_str()) == 0;
  }

  SpriteParticleNew* sprites(const std::string& name) { return static_cast<SpriteParticleNew*>(findTemplate(name)); }
  ParticleSystemTemplate* system(const std::string& name) { return sprites(name)->particleSystemTemplate(); }

  // A new object of the template, started, with a reference of the test's own.
  SpriteParticleObjectImpl* object(const std::string& name) {
    IObject* made = findTemplate(name)->createObject();
    if (!made) return nullptr;
    made->start();
    made->addRef();
    m_held.push_back(made);
    return static_cast<SpriteParticleObject*>(made);
  }

  void nextFrame() {
    m_renderer->beginScene();
    m_renderer->endScene();
  }

  std::shared_ptr<d3d8::HeadlessControl> m_control;
  PCDX8Renderer* m_renderer = nullptr;
  TextureManager* m_textures = nullptr;
  std::vector<IObject*> m_held;
  ParticleSystemTemplate* (*m_makeSystem)() = g_createParticleSystemTemplate;
};

// First in the file: the command objects keep their last argument for the
// whole process, and this is about the very first call.
TEST_F(SpriteParticleTest, FirstBlendModeThatIsNoNameStoresZero) {
  run("ObjectTemplate.create SpriteParticle s\nObjectTemplate.srcBlendMode BMNothing\n");
  EXPECT_EQ(system("s")->getSrcBlendMode(), 0);
  EXPECT_EQ(run("ObjectTemplate.srcBlendMode\n"), "");
  EXPECT_NE(written(findTemplate("s")).find("ObjectTemplate.srcBlendMode \n"), std::string::npos);
  // A later word that is no name applies the last good one again.
  run("ObjectTemplate.srcBlendMode BMDestColor\nObjectTemplate.srcBlendMode nonsense\n");
  EXPECT_EQ(run("ObjectTemplate.srcBlendMode\n"), "BMDestColor");
}

TEST_F(SpriteParticleTest, RegistryTypeNameAndFamilies) {
  ClassId id = 0;
  ASSERT_TRUE(g_classManager->getClassId("orka.tes2.world.ObjectTemplate.SpriteParticleNew", id));
  EXPECT_EQ(id, 38048u);
  run("ObjectTemplate.create SpriteParticle s\nObjectTemplate.create SpriteParticleNew t\n");
  IObjectTemplate* s = findTemplate("s");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(findTemplate("t"), nullptr);  // the class name is no type name
  EXPECT_EQ(s->getClassId(), 38048u);
  EXPECT_EQ(s->queryTemplateInterface(38048), s);
  EXPECT_EQ(s->queryTemplateInterface(37999), s);
  EXPECT_EQ(s->queryTemplateInterface(38014), nullptr);
  EXPECT_EQ(s->getFlags() & TFPreCacheObject, TFPreCacheObject);
}

TEST_F(SpriteParticleTest, WriterLeavesOutDefaults) {
  run("ObjectTemplate.create SpriteParticle s\n");
  auto* base = new io::MemoryStream();
  ASSERT_TRUE(sprites("s")->ObjectTemplate::writeScript(static_cast<io::IMemoryStream*>(base)));
  const std::string common(reinterpret_cast<const char*>(base->getBuffer()), base->getSize());
  base->release();
  const std::string fresh = "ObjectTemplate.initRotation CRD_NONE/1/0/0\nObjectTemplate.colorRGBAOverTime \n";
  EXPECT_EQ(written(findTemplate("s")), common + fresh);

  struct Case {
    const char* lines;
    const char* written;  // after the common lines
  };
  const Case cases[] = {
      {"ObjectTemplate.srcBlendMode BMOne\n",
       "ObjectTemplate.initRotation CRD_NONE/1/0/0\nObjectTemplate.srcBlendMode BMOne\n"
       "ObjectTemplate.colorRGBAOverTime \n"},
      {"ObjectTemplate.destBlendMode BMInvSourceAlpha\n", ""},
      {"ObjectTemplate.destBlendMode BMOne\n",
       "ObjectTemplate.initRotation CRD_NONE/1/0/0\nObjectTemplate.destBlendMode BMOne\n"
       "ObjectTemplate.colorRGBAOverTime \n"},
      {"ObjectTemplate.numAnimationFrames 1\n", ""},
      {"ObjectTemplate.numAnimationFrames 4\n",
       "ObjectTemplate.initRotation CRD_NONE/1/0/0\nObjectTemplate.colorRGBAOverTime \n"
       "ObjectTemplate.numAnimationFrames 4\nObjectTemplate.initAnimationFrame CRD_NONE/1/0/0\n"
       "ObjectTemplate.animationSpeed CRD_NONE/1/0/0\n"},
      // Compared unsigned: a negative count is written too.
      {"ObjectTemplate.numAnimationFrames -2\n",
       "ObjectTemplate.initRotation CRD_NONE/1/0/0\nObjectTemplate.colorRGBAOverTime \n"
       "ObjectTemplate.numAnimationFrames -2\nObjectTemplate.initAnimationFrame CRD_NONE/1/0/0\n"
       "ObjectTemplate.animationSpeed CRD_NONE/1/0/0\n"},
      {"ObjectTemplate.dragOverTime 30/2\n",
       "ObjectTemplate.dragOverTime 30/2\nObjectTemplate.initRotation CRD_NONE/1/0/0\n"
       "ObjectTemplate.colorRGBAOverTime \n"},
      {"ObjectTemplate.alphaTestRefOverTime 30/2\n",
       "ObjectTemplate.initRotation CRD_NONE/1/0/0\nObjectTemplate.colorRGBAOverTime \n"
       "ObjectTemplate.alphaTestRefOverTime 30/2\n"},
      // Only the kind and the first number count.
      {"ObjectTemplate.timeToLive CRD_NONE/10/5/1\nObjectTemplate.drag CRD_NONE/0/3/0\n", ""},
      {"ObjectTemplate.size CRD_UNIFORM/1/0/0\n",
       "ObjectTemplate.size CRD_UNIFORM/1/0/0\nObjectTemplate.initRotation CRD_NONE/1/0/0\n"
       "ObjectTemplate.colorRGBAOverTime \n"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string name = "c" + std::to_string(i);
    run("ObjectTemplate.create SpriteParticle " + name + "\n" + cases[i].lines);
    const std::string expected = *cases[i].written ? cases[i].written : fresh;
    EXPECT_EQ(written(findTemplate(name)), "ObjectTemplate.create SpriteParticle " + name + "\n" + expected)
        << cases[i].lines;
  }
}

TEST_F(SpriteParticleTest, AllCommandsWrittenRunAndWrittenAgainAreIdentical) {
  if (!makeTexture()) GTEST_SKIP() << "ImageMagick's convert is not installed";
  run(std::string("ObjectTemplate.create SpriteParticle smoke\n") + c_allCommands);
  const std::string first = written(findTemplate("smoke"));
  // Every command left its default, so each writes a line.
  for (const char* command : {"hasCollisionPhysics", "timeToLive", "sizeOverTime", "texture", "useMipMaps",
                              "useUVRotation", "srcBlendMode", "destBlendMode", "numAnimationFrames",
                              "animationSpeedOverTime", "alphaTestRefOverTime", "hasStaticColor"})
    EXPECT_NE(first.find(std::string("ObjectTemplate.") + command + " "), std::string::npos) << command;
  writeFile("first.con", first);
  restartWorld();
  run(first);
  ASSERT_NE(findTemplate("smoke"), nullptr);
  writeFile("second.con", written(findTemplate("smoke")));
  const std::string cmp = "cmp -s '" + m_root + "/first.con' '" + m_root + "/second.con'";
  EXPECT_EQ(std::system(cmp.c_str()), 0) << first << "---\n" << readFile("second.con");
}

TEST_F(SpriteParticleTest, TimeToLiveIsNarrowedByTheFirstPreparation) {
  if (!makeTexture()) GTEST_SKIP() << "ImageMagick's convert is not installed";
  run("ObjectTemplate.create SpriteParticle a\nObjectTemplate.timeToLive CRD_UNIFORM/2/4/1\n"
      "ObjectTemplate.texture Effects/smoke\n");
  EXPECT_EQ(run("ObjectTemplate.timeToLive\n"), "CRD_UNIFORM/2/2/0");
  EXPECT_NE(system("a")->getTextureObject(), nullptr);
  run("ObjectTemplate.create SpriteParticle b\nObjectTemplate.texture Effects/smoke\n"
      "ObjectTemplate.timeToLive CRD_UNIFORM/2/4/0\n");
  EXPECT_EQ(run("ObjectTemplate.timeToLive\n"), "CRD_UNIFORM/2/4/0");
  // A blend mode prepares too; a texture that does not load keeps the name before it.
  run("ObjectTemplate.create SpriteParticle c\nObjectTemplate.timeToLive CRD_UNIFORM/3/9/0\n"
      "ObjectTemplate.destBlendMode BMOne\nObjectTemplate.texture Effects/missing\n");
  EXPECT_EQ(run("ObjectTemplate.timeToLive\n"), "CRD_UNIFORM/3/3/0");
  EXPECT_EQ(run("ObjectTemplate.texture\n"), "");
  EXPECT_EQ(system("c")->getTextureObject(), nullptr);
}

TEST_F(SpriteParticleTest, CurvesStartFromOne) {
  run("ObjectTemplate.create SpriteParticle s\nObjectTemplate.sizeOverTime 50/2\n"
      "ObjectTemplate.colorRGBAOverTime 50/255/0/0/255\n");
  EXPECT_EQ(run("ObjectTemplate.sizeOverTime\n"), "50/2");
  const OverTimeDistribution& size = system("s")->sizeOverTime;
  EXPECT_EQ(size.at(0), 1.0f);
  EXPECT_FLOAT_EQ(size.at(25), 1.5f);
  EXPECT_EQ(size.at(50), 2.0f);
  EXPECT_EQ(size.at(100), 2.0f);
  EXPECT_EQ(run("ObjectTemplate.colorRGBAOverTime\n"), "50/255/0/0/255");
  const Vec4 start = system("s")->colorRGBAOverTime.get(0);
  EXPECT_EQ(start.x, 1.0f);
  EXPECT_EQ(start.y, 1.0f);
  EXPECT_EQ(start.w, 1.0f);
  EXPECT_EQ(system("s")->colorRGBAOverTime.get(100).x, 255.0f);
}

TEST_F(SpriteParticleTest, UseMipMapsActsOnlyOnTheNextTexture) {
  if (!makeTexture()) GTEST_SKIP() << "ImageMagick's convert is not installed";
  std::filesystem::copy_file(m_root + "/texture/Effects/smoke.tga", m_root + "/texture/Effects/plain.tga");
  auto levels = [](ITexture* texture) {
    auto* plane = texture ? static_cast<ITexture2D*>(texture->queryInterface(IID_ITexture2D)) : nullptr;
    return plane ? plane->getLevelCount() : 0u;
  };
  run("ObjectTemplate.create SpriteParticle a\nObjectTemplate.texture Effects/smoke\n");
  ITexture* loaded = system("a")->getTextureObject();
  const std::string before = written(findTemplate("a"));
  run("ObjectTemplate.useMipMaps 0\n");
  EXPECT_EQ(system("a")->getTextureObject(), loaded);
  EXPECT_GT(levels(loaded), 1u);
  EXPECT_EQ(written(findTemplate("a")),
            before.substr(0, before.find("ObjectTemplate.initRotation")) + "ObjectTemplate.useMipMaps 0\n" +
                before.substr(before.find("ObjectTemplate.initRotation")));
  // Set before the texture, the texture comes without mip maps and the switch is restored.
  run("ObjectTemplate.create SpriteParticle b\nObjectTemplate.useMipMaps 0\nObjectTemplate.texture Effects/plain\n");
  EXPECT_EQ(levels(system("b")->getTextureObject()), 1u);
  EXPECT_TRUE(m_textures->getMipmaps());
}

TEST_F(SpriteParticleTest, CommandsAnswerOnlyForTheirKind) {
  run("ObjectTemplate.create SpriteParticle s\nObjectTemplate.create Emitter e\n");
  const std::string fresh = written(findTemplate("s"));
  std::string line;
  for (const char* p = c_allCommands; *p; ++p) {
    line += *p;
    if (*p != '\n') continue;
    const std::string name = line.substr(15, line.find(' ') - 15);
    const std::string answer = run(line);
    // The emitter answers these itself (its own and the simple-object
    // template's); for the others the console finds no active command.
    const bool emitterHasIt =
        name == "timeToLive" || name == "drag" || name == "hasCollisionPhysics" || name == "hasResponsePhysics";
    if (!emitterHasIt) {
      EXPECT_EQ(answer, "Unknown object or method!") << line;
    }
    line.clear();
  }
  EXPECT_EQ(written(findTemplate("s")), fresh);
  EXPECT_EQ(run("ObjectTemplate.active e\nObjectTemplate.timeToLive\n"), "CRD_UNIFORM/2/4/0");
}

TEST_F(SpriteParticleTest, NumAnimationFramesZeroStopsTheAnimation) {
  run("ObjectTemplate.create SpriteParticle s\nObjectTemplate.numAnimationFrames 4\n");
  EXPECT_TRUE(system("s")->isAnimated() && system("s")->hasFrameGrid());
  for (const char* count : {"0", "-3"}) {
    run("ObjectTemplate.numAnimationFrames 4\nObjectTemplate.numAnimationFrames " + std::string(count) + "\n");
    EXPECT_FALSE(system("s")->isAnimated() || system("s")->hasFrameGrid()) << count;
    EXPECT_EQ(run("ObjectTemplate.numAnimationFrames\n"), count);
  }
  // Drawing a particle of the stopped animation divides by nothing.
  SpriteParticleObjectImpl* o = object("s");
  o->addParticle({0.0f, 0.0f, 5.0f}, {}, 0.0f);
  auto* view = new RenderView();
  view->setFar(1000.0f);
  o->particleSystem()->draw(view);
  view->release();
  ASSERT_EQ(handed().size(), 1u);
  EXPECT_EQ(handed()[0]->cellsPerSide, 0u);
}

TEST_F(SpriteParticleTest, TemplateWithoutParticleSystem) {
  g_createParticleSystemTemplate = []() -> ParticleSystemTemplate* { return nullptr; };
  run("ObjectTemplate.create SpriteParticle s\n");
  g_createParticleSystemTemplate = m_makeSystem;
  ASSERT_EQ(system("s"), nullptr);
  EXPECT_EQ(run(std::string(c_allCommands) + "ObjectTemplate.timeToLive\nObjectTemplate.useMipMaps\n"), "");
  EXPECT_EQ(written(findTemplate("s")), "ObjectTemplate.create SpriteParticle s\n");
  SpriteParticleObjectImpl* o = object("s");
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->particleSystem(), nullptr);
  EXPECT_EQ(o->getComponent(CIGeometry, CIGeometry), nullptr);
}

TEST_F(SpriteParticleTest, FirstUpdateWithParticlesTakesTheirBox) {
  run("ObjectTemplate.create SpriteParticle s\nObjectTemplate.timeToLive CRD_NONE/5/0/0\n"
      "ObjectTemplate.gravityModifier CRD_NONE/0/0/0\n");
  SpriteParticleObjectImpl* o = object("s");
  ParticleSystemGeometry* particles = o->particleSystem();
  ASSERT_NE(particles, nullptr);
  // Two references: the object's own and the geometry holder's.
  EXPECT_EQ(o->getComponent(CIGeometry, CIGeometry), static_cast<geom::IGeometry*>(particles));
  EXPECT_EQ(particles->addRef(), 3u);
  particles->release();
  EXPECT_TRUE(o->getFlags() & OFMobile);
  EXPECT_TRUE(o->getFlags() & OFHasGeometry);
  EXPECT_EQ(o->getRadius(), 1.0f);

  o->setFlags(0x3802, 0);
  o->addParticle({10.0f, 2.0f, 0.0f}, {}, 0.0f);
  o->addParticle({14.0f, 2.0f, 0.0f}, {}, 0.0f);
  nextFrame();
  o->update(0.1f, 0);
  EXPECT_EQ(o->getPosition().x, 12.0f);
  EXPECT_EQ(o->getPosition().y, 2.0f);
  EXPECT_EQ(o->getRadius(), particles->getBoundingRadius());
  EXPECT_GT(o->getRadius(), 2.0f);
  EXPECT_EQ(o->getFlags() & 0x802u, 0x802u);
}

TEST_F(SpriteParticleTest, EmptyObjectLeavesGridAndUpdateListUntilFedAgain) {
  run("ObjectTemplate.create SpriteParticle s\nObjectTemplate.timeToLive CRD_NONE/0.15/0/0\n");
  SpriteParticleObjectImpl* o = object("s");
  o->setFlags(0x3802, 0);  // as the emitter does before it adds particles
  g_objectManager->updateTick(0.1f, 0, 0);
  EXPECT_EQ(o->getFlags() & 0x1802u, 0u);
  EXPECT_TRUE(o->getFlags() & OFWantsPreDraw);
  EXPECT_FALSE(o->isStopped());

  o->setFlags(0x3802, 0);
  o->addParticle({}, {}, 0.0f);
  for (int i = 0; i < 3; ++i) {
    nextFrame();
    g_objectManager->updateTick(0.1f, 0, 0);
    EXPECT_EQ(o->getFlags() & 0x802u, i < 2 ? 0x802u : 0u) << i;  // the particle dies in the second step
  }
  EXPECT_EQ(o->getFlags() & OFHasUpdate, 0u);
}

TEST_F(SpriteParticleTest, FinishStopsInTheUpdateWhereTheLastParticleDies) {
  run("ObjectTemplate.create SpriteParticle s\nObjectTemplate.timeToLive CRD_NONE/0.25/0/0\n");
  SpriteParticleObjectImpl* o = object("s");
  o->setFlags(0x3802, 0);
  o->addParticle({}, {}, 0.0f);
  o->finish();
  o->finish();  // the emitter's destroy and its teardown both call it
  std::vector<bool> stopped;
  for (int i = 0; i < 4; ++i) {
    nextFrame();
    o->update(0.1f, 0);
    stopped.push_back(o->isStopped());
  }
  EXPECT_EQ(stopped, (std::vector<bool>{false, false, true, true}));
  EXPECT_EQ(o->particleSystem(), nullptr);
  EXPECT_TRUE(o->getFlags() & OFDisabled);
}

TEST_F(SpriteParticleTest, FinishWithoutParticlesNeedsTheUpdateFlag) {
  run("ObjectTemplate.create SpriteParticle s\n");
  SpriteParticleObjectImpl* waiting = object("s");
  SpriteParticleObjectImpl* woken = object("s");
  waiting->finish();
  woken->finish();
  woken->setFlags(OFHasUpdate, 0);
  g_objectManager->updateTick(0.1f, 0, 0);
  EXPECT_FALSE(waiting->isStopped());
  EXPECT_TRUE(woken->isStopped());
  EXPECT_EQ(woken->getFlags() & 0x1802u, 0u);
}

TEST_F(SpriteParticleTest, ObjectsWithoutParticleSystemDoNothing) {
  run("ObjectTemplate.create SpriteParticle s\n");
  IMemoryPool* systems = geom::g_particleSystemGeometryPool;
  geom::g_particleSystemGeometryPool = nullptr;  // the instance cannot be made
  SpriteParticleObjectImpl* o = object("s");
  geom::g_particleSystemGeometryPool = systems;
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->particleSystem(), nullptr);
  EXPECT_FALSE(o->getFlags() & OFHasGeometry);
  o->setFlags(0x3802, 0);
  o->addParticle({}, {}, 0.0f);
  o->finish();
  for (int i = 0; i < 3; ++i) o->update(0.1f, 0);
  EXPECT_FALSE(o->isStopped());
  EXPECT_EQ(o->getFlags() & 0x3802u, 0x3802u);
  EXPECT_EQ(o->getRadius(), 1.0f);
  // The next object is made with a system again.
  EXPECT_NE(object("s")->particleSystem(), nullptr);
}

TEST_F(SpriteParticleTest, NoPoolNoObject) {
  run("ObjectTemplate.create SpriteParticle s\n");
  spriteParticlePool().release();
  EXPECT_EQ(findTemplate("s")->createObject(), nullptr);
}

TEST_F(SpriteParticleTest, DrawerHandsSpritesWithStaticColourInsideTheTable) {
  run("ObjectTemplate.create SpriteParticle s\nObjectTemplate.hasStaticColor 1\n"
      "ObjectTemplate.colorRGBAOverTime 0/255/0/0/200|100/0/0/255/200\n");
  SpriteParticleObjectImpl* o = object("s");
  o->setFlags(0x3802, 0);
  o->addParticle({0.0f, 0.0f, 10.0f}, {}, 1.5f);   // past the end: the last entry
  o->addParticle({0.0f, 0.0f, 10.0f}, {}, -1.0f);  // before the start: the first entry
  nextFrame();
  o->update(0.1f, 0);
  auto* view = new RenderView();
  view->setFar(1000.0f);
  auto* drawer = new ObjectDrawer();
  drawer->setRenderView(view);
  drawer->drawObject(o);
  drawer->release();
  view->release();
  ASSERT_EQ(handed().size(), 2u);
  // What the emitters see of the object and its template.
  EXPECT_EQ(g_spriteParticleOf(o), static_cast<ISpriteParticleObject*>(o));
  EXPECT_TRUE(g_spriteTemplateHasStaticColor(o));
  run("ObjectTemplate.create Emitter e\n");
  IObject* other = findTemplate("e")->createObject();
  EXPECT_EQ(g_spriteParticleOf(other), nullptr);
  EXPECT_FALSE(g_spriteTemplateHasStaticColor(other));
  EXPECT_EQ(handed()[0]->colour, 0xc80000ffu);
  EXPECT_EQ(handed()[1]->colour, 0xc8ff0000u);
  EXPECT_EQ(handed()[0]->material, &system("s")->getRenderRecord());
}

// The sample mod's smoke: its emitter makes one system, feeds it and, once
// gone, leaves it to live out its particles and stop itself.
TEST_F(SpriteParticleTest, ModSmokeOutlivesItsEmitter) {
  const std::string mod = std::string(EFFECTS_SOURCE_DIR) + "/mods/Kestal/";
  writeFile("Smoke.con", orka::test::readWholeFile(mod + "Objects/Effects/Smoke/Smoke.con"));
  writeFile("texture/Effects/smoke.tga", orka::test::readWholeFile(mod + "texture/Effects/smoke.tga"));
  run("run Smoke.con\n");
  ASSERT_NE(findTemplate("SmokeSprites"), nullptr);
  ASSERT_NE(findTemplate("SmokeEmitter"), nullptr);
  EXPECT_NE(system("SmokeSprites")->getTextureObject(), nullptr);

  IObject* emitterObject = findTemplate("SmokeEmitter")->createObject();
  emitterObject->start();
  auto* e = static_cast<EmitterObjectImpl*>(static_cast<EmitterObject*>(emitterObject));
  for (int i = 0; i < 30; ++i) {
    nextFrame();
    g_testFrame = i + 2;
    g_objectManager->updateTick(1.0f / 15.0f, 0, 0);
  }
  IObject* smoke = e->spriteSystem();
  ASSERT_NE(smoke, nullptr);
  smoke->addRef();
  auto* sprites = static_cast<SpriteParticleObjectImpl*>(static_cast<SpriteParticleObject*>(smoke));
  ASSERT_NE(sprites->particleSystem(), nullptr);
  EXPECT_GT(sprites->particleSystem()->getParticleCount(), 5);
  EXPECT_TRUE(smoke->getFlags() & OFVisible);

  emitterObject->stop();
  g_objectManager->updateTick(1.0f / 15.0f, 0, 0);  // destroys the emitter
  EXPECT_TRUE(sprites->finishing());
  int ticks = 0;
  while (!smoke->isStopped() && ticks < 200) {
    nextFrame();
    g_objectManager->updateTick(1.0f / 15.0f, 0, 0);
    ++ticks;
  }
  EXPECT_TRUE(smoke->isStopped());
  EXPECT_GT(ticks, 30);  // the particles lived on for seconds
  EXPECT_EQ(ParticleSystemGeometry::liveParticleCount(), 0);
  smoke->release();
}

}  // namespace
}  // namespace orka::tes2::effects::test
