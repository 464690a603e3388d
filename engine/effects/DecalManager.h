#pragma once
// The decal manager (class 50503) and its decal lists (50500): each object
// that wants marks owns a list of up to 128 decals in its own space; the
// manager draws every list's decals with the owner's transform and drops
// decals older than ten seconds. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/world/IDecalManager.h"

namespace orka::tes2::effects {

class DecalManager;

constexpr uint32_t c_decalVertexFormat = 0x441;
constexpr uint32_t c_decalPrimitiveType = 6;  // a triangle fan

// Position in the owner's space, diffuse colour, texture coordinates (format 0x441).
struct DecalVertex {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  uint32_t color = 0;
  float u = 0.0f, v = 0.0f;
};
static_assert(sizeof(DecalVertex) == 24, "decal vertices are 24 bytes");

struct Decal {
  DecalVertex corners[4];
  int32_t value = 0;
  float time = 0.0f;  // seconds since start when laid
};
static_assert(sizeof(Decal) == 104, "decals are 104 bytes");

class DecalList final : public RefCounted<world::IDecalList> {
 public:
  static constexpr size_t c_maxDecals = 128;

  explicit DecalList(DecalManager& manager) : m_manager(manager) {}

  IBase* queryInterface(InterfaceId iid) override;
  void addDecal(const Vec3& position, const Vec3& direction, int32_t value) override;
  void setOwner(world::IObject* owner) override { m_owner = owner; }
  world::IObject* getOwner() override { return m_owner; }

  const std::vector<Decal>& decals() const { return m_decals; }
  DecalManager& manager() const { return m_manager; }
  // Drops decals older than ten seconds and draws the rest (none without an owner).
  void draw(double now);

 private:
  ~DecalList() override = default;

  // The object component view; counts through the list.
  class Component final : public world::IObjectComponent {
   public:
    explicit Component(DecalList& list) : m_list(list) {}
    uint32_t addRef() override { return m_list.addRef(); }
    uint32_t release() override { return m_list.release(); }
    IBase* queryInterface(InterfaceId iid) override { return m_list.queryInterface(iid); }
    void setOwner(world::IObject* owner) override { m_list.setOwner(owner); }
    world::IObject* getOwner() override { return m_list.getOwner(); }

   private:
    DecalList& m_list;
  };

  DecalManager& m_manager;
  world::IObject* m_owner = nullptr;
  std::vector<Decal> m_decals;
  Component m_component{*this};
};

class DecalManager final : public RefCounted<world::IDecalManager> {
 public:
  DecalManager();

  IBase* queryInterface(InterfaceId iid) override;
  world::IDecalList* createDecalList() override;
  void draw(uint32_t flags) override;

  const std::vector<DecalList*>& lists() const { return m_lists; }

 private:
  ~DecalManager() override;

  std::vector<DecalList*> m_lists;
};

}  // namespace orka::tes2::effects
