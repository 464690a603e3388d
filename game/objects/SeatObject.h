#pragma once
// SeatObject: where a seated soldier's body is shown inside a vehicle
// position. It holds the soldier as its child in the pose its template asks for.
#include <cstddef>
#include <cstdint>

#include "engine/world/Bundle.h"
#include "game/objects/ISeatObject.h"

namespace orka::tes2::world {
class BlockPool;
}

namespace orka::ks {

class SeatObjectTemplate;

class SeatObjectImpl : public tes2::world::BundleImpl {
 public:
  // From the seat pool; null ("mem err" logged) while it does not exist.
  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* block) noexcept;

  tes2::IBase* queryInterface(tes2::InterfaceId iid) override;

  void seatSoldier(tes2::world::IPlayer* player);
  void releaseSoldier();
  uint32_t getSeatFlags();

  tes2::world::IObject* getSeatedSoldier() const { return m_soldier; }
  ISeatObject* seatPart() { return &m_part; }

 protected:
  explicit SeatObjectImpl(tes2::world::IObjectTemplate* objectTemplate);
  ~SeatObjectImpl() override = default;

 private:
  // Counts through the object.
  class Part final : public ISeatObject {
   public:
    explicit Part(SeatObjectImpl& owner) : m_owner(owner) {}
    uint32_t addRef() override { return m_owner.addRef(); }
    uint32_t release() override { return m_owner.release(); }
    tes2::IBase* queryInterface(tes2::InterfaceId iid) override { return m_owner.queryInterface(iid); }
    void seatSoldier(tes2::world::IPlayer* player) override { m_owner.seatSoldier(player); }
    void releaseSoldier() override { m_owner.releaseSoldier(); }
    uint32_t getSeatFlags() override { return m_owner.getSeatFlags(); }

   private:
    SeatObjectImpl& m_owner;
  };

  SeatObjectTemplate* seatTemplate() const;

  Part m_part{*this};
  tes2::world::IObject* m_soldier = nullptr;
};

using SeatObject = tes2::world::ObjectShell<SeatObjectImpl, tes2::world::CLSID_PlayerObject>;

tes2::world::BlockPool& seatObjectPool();

}  // namespace orka::ks
