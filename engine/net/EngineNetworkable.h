#pragma once
// A vehicle engine: the engine part's running and disabled flags and drive
// axes, and its physics node's gear, direction flag, output and steering.
// Sent in every ghost update; the client re-applies the newest state each frame.
#include <cstdint>

#include "engine/net/Networkable.h"

namespace orka::tes2::world {
class EngineImpl;
class EnginePhysicsNode;
class EngineTemplate;
}  // namespace orka::tes2::world

namespace orka::tes2::net {

constexpr ClassId CLSID_EngineNetworkable = 39011;

class EngineNetworkable : public Networkable {
 public:
  enum Bits : uint32_t {
    BRunning = 0x1,
    BDisabled = 0x2,
    BOpposing = 0x4,
    BGear = 0x8,
    BDriveZ1 = 0x10,
    BDriveX1 = 0x20,
    BDriveZ2 = 0x40,
    BOutput = 0x80,
    BValueB = 0x100,
    BValueC = 0x200,
  };
  static constexpr uint32_t c_maskBits = 10;
  static constexpr uint32_t c_driveBits = 16;
  static constexpr uint32_t c_outputBits = 12;
  static constexpr float c_outputRange = 1.25f;
  static constexpr uint16_t c_baselineCursorLimit = 496;
  static constexpr uint16_t c_baselineAdvance = 16;

  struct Snapshot {
    float time = 0.0f;
    uint8_t running = 0;
    uint8_t disabled = 0;
    uint8_t opposing = 0;
    uint32_t gear = 0;
    float valueC = 0.0f;
    float driveZ2 = 0.0f;
    float driveZ1 = 0.0f;
    float driveX1 = 0.0f;
    float output = 0.0f;
    float valueB = 0.0f;
  };

  bool attach(world::IObject* object) override;
  void capture(uint32_t& mask) override;
  bool write(BitStream& stream, BaselineBuffer* baseline, uint32_t mask, int32_t mode) override;
  void read(BitStream& stream, float timeMs, bool reset, BaselineBuffer* baseline) override;
  bool saveBaseline(BaselineBuffer& baseline) override;
  uint32_t getMinimumBits() override { return 11; }
  void predict(float nowMs) override;

  // The bound of the drive values on both sides: 1.25 times the largest
  // magnitude of the template's steering and throttle limits and throttle speed.
  static float driveBound(const world::EngineTemplate& engineTemplate);

  const Snapshot& newest() const { return m_ring[m_newest]; }
  uint32_t writeCount() const { return m_writeCount; }

  static uint32_t s_bitsWritten;
  static uint32_t s_bitsRead;

 protected:
  ~EngineNetworkable() override;

 private:
  world::EngineImpl* engine() const;
  world::EnginePhysicsNode* node() const;
  const world::EngineTemplate* engineTemplate() const;
  // Sets the snapshot's state into the engine and its node, the bits of mask only.
  void apply(const Snapshot& s, uint32_t mask);

  Snapshot* m_ring = nullptr;
  uint32_t m_writeCount = 0;
};

}  // namespace orka::tes2::net
