#pragma once
// Sprite particle systems. A ParticleSystemTemplate describes a kind of
// particle (life, size, gravity, drag and how size, shape, rotation,
// animation and colour change over the life); a ParticleSystemGeometry is one
// running system of them that the effects emit into, update every frame and
// draw through the renderer's translucency sorter. Systems come from the
// particle-system pool and particles from the particle pool (both made by the
// mesh module's init). Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/BoundingBox.h"
#include "engine/core/Distributions.h"
#include "engine/core/Mat4.h"
#include "engine/core/RefCounted.h"
#include "engine/geom/IGeometryTemplate.h"
#include "engine/rend/BlendMode.h"
#include "engine/rend/SpriteBatch.h"

namespace orka::tes2 {
class IRenderView;
class ITexture;
class Random;
}  // namespace orka::tes2

namespace orka::tes2::geom {

constexpr ClassId CLSID_ParticleSystemTemplate = 0x08855400;

class ParticleSystemGeometry;

class ParticleSystemTemplate final : public RefCounted<IGeometryTemplate> {
 public:
  ParticleSystemTemplate();

  IBase* queryInterface(InterfaceId iid) override;
  ClassId getClassId() override { return CLSID_ParticleSystemTemplate; }
  void setName(const std::string& name) override { m_name = name; }
  const std::string& getName() override { return m_name; }
  // Loads the texture first when it is not loaded; null when that fails.
  IGeometry* createGeometry() override;
  void setUsed(bool used) override { m_used = used; }
  bool isUsed() override { return m_used; }

  // Loads the pending texture with the old name first, then the new one; when
  // the new one fails the old name stays and there is no texture.
  void setTexture(const std::string& name);
  const std::string& getTexture() const { return m_textureName; }
  // n above 0 makes the template animated with a computed frame grid; 0 or
  // below stops the animation, which divides by the count and the grid side.
  void setNumAnimationFrames(int32_t n);
  int32_t getNumAnimationFrames() const { return m_numAnimationFrames; }
  void setSrcBlendMode(rend::BlendMode mode);
  rend::BlendMode getSrcBlendMode() const { return m_srcBlendMode; }
  void setDestBlendMode(rend::BlendMode mode);
  rend::BlendMode getDestBlendMode() const { return m_destBlendMode; }
  void setUseUVRotation(bool on);
  bool getUseUVRotation() const { return m_useUVRotation; }

  bool isTextureLoaded() const { return m_textureLoaded; }
  bool isAnimated() const { return m_animated; }
  bool hasFrameGrid() const { return m_frameGrid; }
  ITexture* getTextureObject() const { return m_texture; }  // not counted
  // What the sprite batches read of every particle of the template.
  const SpriteMaterial& getRenderRecord() const { return m_material; }
  const std::vector<ParticleSystemGeometry*>& getInstances() const { return m_instances; }
  void removeInstance(ParticleSystemGeometry* instance);

  // The fields the effects' property commands read and write.
  bool hasCollisionPhysics = false;  // kept for the script writer only
  bool hasResponsePhysics = false;   // kept for the script writer only
  RandomDistribution timeToLive{CRD_NONE, 10.0f, 0.0f, false};
  RandomDistribution size{CRD_NONE, 1.0f, 0.0f, false};
  RandomDistribution gravityModifier{CRD_NONE, 1.0f, 0.0f, false};
  RandomDistribution drag{CRD_NONE, 0.0f, 0.0f, false};
  OverTimeDistribution sizeOverTime;
  OverTimeDistribution gravityModifierOverTime;
  OverTimeDistribution dragOverTime;
  bool turnsInMovingDirection = false;
  RandomDistribution initRotation{CRD_NONE, 1.0f, 0.0f, false};  // degrees
  RandomDistribution initAnimationFrame{CRD_NONE, 1.0f, 0.0f, false};
  RandomDistribution animationSpeed{CRD_NONE, 1.0f, 0.0f, false};
  RandomDistribution XYSizeRatio{CRD_NONE, 1.0f, 0.0f, false};
  RandomDistribution rotationSpeed{CRD_NONE, 1.0f, 0.0f, false};  // degrees per second
  OverTimeDistribution XYSizeRatioOverTime;
  OverTimeDistribution rotationSpeedOverTime;
  OverTimeDistribution animationSpeedOverTime;
  OverTimeVec4Distribution colorRGBAOverTime{255.0f};
  RandomDistribution alphaTestRef{CRD_NONE, 0.0f, 0.0f, false};
  OverTimeDistribution alphaTestRefOverTime;
  RandomDistribution colorOffset{CRD_NONE, 0.0f, 0.0f, false};
  bool hasStaticColor = false;

