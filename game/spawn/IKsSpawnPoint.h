#pragma once
// What spawn groups ask of the game's spawn points. The spawn point object
// answers it by inheritance; the manager reaches it from the world's
// ISpawnPoint with dynamic_cast.
#include <cstdint>

namespace orka::ks {

class IKsSpawnPoint {
 public:
  // Whether a human (isAi false) or a bot of team may appear here now.
  virtual bool canSpawn(bool isAi, int32_t team) = 0;
  // The group the spawn point's template names (-1 for none).
  virtual int32_t getGroupNumber() = 0;

 protected:
  ~IKsSpawnPoint() = default;
};

}  // namespace orka::ks
