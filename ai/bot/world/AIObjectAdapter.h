#pragma once
// The AI object beside a world object whose template names an AI template:
// the world object's component 9990001 and the AI's only way to it. It owns
// the parts its template's plug-ins made for it and what each side knows of
// the object: one information per side index (one for all when the template
// shares its knowledge), each under a handle of the handle table and, for a
// primary, filed in the AI world's grids.
//
// Two choices make the four classes: side knowledge or common knowledge, and
// primary (a whole object) or secondary (a piece under a primary). The base
// answers for an object without template or world object (and for test
// stand-ins), with no information of its own.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ai/bot/core/HandleTable.h"
#include "ai/utils/MemoryPool.h"
#include "engine/core/Mat4.h"
#include "engine/core/Vec.h"
#include "engine/world/IObject.h"
#include "game/objects/SoldierServices.h"

namespace orka::ks::ai {

class AIObjectInformation;
class AIObjectPart;
class AITemplate;
class InformationGrid;

class AIObjectAdapter : public AIComponent, public tes2::world::IComponentOwner {
 public:
  static constexpr int c_sideIndexCount = 3;  // the shared index 0 and two sides
  static constexpr int c_partCount = 6;
  enum AIPose : int32_t { c_poseNone = 0, c_poseStanding = 1, c_poseCrouching = 2, c_poseLying = 3 };
  // The soldier pose of the object (its soldier's stance); none for objects without one.
  virtual AIPose getPose() const;
  // The soldier template's eye offset of a standing, crouching or lying pose;
  // another pose logs "Unknown pose used" and answers the zero vector, as
  // does an object that is not a soldier.
  tes2::Vec3 getPoseVector(int32_t pose) const;
  // The state value of the world object's own player control part (none
  // looked for above it); 0 without one.
  int32_t getControlObjectState() const;
  // The flag of the nearest player control object at or above this one
  // (someone is in it); false without one.
  bool getControlObjectFlag() const;
  // The object spawner that made the nearest player control object at or
  // above this one lets go of it, when this object is what it holds.
  void releaseFromSpawner();
  // The AI object of the nearest player control object at or above the
  // spawner that made this object's nearest player control object; null
  // when any of them is missing.
  AIObjectAdapter* getSpawnerAIObject() const;

  AIObjectAdapter();
  AIObjectAdapter(AITemplate* aiTemplate, tes2::world::IObject* object);
  ~AIObjectAdapter() override;
  AIObjectAdapter(const AIObjectAdapter&) = delete;
  AIObjectAdapter& operator=(const AIObjectAdapter&) = delete;

  uint32_t addRef() override { return uint32_t(++m_refCount); }
  // At 0 the adapter destroys itself.
  uint32_t release() override;
  // 1 and 9990001 answer the adapter; 50043 (the component owner) too, in
  // the side-knowledge family only.
  tes2::IBase* queryInterface(tes2::InterfaceId id) override;
  void setOwner(tes2::world::IObject* owner) override { setWorldObject(owner); }

  // The game's face of the component.
  void objectStarted(tes2::world::IObject* /*object*/) override { update(); }
  bool isAIObjectAdapter() const final { return true; }
  void setTeam(int32_t team) override { setSide(team); }
  void onWeaponsChanged() override { refreshParts(); }
  void fillKitTemplate(int32_t kitType) override;

  void setWorldObject(tes2::world::IObject* object) { m_worldObject = object; }
  tes2::world::IObject* getWorldObject() const { return m_worldObject; }
  AITemplate* getAITemplate() const { return m_template; }
  // The world object's position and transform; the origin and the identity without one.
  virtual tes2::Vec3 getPosition() const;
  virtual tes2::Mat4 getTransform() const;
  virtual float getRadius() const;
  virtual void setSide(int32_t side);
  int32_t getSide() const { return m_side; }
  // Runs the parts, builds the missing information and (a primary) collects
  // the secondaries in the object tree.
  virtual void update();
  void refreshParts();
  virtual void unregisterOwnInformation() {}
  virtual void registerOwnInformation() {}
  bool isOwnInformationRegistered() const { return m_ownRegistered; }
  // The object template's name, and the AI template's; empty without them.
  std::string getTemplateName() const;
  std::string getAITemplateName() const;
  float getNeutralValue() const { return 0.0f; }
  bool hasInformationType(int32_t type) const;
  uint32_t getPlugInMask() const;

