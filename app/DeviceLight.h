#pragma once
// The engine's light description as the render-state cache and the device take it.
#include "app/LightRecord.h"
#include "engine/rend/RenderStateCache.h"

namespace orka::d3d8 {
struct D3DLIGHT8;
}

namespace orka::ks {

tes2::RenderLight toRenderLight(const LightRecord& record);
// Fills a zeroed device light from the record (see rend::toDeviceLight).
void toDeviceLight(const LightRecord& record, d3d8::D3DLIGHT8& light);

}  // namespace orka::ks
