#pragma once
// The running emitter: waits for a start event, waits out its delay, then for
// its lifetime creates objects of its child template in its own frame at the
// rate the template gives, or feeds one sprite particle system instead.
#include <cstdint>

#include "engine/core/Mat4.h"
#include "engine/world/SimpleObject.h"

namespace orka::tes2::world {
class BlockPool;
class IPhysicsNode;
}

namespace orka::tes2::effects {

class Emitter;

// The emitter pool: 4096 emitter objects.
world::BlockPool& emitterPool();

class EmitterObjectImpl : public world::SimpleObjectImpl {
 public:
  static constexpr int32_t c_startEvent = 0;
  static constexpr int32_t c_stopEvent = 1;

  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* block) noexcept;

  void start() override;
  void destroy() override;
  void preDraw(float frameValue, float cameraDistance) override;
  void update(float tickTime, uint32_t updateFlags) override;
  void handleEvent(int32_t event, intptr_t value) override;

  // Set by the soldier code: above 0 while the owner is seen in first person.
  void setFirstPersonValue(float value) { m_firstPersonValue = value; }
  float firstPersonValue() const { return m_firstPersonValue; }
  // Seconds until the next emission at that speed of the root object.
  float emissionInterval(float speed);

  float age() const { return m_age; }
  float lifetime() const { return m_lifetime; }
  float delayLeft() const { return m_delayLeft; }
  float nextEmission() const { return m_nextEmission; }
  world::IObject* spriteSystem() const { return m_spriteSystem; }

 protected:
  explicit EmitterObjectImpl(world::IObjectTemplate* objectTemplate);
  ~EmitterObjectImpl() override;
  void teardown();

 private:
  Emitter* emitter() const;
  // Spawn effects run only where the game server runs.
  bool guardedOut() const;
  void notifyBundle(bool started);
  float currentSpeed(world::IPhysicsNode* rootNode);
  void emit(world::IObject* root, world::IPhysicsNode* rootNode, float dt);
  void feedSprite(world::IObject* root, world::IPhysicsNode* rootNode, const Vec3& p, const Vec3& q,
                  const Vec3& v, float gravityStep);

  float m_firstPersonValue = -1.0f;
  float m_delayLeft = 0.0f;
  float m_lifetime = 0.0f;
  float m_age = 0.0f;
  float m_nextEmission = 0.0f;
  Vec3 m_previousPosition;
  world::IObjectTemplate* m_childTemplate = nullptr;
  uint32_t m_visibleUntilFrame = 0;
  world::IObject* m_spriteSystem = nullptr;
};

using EmitterObject = world::ObjectShell<EmitterObjectImpl, world::CLSID_PlayerObject>;

}  // namespace orka::tes2::effects