  virtual AIObjectHandle createInformation(float /*time*/, int32_t /*sideIndex*/) { return c_noAIObjectHandle; }
  // createInformation at the AI clock's time.
  AIObjectHandle createInformationNow(int32_t sideIndex);
  // The handle of a live information of the side index, built when missing.
  virtual AIObjectHandle getInformationHandle(int32_t sideIndex);
  virtual void releaseInformation(int32_t /*sideIndex*/) {}
  virtual void releaseAllInformation() {}
  // The handle of side index 1 or 2 that resolves to the information; never index 0.
  virtual AIObjectHandle findInformationHandle(const AIObjectInformation* information) const;
  // The stored handle of the side index, without building anything.
  AIObjectHandle getStoredHandle(int32_t sideIndex) const;
  // Files the information of a side index in its grid again (a primary's
  // degenerating information after a snapshot).
  void refreshInGrid(int32_t sideIndex);

  virtual bool isPrimary() const { return true; }
  virtual bool hasSecondaries() const { return false; }
  virtual void addSecondary(AIObjectAdapter* /*secondary*/) {}
  // Forgets a secondary that goes first.
  virtual void removeSecondary(AIObjectAdapter* /*secondary*/) {}
  virtual AIObjectAdapter* nextSecondary(int32_t& cursor) const;
  virtual AIObjectAdapter* firstSecondary(int32_t& cursor) const;
  int32_t getPrimaryCode() const { return isPrimary() ? 0 : -1; }
  virtual AIObjectAdapter* getPrimary() { return this; }
  virtual void setPrimary(AIObjectAdapter* /*primary*/) {}

  AIObjectPart* getPart(int index) const;
  // Keeps the part at its index, destroying the one there before.
  virtual void setPart(AIObjectPart* part);
  bool setPositionIfSide(const tes2::Vec3& position, int32_t side);
  bool setTransformIfSide(const tes2::Mat4& transform, int32_t side);
  virtual void positionChanged();

  // What the AI's tools and level-of-detail manager read of the object.
  virtual float getReach() const { return getRadius(); }
  // The AI object this one sits in (a soldier's vehicle); none on foot.
  virtual AIObjectHandle getLinkedHandle() const { return c_noAIObjectHandle; }
  // The world object's name; empty without one.
  virtual std::string getObjectName() const;
  virtual uint32_t getWorldObjectFlags() const;
  // The object's input controller: the motion node of its physics, through
  // which its player's inputs (and gravity, pushes and contacts) move it.
  // The lower levels of detail stop it while they place the object
  // themselves, so nothing else steers it meanwhile; it runs again once the
  // object is to move by its inputs. Objects without a mobile node have none.
  //
  // Whether the controller runs, and so can be stopped; false without one.
  // The callers stop the controller when this answers true and start it
  // when it answers false.
  virtual bool isControllerIdle(int32_t part) const;
  // When type is the object's side and it has a controller: stops it (the
  // node leaves the physics step and its motion is cleared, so no gravity,
  // velocity or push acts on the placed object) and answers true.
  virtual bool stopControllerIfType(int32_t type);
  // When value is the object's side: a controller this object stopped runs
  // again, without the forces its inputs piled on meanwhile.
  virtual void startControllerIfType(int32_t part, int32_t value);
  bool hasController() const;
  bool isControllerStopped() const { return m_controllerStopped; }
  // Starts every controller stopped through an adapter that `held` does not
  // claim, whatever the side: what no bot places any more moves again.
  static void startControllersUnless(const std::function<bool(const AIObjectAdapter&)>& held);
  // The world object's transform and radius, which the attached camera
  // follows; false without a world object.
  virtual bool getWorldTransform(tes2::Mat4& transform, float& radius) const;
  // Told when the object manager files the object again in its grid: the
  // object moved, and its own information's grid entry follows.
  virtual void notifyGridChange() { positionChanged(); }

