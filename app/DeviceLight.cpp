#include "app/DeviceLight.h"

namespace orka::ks {

namespace {
void copyColour(float out[3], const tes2::Vec3& colour) {
  out[0] = colour.x;
  out[1] = colour.y;
  out[2] = colour.z;
}
}  // namespace

tes2::RenderLight toRenderLight(const LightRecord& record) {
  tes2::RenderLight light;
  // A negative type must not turn into a valid one.
  light.type = record.type < 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(record.type);
  light.position = record.position;
  light.direction = record.direction;
  copyColour(light.diffuse, record.diffuseColor);
  copyColour(light.specular, record.specularColor);
  copyColour(light.ambient, record.ambientColor);
  light.range = record.range;
  light.falloff = record.falloff;
  light.attenuation0 = record.attenuation0;
  light.attenuation1 = record.attenuation1;
  light.attenuation2 = record.attenuation2;
  light.theta = record.theta;
  light.phi = record.phi;
  return light;
}

void toDeviceLight(const LightRecord& record, d3d8::D3DLIGHT8& light) {
  tes2::rend::toDeviceLight(toRenderLight(record), light);
}

}  // namespace orka::ks
