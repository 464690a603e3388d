#pragma once
// How both devices describe a vertex or an index buffer.
#include <cstdint>

#include "platform/d3d8/D3D8Types.h"

namespace orka::d3d8 {

template <class Desc>
inline constexpr D3DRESOURCETYPE c_bufferType = D3DRTYPE_VERTEXBUFFER;
template <>
inline constexpr D3DRESOURCETYPE c_bufferType<D3DINDEXBUFFER_DESC> = D3DRTYPE_INDEXBUFFER;

inline void describeBuffer(D3DVERTEXBUFFER_DESC& desc, uint32_t usage, D3DPOOL pool, uint32_t size, uint32_t fvf) {
  desc = D3DVERTEXBUFFER_DESC{D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, usage, pool, size, fvf};
}

inline void describeBuffer(D3DINDEXBUFFER_DESC& desc, uint32_t usage, D3DPOOL pool, uint32_t size, uint32_t format) {
  desc = D3DINDEXBUFFER_DESC{static_cast<D3DFORMAT>(format), D3DRTYPE_INDEXBUFFER, usage, pool, size};
}

}  // namespace orka::d3d8