 protected:
  // Whether the handle table the object was made under is still the
  // program's: once it was replaced (AI.kill, AI.reset) the informations are
  // dropped without touching any table or grid, the template is forgotten,
  // and the answer stays false.
  bool syncTable();
  // The grid of the side index and this object's kind; null without an AI
  // world, or (unless adopting it) when the world is not the one used before.
  InformationGrid* gridFor(int32_t sideIndex, bool adopt);
  void gridAdd(int32_t sideIndex, AIObjectHandle handle);
  void gridRemove(int32_t sideIndex, AIObjectHandle handle);
  // Binds the information to the stored handle of the index (a new handle
  // when there is none, or the stored one rebound).
  AIObjectHandle bind(int32_t sideIndex, AIObjectInformation* information);
  // Handle and information of the index given up: released from the table,
  // destroyed.
  void dropInformation(int32_t sideIndex);
  // Adds the parts' information parts, the secondary's shared ones from its primary.
  void addInformationParts(AIObjectInformation& information, int32_t sideIndex, bool ownSide);
  void resetUnitExitTime();
  void destroyParts();
  // Leaves the list of stopped controllers (the adapter goes with its object).
  void forgetStoppedController();
  static bool validSideIndex(int32_t sideIndex) { return sideIndex >= 0 && sideIndex < c_sideIndexCount; }

  int32_t m_refCount = 1;
  int32_t m_side = 0;
  bool m_ownRegistered = false;
  std::array<AIObjectPart*, c_partCount> m_parts{};
  std::array<AIObjectHandle, c_sideIndexCount> m_handles;
  std::array<AIObjectInformation*, c_sideIndexCount> m_informations{};
  AITemplate* m_template = nullptr;
  // A registry's template, held from creation to destruction, also once the
  // object is orphaned: its parts read the template's plug-ins.
  AITemplate* m_heldTemplate = nullptr;
  tes2::world::IObject* m_worldObject = nullptr;
  uint64_t m_tableSerial = 0;
  bool m_orphaned = false;  // outlived the AI it was made for
  uint64_t m_worldSerial = 0;
  bool m_controllerStopped = false;  // stopped through this adapter
};

// Every side index keeps its own information about the object.
class SideKnowledgeAdapter : public AIObjectAdapter {
 public:
  using AIObjectAdapter::AIObjectAdapter;
  void setSide(int32_t side) override;
  void update() override;
  AIObjectHandle createInformation(float time, int32_t sideIndex) override;
  AIObjectHandle getInformationHandle(int32_t sideIndex) override;
  void releaseInformation(int32_t sideIndex) override;
  void releaseAllInformation() override;
  AIObjectHandle findInformationHandle(const AIObjectInformation* information) const override;
  void positionChanged() override;
  void unregisterOwnInformation() override;
  void registerOwnInformation() override;

 protected:
  // Takes every handle out of the grids and the table, and the informations with them.
  void destroyInformations();
};

// One information serves every side.
class CommonKnowledgeAdapter : public AIObjectAdapter {
 public:
  using AIObjectAdapter::AIObjectAdapter;
  tes2::IBase* queryInterface(tes2::InterfaceId id) override;
  void setSide(int32_t side) override;
  void update() override;
  AIObjectHandle createInformation(float time, int32_t sideIndex) override;
  AIObjectHandle getInformationHandle(int32_t sideIndex) override;
  void releaseInformation(int32_t sideIndex) override;
  void releaseAllInformation() override { releaseInformation(0); }
  AIObjectHandle findInformationHandle(const AIObjectInformation* information) const override;
  void setPart(AIObjectPart* part) override;
  void positionChanged() override;
  void unregisterOwnInformation() override;
  void registerOwnInformation() override;

 protected:
  void destroyInformations();
};

// What a primary keeps of its secondaries (not owned), shared by both families.
class SecondaryList {
 public:
  void add(AIObjectAdapter* secondary);
  void remove(AIObjectAdapter* secondary);
  AIObjectAdapter* next(int32_t& cursor) const;
  AIObjectAdapter* first(int32_t& cursor) const;
  bool empty() const { return m_items.empty(); }
  const std::vector<AIObjectAdapter*>& items() const { return m_items; }
  // Tells every secondary its primary is gone.
  void orphanAll();

