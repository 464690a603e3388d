#pragma once
// FlagBase: a team's home in capture-the-flag play. On the server it makes
// the team's flag, lets an enemy in its radius take it while it is home and
// turns a teammate's arrival with the enemy flag into a capture.
#include <cstddef>
#include <cstdint>

#include "engine/world/SimpleObject.h"

namespace orka::tes2::world {
class BlockPool;
class IPlayer;
}  // namespace orka::tes2::world

namespace orka::ks {

class FlagBaseTemplate;
class FlagImpl;

class FlagBaseImpl : public tes2::world::SimpleObjectImpl {
 public:
  // From the flag base pool; null ("mem err" logged) while it does not exist.
  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* block) noexcept;

  void update(float tickTime, uint32_t updateFlags) override;
  // A flag at home moves along.
  void setPosition(const tes2::Vec3& position) override;

  // The flag goes home and is placed at the flag location.
  void returnFlag();
  void setFlagAtBase(bool atBase) { m_flagAtBase = atBase; }
  bool isFlagAtBase() const { return m_flagAtBase; }
  FlagImpl* getFlag() const { return m_flag; }
  // The flag forgets its base when it goes first.
  void forgetFlag(FlagImpl* flag);
  int32_t getTeam() const;
  FlagBaseTemplate* baseTemplate() const;

 protected:
  explicit FlagBaseImpl(tes2::world::IObjectTemplate* objectTemplate);
  ~FlagBaseImpl() override;

 private:
  void createFlag();
  void placeFlag();
  void captureFlags();
  void offerFlag();

  bool m_flagAtBase = true;
  FlagImpl* m_flag = nullptr;
};

using FlagBase = tes2::world::ObjectShell<FlagBaseImpl, tes2::world::CLSID_PlayerObject>;

tes2::world::BlockPool& flagBasePool();

}  // namespace orka::ks
