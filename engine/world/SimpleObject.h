#pragma once
// SimpleObject: the object a simple-object template makes, and the base of
// every template-made kind. It carries the template's components, counts down
// and fades after its destruction, and passes contacts to the game.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Hook.h"
#include "engine/world/WorldObject.h"

namespace orka::tes2::world {

class IArmor;
class ISoundObject;
class SimpleObjectTemplate;

// Set by the networkable module: a new networkable of the class, attached to
// the object and given the named info; null when the class, the attach or
// the info fails. The caller owns the one reference.
extern Hook<IBase* (*)(IObject* object, ClassId classId, const std::string& infoName)> g_makeObjectNetworkable;

// Set by the AI's start-up: attaches the AI components (9990001, 9990004)
// that the object template's aiTemplate name asks for to a new object. It is
// called for every object built from a template with such a name; the AI
// decides whether this game, level and moment make any.
extern Hook<void (*)(IObject* object, const std::string& aiTemplateName)> g_createAIComponents;
// Set by the AI's start-up: the start of the AI object (9990001) of a started
// object that is no soldier or vehicle position (those start their root's
// themselves), so that the sides come to know a house or a wall.
extern Hook<void (*)(IObject* object)> g_startAIComponent;

class SimpleObjectImpl : public PlayerObjectImpl {
 public:
  void start() override;
  void update(float tickTime, uint32_t updateFlags) override;
  bool handleCollision(IObject* other, const ObjectContact& contact) override;
  void handleEvent(int32_t event, intptr_t value) override;
  void createNetworkable() override;

  // Damage above 0 goes to the nearest armor up the chain; the rest repairs.
  virtual void applyDamage(float amount);
  virtual void reservedSimpleOperation() {}

  // Keeps the new networkable as the object's component; true without an info name.
  bool createNetworkableOfClass(ClassId classId);
  // A new sound object with the template's loaded sound scripts (none while
  // sound scripts are disabled).
  void attachSounds(SimpleObjectTemplate* objectTemplate);
  // attachSounds with the scripts read again from their files; the new sound object stays stopped.
  void reloadSounds();
  ISoundObject* getSoundObject() const { return m_soundObject.get(); }
  bool isDestroyed() const { return m_destroyed; }
  bool isCriticallyDamaged() const { return m_criticallyDamaged; }
  // Whether the object's sounds should follow the local listener; false
  // without the template's attachToListener.
  bool isAttachedToLocalListener();
  float getTimeToLive() const { return m_timeToLive; }
  uint8_t getFadeAlpha() const { return m_fadeAlpha; }
  int32_t getMaterial() const { return m_material; }

 protected:
  explicit SimpleObjectImpl(IObjectTemplate* objectTemplate);
  // For a template that keeps its simple-object face out of family queries.
  SimpleObjectImpl(IObjectTemplate* objectTemplate, SimpleObjectTemplate* simpleTemplate);
  ~SimpleObjectImpl() override;
  // Runs from the shell's last release, before the base teardown drops the components.
  void teardown();

  SimpleObjectTemplate* simpleTemplate() const { return m_simpleTemplate; }
  IArmor* findArmor();
  void fade();
  // A decal list from the decal manager, kept as component 50500.
  void attachDecalList();

  SimpleObjectTemplate* m_simpleTemplate;
  int32_t m_material = -1;
  bool m_hasDecalEmitter = false;
  bool m_destroyed = false;
  bool m_criticallyDamaged = false;
  uint8_t m_reservedByte = 0;
  float m_reservedA = 5.0f;
  float m_reservedB = -1.0f;
  std::unique_ptr<ISoundObject> m_soundObject;
  float m_timeToLive = 10.0f;
  bool m_deathNoticed = false;
  uint8_t m_fadeAlpha = 255;
  uint8_t m_reservedByte2 = 0;
};

// Sets the sound scripts' "Language" for a soldier template before its
// sound scripts load; the sound start-up installs it with the object sounds.
extern Hook<void (*)(IObjectTemplate* objectTemplate)> g_soundScriptLanguage;

// Answers for the local player's view; installed by the world module, false while null.
extern Hook<bool (*)(IObject* object)> g_localListenerViewsObject;

using SimpleObject = ObjectShell<SimpleObjectImpl, CLSID_PlayerObject>;

}  // namespace orka::tes2::world