 private:
  std::vector<AIObjectAdapter*> m_items;
};

template <class Family>
class PrimaryAdapter : public Family {
 public:
  using Family::Family;
  ~PrimaryAdapter() override;
  bool isPrimary() const override { return true; }
  bool hasSecondaries() const override { return !m_secondaries.empty(); }
  // An adapter already listed is not listed again.
  void addSecondary(AIObjectAdapter* secondary) override { m_secondaries.add(secondary); }
  void removeSecondary(AIObjectAdapter* secondary) override { m_secondaries.remove(secondary); }
  AIObjectAdapter* nextSecondary(int32_t& cursor) const override { return m_secondaries.next(cursor); }
  AIObjectAdapter* firstSecondary(int32_t& cursor) const override { return m_secondaries.first(cursor); }
  void setSide(int32_t side) override;
  void update() override;
  const std::vector<AIObjectAdapter*>& getSecondaries() const { return m_secondaries.items(); }

 private:
  void collectSecondaries(tes2::world::IObject* node);

  SecondaryList m_secondaries;
};

template <class Family>
class SecondaryAdapter : public Family {
 public:
  using Family::Family;
  ~SecondaryAdapter() override;
  bool isPrimary() const override { return false; }
  AIObjectAdapter* getPrimary() override { return m_primary; }
  void setPrimary(AIObjectAdapter* primary) override { m_primary = primary; }
  void setSide(int32_t side) override;

 private:
  AIObjectAdapter* m_primary = nullptr;
};

class PrimarySideKnowledgeAdapter final : public PrimaryAdapter<SideKnowledgeAdapter>,
                                          public PooledObject<PrimarySideKnowledgeAdapter, 20> {
 public:
  using PooledObject<PrimarySideKnowledgeAdapter, 20>::operator new;
  using PooledObject<PrimarySideKnowledgeAdapter, 20>::operator delete;
  using PrimaryAdapter<SideKnowledgeAdapter>::PrimaryAdapter;
  ~PrimarySideKnowledgeAdapter() override { destroyInformations(); }
};

class PrimaryCommonKnowledgeAdapter final : public PrimaryAdapter<CommonKnowledgeAdapter>,
                                            public PooledObject<PrimaryCommonKnowledgeAdapter, 20> {
 public:
  using PooledObject<PrimaryCommonKnowledgeAdapter, 20>::operator new;
  using PooledObject<PrimaryCommonKnowledgeAdapter, 20>::operator delete;
  using PrimaryAdapter<CommonKnowledgeAdapter>::PrimaryAdapter;
  ~PrimaryCommonKnowledgeAdapter() override { destroyInformations(); }
};

class SecondarySideKnowledgeAdapter final : public SecondaryAdapter<SideKnowledgeAdapter>,
                                            public PooledObject<SecondarySideKnowledgeAdapter, 20> {
 public:
  using PooledObject<SecondarySideKnowledgeAdapter, 20>::operator new;
  using PooledObject<SecondarySideKnowledgeAdapter, 20>::operator delete;
  using SecondaryAdapter<SideKnowledgeAdapter>::SecondaryAdapter;
  ~SecondarySideKnowledgeAdapter() override { destroyInformations(); }
};

class SecondaryCommonKnowledgeAdapter final : public SecondaryAdapter<CommonKnowledgeAdapter>,
                                              public PooledObject<SecondaryCommonKnowledgeAdapter, 20> {
 public:
  using PooledObject<SecondaryCommonKnowledgeAdapter, 20>::operator new;
  using PooledObject<SecondaryCommonKnowledgeAdapter, 20>::operator delete;
  using SecondaryAdapter<CommonKnowledgeAdapter>::SecondaryAdapter;
  ~SecondaryCommonKnowledgeAdapter() override { destroyInformations(); }
};

// The AI object of a world object (its component 9990001), or null.
AIObjectAdapter* aiObjectOf(tes2::world::IObject* object);

}  // namespace orka::ks::ai
