#include "ReplicationSupport.h"

#include <cstring>

#include "engine/core/ByteOrder.h"
#include "engine/net/BitStream.h"
#include "engine/net/GhostRecords.h"

namespace orka::tes2::net::test {

namespace {

int32_t step(float coordinate) { return int32_t(std::lround(coordinate / TestNetworkable::c_positionStep)); }

}  // namespace

void TestNetworkable::capture(uint32_t& mask) {
  const Vec3 position = getObject() ? getObject()->getPosition() : Vec3();
  if (!m_captured || value != m_capturedValue) mask |= 1;
  if (!m_captured || step(position.x) != step(m_capturedPosition.x) || step(position.y) != step(m_capturedPosition.y) ||
      step(position.z) != step(m_capturedPosition.z))
    mask |= 2;
  m_captured = true;
  m_capturedValue = value;
  m_capturedPosition = position;
}

bool TestNetworkable::write(BitStream& stream, BaselineBuffer* baseline, uint32_t mask, int32_t) {
  writtenMasks.push_back(mask);
  int32_t base = 0;
  if (baseline) {
    if (baseline->cursor + c_baselineUnits > BaselineBuffer::c_cursorLimit) return false;
    base = int32_t(getLE32(baseline->data + 2 * baseline->cursor));
    baseline->cursor += c_baselineUnits;
  }
  stream.writeUInt(mask & 3, 2);
  if (mask & 1) stream.writeSigned(int32_t(uint32_t(value) - uint32_t(base)), 32);  // wraps like the reader
  if (mask & 2) {
    const Vec3 position = getObject() ? getObject()->getPosition() : Vec3();
    for (float c : {position.x, position.y, position.z}) stream.writeSigned(step(c), 24);
  }
  for (uint32_t i = 0; i < padding; ++i) stream.writeBool(false);
  if (stream.hasError()) {
    stream.clearError();
    return false;
  }
  return true;
}

void TestNetworkable::read(BitStream& stream, float, bool reset, BaselineBuffer* baseline) {
  ++reads;
  lastReset = reset;
  lastAgainstBaseline = baseline != nullptr;
  int32_t base = 0;
  if (baseline) {
    if (baseline->cursor + c_baselineUnits > BaselineBuffer::c_cursorLimit) return;
    base = int32_t(getLE32(baseline->data + 2 * baseline->cursor));
    baseline->cursor += c_baselineUnits;
  }
  const uint32_t mask = stream.readUInt(2);
  int32_t newValue = value;
  Vec3 position;
  if (mask & 1) newValue = int32_t(uint32_t(stream.readSigned(32)) + uint32_t(base));
  if (mask & 2) {
    position.x = float(stream.readSigned(24)) * c_positionStep;
    position.y = float(stream.readSigned(24)) * c_positionStep;
    position.z = float(stream.readSigned(24)) * c_positionStep;
  }
  for (uint32_t i = 0; i < padding; ++i) stream.readBool();
  if (stream.hasError()) {
    stream.clearError();
    return;
  }
  value = newValue;
  if ((mask & 2) && getObject()) getObject()->setPosition(position);
}

bool TestNetworkable::saveBaseline(BaselineBuffer& baseline) {
  if (baseline.cursor + c_baselineUnits > BaselineBuffer::c_cursorLimit) return false;
  putLE32(baseline.data + 2 * baseline.cursor, uint32_t(value));
  baseline.cursor += c_baselineUnits;
  return true;
}

TestObject* makeObject(world::IObjectTemplate* objectTemplate, int32_t pcoId, TestNetworkable** out,
                       NetworkableInfo* info) {
  auto* object = new TestObject(objectTemplate, pcoId);
  auto* networkable = static_cast<TestNetworkable*>(createNetworkable<TestNetworkable>(CINetworkable, nullptr));
  networkable->attach(object);
  networkable->setInfo(info);
  object->setComponent(world::CINetworkable, networkable);
  networkable->release();
  if (out) *out = networkable;
  return object;
}

void attachChild(world::IObject* parent, world::IObject* child) { parent->addChild(child); }

void dropObject(world::IObject* object) { object->destroy(); }

ReplicationWorld::ReplicationWorld() {
  createGhostPools();
  createNetworkablePools();
}

ReplicationWorld::~ReplicationWorld() = default;

}  // namespace orka::tes2::net::test
