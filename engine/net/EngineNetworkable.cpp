#include "engine/net/EngineNetworkable.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/ByteOrder.h"
#include "engine/core/Debug.h"
#include "engine/net/BitStream.h"
#include "engine/world/IObject.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/physics/Engine.h"
#include "engine/world/physics/EnginePhysicsNode.h"
#include "engine/world/physics/EngineTemplate.h"
#include "engine/world/physics/OwnedNode.h"

namespace orka::tes2::net {

uint32_t EngineNetworkable::s_bitsWritten = 0;
uint32_t EngineNetworkable::s_bitsRead = 0;

namespace {

constexpr const char* c_noNode = "An engine must hava a physics Engine";
// Everything predict puts back: all but value C.
constexpr uint32_t c_reappliedBits = 0x1FF;

void putFloat(uint8_t* p, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  putLE32(p, bits);
}

// A drive value as a fraction of the bound.
bool writeDrive(BitStream& stream, float value, float bound) {
  return stream.writeRangedFloat(value, EngineNetworkable::c_driveBits, bound);
}

float readDrive(BitStream& stream, float bound) {
  return stream.readSignedUnitFloat(EngineNetworkable::c_driveBits) * bound;
}

}  // namespace

EngineNetworkable::~EngineNetworkable() {
  freeRing(m_ring);
  m_ring = nullptr;
}

float EngineNetworkable::driveBound(const world::EngineTemplate& t) {
  float largest = std::max({std::fabs(t.minRotation.x), std::fabs(t.maxRotation.x), std::fabs(t.minRotation.z),
                            std::fabs(t.maxRotation.z), std::fabs(t.maxSpeed.z)});
  // A template without limits still needs a range that holds its zeros.
  return largest > 0.0f ? 1.25f * largest : 1.25f;
}

world::EngineImpl* EngineNetworkable::engine() const { return dynamic_cast<world::EngineImpl*>(getObject()); }

world::EnginePhysicsNode* EngineNetworkable::node() const {
  world::IObject* object = getObject();
  return object ? dynamic_cast<world::EnginePhysicsNode*>(world::physicsNodeOf(object)) : nullptr;
}

const world::EngineTemplate* EngineNetworkable::engineTemplate() const {
  world::IObject* object = getObject();
  world::IObjectTemplate* t = object ? object->getTemplate() : nullptr;
  return t ? static_cast<const world::EngineTemplate*>(t->queryTemplateInterface(world::CLSID_EngineTemplate))
           : nullptr;
}

bool EngineNetworkable::attach(world::IObject* object) {
  m_writeCount = 0;
  m_ring = attachRing<Snapshot>(object);
  return m_ring != nullptr;
}

void EngineNetworkable::capture(uint32_t& mask) {
  world::IObject* object = getObject();
  if (!m_ring || !object || (object->getFlags() & world::OFDisabled)) return;
  const Snapshot& before = m_ring[m_newest];
  Snapshot& now = m_ring[advanceNewest()];
  now = before;
  world::EngineImpl* e = engine();
  world::EnginePhysicsNode* n = node();
  if (!n) ORKA_LOG(DTError) << c_noNode;
  if (e) {
    now.running = e->engineOn ? 1 : 0;
    now.disabled = e->broken ? 1 : 0;
  }
  if (n) {
    now.opposing = n->reversing ? 1 : 0;
    now.gear = static_cast<uint32_t>(n->gear);
  }
  if (e) {
    now.driveZ1 = e->rotation.z;
    now.driveX1 = e->rotation.x;
    now.driveZ2 = e->rotationSpeed.z;
  }
  if (n) {
    now.output = n->engineSpeed;
    now.valueB = n->steering;
    // The recorded load may leave the coder's range; it travels clamped.
    now.valueC = std::clamp(n->previousLoad, -c_outputRange, c_outputRange);
  }
  if (now.running != before.running) mask |= BRunning;
  if (now.disabled != before.disabled) mask |= BDisabled;
  if (now.opposing != before.opposing) mask |= BOpposing;
  if (now.gear != before.gear) mask |= BGear;
  if (now.driveZ1 != before.driveZ1) mask |= BDriveZ1;
  if (now.driveX1 != before.driveX1) mask |= BDriveX1;
  if (now.driveZ2 != before.driveZ2) mask |= BDriveZ2;
  if (now.output != before.output) mask |= BOutput;
  if (now.valueB != before.valueB) mask |= BValueB;
  if (now.valueC != before.valueC) mask |= BValueC;
}

bool EngineNetworkable::write(BitStream& stream, BaselineBuffer*, uint32_t mask, int32_t) {
  m_startPosition = stream.getPosition();
  const world::EngineTemplate* t = engineTemplate();
  if (!m_ring || !t) return false;
  const Snapshot& s = m_ring[m_newest];
  mask &= (1u << c_maskBits) - 1;
  stream.writeUInt(mask, c_maskBits);
  if (mask & BRunning) stream.writeBool(s.running != 0);
  if (mask & BDisabled) stream.writeBool(s.disabled != 0);
  if (mask & BOpposing) stream.writeBool(s.opposing != 0);
  if (mask & BGear) stream.writeRanged(s.gear, 0, static_cast<uint32_t>(std::max(t->numberOfGears, 0)));
  const float bound = driveBound(*t);
  bool ok = !stream.hasError();
  if (ok && (mask & BDriveZ1)) ok = writeDrive(stream, s.driveZ1, bound);
  if (ok && (mask & BDriveX1)) ok = writeDrive(stream, s.driveX1, bound);
  if (ok && (mask & BDriveZ2)) ok = writeDrive(stream, s.driveZ2, bound);
  // Within +-1.25, scaled into the unit range.
  if (ok && (mask & BOutput)) ok = stream.writeSignedUnitFloat(s.output * 0.8f, c_outputBits);
  if (ok && (mask & BValueB)) ok = stream.writeSignedUnitFloat(s.valueB * 0.8f, c_outputBits);
  if (ok && (mask & BValueC)) ok = stream.writeSignedUnitFloat(s.valueC * 0.8f, c_outputBits);
  stream.writeUInt(m_writeCount, 32);
  if (!finishWrite(stream, s_bitsWritten)) return false;
  ++m_writeCount;
  return true;
}

void EngineNetworkable::read(BitStream& stream, float timeMs, bool reset, BaselineBuffer*) {
  if (!m_ring) return;
  int32_t previous = -1;
  Snapshot& s = nextSnapshot(m_ring, stream, reset, true, previous);
  // A cut-off update leaves the snapshot as it was, for the client update too.
  const Snapshot kept = s;
  s.time = timeMs;
  if (!node()) ORKA_LOG(DTError) << c_noNode;
  const world::EngineTemplate* t = engineTemplate();
  const uint32_t gears = t ? static_cast<uint32_t>(std::max(t->numberOfGears, 0)) : 0;
  const float bound = t ? driveBound(*t) : 1.25f;
  const uint32_t mask = stream.readUInt(c_maskBits);
  if (mask & BRunning) s.running = stream.readBool() ? 1 : 0;
  if (mask & BDisabled) s.disabled = stream.readBool() ? 1 : 0;
  if (mask & BOpposing) s.opposing = stream.readBool() ? 1 : 0;
  if (mask & BGear) s.gear = stream.readRanged(0, gears);
  if (mask & BDriveZ1) s.driveZ1 = readDrive(stream, bound);
  if (mask & BDriveX1) s.driveX1 = readDrive(stream, bound);
  if (mask & BDriveZ2) s.driveZ2 = readDrive(stream, bound);
  if (mask & BOutput) s.output = stream.readSignedUnitFloat(c_outputBits) * c_outputRange;
  if (mask & BValueB) s.valueB = stream.readSignedUnitFloat(c_outputBits) * c_outputRange;
  if (mask & BValueC) s.valueC = stream.readSignedUnitFloat(c_outputBits) * c_outputRange;
  stream.readUInt(32);  // the server's write count
  if (!finishRead(stream, s_bitsRead, &s, kept)) return;
  apply(s, mask);
}

void EngineNetworkable::apply(const Snapshot& s, uint32_t mask) {
  if (world::EngineImpl* e = engine()) {
    if (mask & BRunning) e->engineOn = s.running != 0;
    if (mask & BDisabled) e->broken = s.disabled != 0;
    if (mask & (BDriveZ1 | BDriveX1)) e->rotation = Vec3(s.driveX1, 0.0f, s.driveZ1);
    if (mask & BDriveZ2) e->rotationSpeed = Vec3(0.0f, 0.0f, s.driveZ2);
  }
  if (world::EnginePhysicsNode* n = node()) {
    if (mask & BOpposing) n->reversing = s.opposing != 0;
    if (mask & BGear) n->gear = static_cast<int32_t>(s.gear);
    if (mask & BOutput) n->engineSpeed = s.output;
    if (mask & BValueB) n->steering = s.valueB;
    if (mask & BValueC) n->previousLoad = s.valueC;
  }
}

void EngineNetworkable::predict(float) {
  if (!hasRead() || !m_ring) return;
  if (!node()) ORKA_LOG(DTError) << c_noNode;
  apply(m_ring[m_newest], c_reappliedBits);
}

bool EngineNetworkable::saveBaseline(BaselineBuffer& baseline) {
  if (baseline.cursor > c_baselineCursorLimit || !m_ring) return false;
  const Snapshot& s = m_ring[m_newest];
  uint8_t* p = baseline.data + 2u * baseline.cursor;
  putFloat(p, s.driveZ2);
  putFloat(p + 4, s.driveZ1);
  putFloat(p + 8, s.output);
  putFloat(p + 12, s.valueB);
  baseline.cursor = static_cast<uint16_t>(baseline.cursor + c_baselineAdvance);
  return true;
}

}  // namespace orka::tes2::net
