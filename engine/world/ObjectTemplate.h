#pragma once
// ObjectTemplate: the base of every template kind (name, id, flags, component
// templates, the base script lines). SimpleObjectTemplate (class 38014) adds
// the physics, armor and sound fields every object-making kind shares and the
// components it gives each object.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/geom/IScriptWriter.h"
#include "engine/world/IComponentPools.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/TemplateSoundScripts.h"

namespace orka::tes2::world {

constexpr ClassId CLSID_ObjectTemplate = 37999;
constexpr ClassId CLSID_SimpleObjectTemplate = 38014;

class ObjectTemplate : public IObjectTemplate {
 public:
  uint32_t addRef() override { return static_cast<uint32_t>(++m_refCount); }
  uint32_t release() override;
  IBase* queryInterface(InterfaceId iid) override;
  ClassId getClassId() override { return CLSID_ObjectTemplate; }
  void setName(const std::string& name) override { m_name = name; }
  const std::string& getName() override { return m_name; }
  void setId(int32_t id) override { m_id = id; }
  int32_t getId() override { return m_id; }
  uint32_t getFlags() override { return m_flags; }
  void setFlags(uint32_t set, uint32_t clear) override { m_flags = (m_flags | set) & ~clear; }
  IObjectTemplate* queryTemplateInterface(uint32_t family) override;
  void setComponentTemplate(uint32_t componentId, IBase* componentTemplate) override;
  IBase* getComponentTemplate(uint32_t componentId, InterfaceId iid) override;
  void precache() override;
  void setCullRadiusScale(float scale) override { m_cullRadiusScale = scale; }
  float getCullRadiusScale() override { return m_cullRadiusScale; }
  void setNetworkableInfo(const std::string& name) override { m_networkableInfoName = name; }
  const std::string& getNetworkableInfo() override { return m_networkableInfoName; }

  // The lines that re-create the template; false when a write fell short.
  virtual bool writeScript(io::IBasicStream* out);

 protected:
  ObjectTemplate() = default;
  virtual ~ObjectTemplate();
  // Writes text in one call; false when the stream took less.
  static bool writeAll(io::IBasicStream* out, const std::string& text);

 private:
  // The IScriptWriter view; its count is the template's.
  class Writer final : public IScriptWriter {
   public:
    explicit Writer(ObjectTemplate& owner) : m_owner(owner) {}
    uint32_t addRef() override { return m_owner.addRef(); }
    uint32_t release() override { return m_owner.release(); }
    IBase* queryInterface(InterfaceId iid) override { return m_owner.queryInterface(iid); }
    bool writeScript(io::IBasicStream* out) override { return m_owner.writeScript(out); }

   private:
    ObjectTemplate& m_owner;
  };

  int32_t m_refCount = 1;
  std::string m_name;
  std::string m_networkableInfoName;
  int32_t m_id = 0;
  uint32_t m_flags = 0;
  std::map<uint32_t, IBase*> m_componentTemplates;
  float m_cullRadiusScale = 1.0f;
  Writer m_writer{*this};
};

enum PhysicsBits : uint8_t {
  PBMobile = 0x1,
  PBCollision = 0x2,
  PBResponse = 0x4,
  PBPoint = 0x8,
  PBBundable = 0x10,
  PBDynamicShadow = 0x20,
  PBDecalEmitter = 0x40,
};

// The grip name the writer gives a value; "c_PGFContactGrip" for one not in the table.
const char* gripName(uint8_t grip);
// The grip constants ("c_PGF..." with their values); a console that already
// has them keeps its values.
void defineGripConstants();

class SimpleObjectTemplate : public ObjectTemplate {
 public:
  SimpleObjectTemplate() = default;

  ClassId getClassId() override { return CLSID_SimpleObjectTemplate; }
  IObjectTemplate* queryTemplateInterface(uint32_t family) override;
  IObject* createObject() override;
  void setGeometry(const std::string& name) override { geometry = name; }
  bool writeScript(io::IBasicStream* out) override;

  void setPhysicsComponent(IObject* object);
  void removePhysicsComponent(IObject* object);
  // The vehicle parts give their objects nodes of their own classes.
  virtual void createPhysicsNodeComponent(IObject* object);
  void removePhysicsNodeComponent(IObject* object);
  void createResponseComponent(IObject* object);
  void removeResponseComponent(IObject* object);
  void createArmorComponent(IObject* object);
  void removeArmorComponent(IObject* object);

  bool hasPhysicsBit(uint8_t bit) const { return (physicsBits & bit) != 0; }
  void setPhysicsBit(uint8_t bit, bool on) { physicsBits = on ? (physicsBits | bit) : (physicsBits & ~bit); }
  // The sink speed's setter: it also restores the time-to-live and fade defaults.
  void setSinkInToLandAfterDeathSpeed(float speed);
  const ArmorEffectTable& armorEffects() const { return m_armorEffects; }

  TemplateSoundScripts soundScripts;
  std::string meshName;
  std::string geometry;
  std::string aiTemplate;
  float drag = 0.0f;
  Vec3 dragOffset;
  float mass = 1.0f;
  Vec3 centerOfMassOffset;
  Vec3 inertiaModifier{1.0f, 1.0f, 1.0f};
  uint8_t physicsBits = PBBundable;
  uint8_t grip = 1;
  int32_t physicsFrequency = 0;
  uint32_t collisionGroups = 0;
  bool hasArmor = false;
  uint32_t hitPoints = 10;
  uint32_t maxHitPoints = 10;
  int32_t material = -1;
  float damageMod = 1.0f;
  float angleMod = 0.0f;
  float speedMod = 0.05f;
  std::vector<std::string> armorEffectNames;
  std::vector<Vec3> armorEffectPositions;
  std::vector<int32_t> armorEffectLevels;
  bool damageFromWater = false;
  float waterDamageDelay = 0.0f;
  float timeToLiveAfterDeath = 10.0f;
  bool fadeAtTimeToLiveAfterDeath = true;
  float timeToStartFadeAfterDeath = 8.0f;
  bool resetWhenRemoved = false;
  float criticalDamage = 0.0f;
  float sinkInToLandAfterDeathSpeed = 0.0f;
  float explosionRadius = 15.0f;
  float explosionDamage = 10.0f;
  int32_t explosionMaterial = 204;
  float explosionForce = 150.0f;
  float explosionForceMod = 1.0f;
  float explosionForceMax = 300.0f;
  float hpLostWhileCriticalDamage = 1.0f;
  float hpLostWhileUpSideDown = 1.0f;
  float hpLostWhileDamageFromWater = 1.0f;
  bool noCollisionAsDestroyed = false;
  bool destroyed = false;
  bool canBeRepairedAndDestroyed = false;
  bool stayAsDestroyed = false;
  bool isPortalPassing = false;
  Vec3 portalPassingPosition;
  float hpLostWhileDamageFromDeepWater = 1.0f;
  bool damageFromDeepWater = false;
  float deepWaterLevel = 0.0f;
  float deepWaterDamageDelay = 1.0f;

 protected:
  ~SimpleObjectTemplate() override;
  // The lines of the fields the standard rows leave out, when not at their defaults.
  void writeExtraLines(std::string& text);

 private:
  void resolveArmorEffects();

  ArmorEffectTable m_armorEffects;
  bool m_armorEffectsPending = true;
};

}  // namespace orka::tes2::world