 protected:
  ~ParticleSystemTemplate() override;

 private:
  // Loads "texture/" + name; the first load also collapses timeToLive to its
  // first parameter. False when the texture manager supplies nothing.
  bool loadTexture(const std::string& name);
  void ensureLoaded();
  void updateMaterial();

  std::string m_name;
  bool m_used = true;
  std::string m_textureName;
  ITexture* m_texture = nullptr;
  bool m_textureLoaded = false;
  bool m_animated = false;
  bool m_frameGrid = false;
  int32_t m_numAnimationFrames = 0;
  rend::BlendMode m_srcBlendMode = rend::BMSourceAlpha;
  rend::BlendMode m_destBlendMode = rend::BMInvSourceAlpha;
  int32_t m_uvRotationMode = 0;
  bool m_useUVRotation = false;
  Vec4 m_recordConstants[5];
  SpriteMaterial m_material;
  std::vector<ParticleSystemGeometry*> m_instances;
};

// One particle; lives in a block of the particle pool.
struct ParticleState {
  SpriteElement sprite;  // what the sorter draws: draw position, rotation, colour, size, animation
  ParticleState* next = nullptr;
  Vec3 velocity;
  Vec3 position;
  Vec3 previousDrawPosition;
  double birthTime = 0.0, deathTime = 0.0;
  float gravityModifier = 0.0f, drag = 0.0f;
  float depth = 0.0f;
  float rotationSpeed = 0.0f, animationSpeed = 0.0f;
  float size = 0.0f, XYSizeRatio = 0.0f;
  float staticColorPosition = 0.0f;
  float colorOffset = 0.0f;
  float alphaMultiplier = 1.0f;
  float frameGridReciprocal = 0.0f;
  int32_t emitFrame = 0;
  bool turnsInMovingDirection = false;

  static void* operator new(size_t size);
  static void operator delete(void* block);
};

class ParticleSystemGeometry final : public RefCounted<IGeometry> {
 public:
  explicit ParticleSystemGeometry(ParticleSystemTemplate* owner);

  // Blocks come from the particle-system pool; the template checks it exists first.
  static void* operator new(size_t size);
  static void operator delete(void* block);

  IBase* queryInterface(InterfaceId iid) override;
  // Null once the template is gone.
  IGeometryTemplate* getTemplate() override { return m_template; }
  const BoundingBox& getBoundingBox() const override { return m_box; }
  float getRadius() const override { return m_box.radius; }
  void setTransform(const Mat4* transform) override { m_ownerTransform = transform; }
  void updateBrightness(float, float) override {}
  // The object drawer's call: the sprites go to the translucency sorter.
  void drawGeometry(IRenderView* view, IBase*) override { draw(view); }

  // Ages and moves the particles by dt seconds and drops the dead ones.
  void update(float dt);
  // Adds one particle drawn from the template's distributions; nothing once the template is gone.
  void emit(const Vec3& position, const Vec3& velocity, float staticColorPosition);
  // Hands the live particles in front of the camera to the translucency sorter.
  void draw(IRenderView* view);
  int32_t getParticleCount() const { return m_count; }
  float getBoundingRadius() const { return m_box.radius; }
  const Mat4& getLocalTransform() const { return m_localTransform; }
  double getSystemTime() const { return m_systemTime; }
  void setAlphaMultiplier(float value) { m_alphaMultiplier = value; }
  float getAlphaMultiplier() const { return m_alphaMultiplier; }
  const ParticleState* firstParticle() const { return m_first; }

  // Returns every particle to the pool; the template calls it when it goes away.
  void detachFromTemplate();

  // Process-wide counts: live particles of all systems, particles drawn this frame, live systems.
  static int32_t liveParticleCount();
  static int32_t drawnParticleCount();
  static size_t liveSystemCount();
  // The mean velocity of the live particles of all systems; zero when there are none.
  static Vec3 meanLiveParticleVelocity();

 protected:
  ~ParticleSystemGeometry() override;

 private:
  void freeParticles();

  ParticleSystemTemplate* m_template;
  ParticleState* m_first = nullptr;
  ParticleState* m_last = nullptr;
  int32_t m_count = 0;
  double m_systemTime = 0.0;
  float m_lastStep = 0.0f;
  float m_alphaMultiplier = 1.0f;
  BoundingBox m_box;
  Mat4 m_localTransform;
  const Mat4* m_ownerTransform = nullptr;
};

// The generator the particles draw from (the process-wide one).
Random& particleRandom();

}  // namespace orka::tes2::geom
