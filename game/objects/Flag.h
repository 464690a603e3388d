#pragma once
// Flag: the item of capture-the-flag play. Its base makes it on the server;
// an enemy takes it by walking into it, a carrier who dies leaves it on the
// ground, and a teammate's touch or the respawn time sends it home. The
// flag only tells the game when to score.
#include <cstddef>
#include <cstdint>

#include "game/objects/Item.h"

namespace orka::ks {

class FlagBaseImpl;
class FlagTemplate;

class FlagImpl : public ItemImpl {
 public:
  // From the flag pool; null ("mem err" logged) while it does not exist.
  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* block) noexcept;

  void start() override;
  void update(float tickTime, uint32_t updateFlags) override;
  void pickUp(tes2::world::IPlayer* player, tes2::world::IObject* holder) override;
  void drop(tes2::world::IPlayer* player, tes2::world::IObject* holder) override;

  // The base that made the flag; null on a client, so nothing runs there.
  void setBase(FlagBaseImpl* base) { m_base = base; }
  FlagBaseImpl* getBase() const { return m_base; }
  float getReturnTimer() const { return m_returnTimer; }
  FlagTemplate* flagTemplate() const;

 protected:
  explicit FlagImpl(tes2::world::IObjectTemplate* objectTemplate);
  ~FlagImpl() override;

 private:
  float respawnTime() const;
  float radius() const;
  void restartTimer() { m_returnTimer = respawnTime(); }
  // The flag falls where the dead carrier was, upright on the ground.
  void fallAt(tes2::world::IPlayer* player, tes2::world::IObject* holder);

  float m_returnTimer = -1.0f;
  FlagBaseImpl* m_base = nullptr;
};

using Flag = tes2::world::ObjectShell<FlagImpl, tes2::world::CLSID_PlayerObject>;

tes2::world::BlockPool& flagPool();

}  // namespace orka::ks
