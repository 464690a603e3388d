#include "engine/net/NetworkableSupport.h"

#include "engine/core/ByteOrder.h"
#include "engine/net/NetworkDescriptorManager.h"
#include "engine/world/IObject.h"
#include "platform/sys/Time.h"

namespace orka::tes2::net {

float baselineFloat(const uint8_t* p) {
  uint32_t bits = getLE32(p);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

void putBaselineFloat(uint8_t* p, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  putLE32(p, bits);
}

Vec3 baselineVec(const uint8_t* p) { return {baselineFloat(p), baselineFloat(p + 4), baselineFloat(p + 8)}; }

uint8_t* putBaselineVec(uint8_t* p, const Vec3& v) {
  putBaselineFloat(p, v.x);
  putBaselineFloat(p + 4, v.y);
  putBaselineFloat(p + 8, v.z);
  return p + 12;
}

uint8_t* baselineRecord(BaselineBuffer& baseline, uint16_t units) {
  if (uint32_t{baseline.cursor} + units > BaselineBuffer::c_cursorLimit) return nullptr;
  return baseline.data + 2u * baseline.cursor;
}

const Mat4& localTransform(world::IObject* object) {
  return object->getParent() ? object->getRelativeTransform() : object->getTransform();
}

void setLocalTransform(world::IObject* object, const Mat4& m) {
  if (object->getParent())
    object->setRelativeTransform(m);
  else
    object->setTransform(m);
}

void placeObject(world::IObject* object, const Quat& rotation, const Vec3& position) {
  Mat4 m = rotation.toMatrix();
  m.setRow(3, position, 1.0f);
  setLocalTransform(object, m);
}

float receiveClock() {
  return static_cast<float>(platform::counterSeconds());
}

double interpolationDelayMs() {
  return g_networkDescriptorManager ? g_networkDescriptorManager->interpolationTime() : 100.0;
}

double extrapolationLimitMs() {
  return g_networkDescriptorManager ? g_networkDescriptorManager->extrapolationTime() : 1200.0;
}

}  // namespace orka::tes2::net
