#pragma once
// What the world asks of the game's player control objects and object
// spawners; the game objects answer them.
#include <cstdint>

#include "engine/core/IBase.h"

namespace orka::tes2::world {

constexpr InterfaceId IID_IPlayerControlObject = 50373;
constexpr InterfaceId IID_IObjectSpawner = 50374;

class IPlayerControlObject : public IBase {
 public:
  virtual bool hasSpawner() = 0;
  // The object id of the spawner that made the object.
  virtual int32_t getSpawnerId() = 0;
  // While true, entry points refuse players.
  virtual bool blocksEntry() = 0;
};

class IObjectSpawner : public IBase {
 public:
  // The id of the object the spawner holds, -1 when none.
  virtual int32_t getSpawnedObjectId() = 0;
};

}  // namespace orka::tes2::world
