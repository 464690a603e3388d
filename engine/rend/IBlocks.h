#pragma once
// Vertex and index blocks as the renderer core sees them. The block classes fill them in.
#include <cstdint>

#include "engine/core/IBase.h"
#include "engine/rend/RendTypes.h"

namespace orka::d3d8 {
class IDirect3DVertexBuffer8;
class IDirect3DIndexBuffer8;
}  // namespace orka::d3d8

namespace orka::tes2 {

constexpr InterfaceId IID_IVertexBlock = 500001;
constexpr InterfaceId IID_IIndexBlock = 500002;
constexpr InterfaceId IID_IDeviceVertexBlock = 1100010;
constexpr InterfaceId IID_IDeviceIndexBlock = 1100020;

class IVertexBlock : public IBase {
 public:
  virtual bool lock(void** data, uint32_t offset, uint32_t size) = 0;
  virtual bool unlock(bool releaseStaging) = 0;
  virtual bool write(const void* source, uint32_t offset, uint32_t size) = 0;
  virtual VertexFormat getFormat() = 0;
  virtual BlockUsage getUsage() = 0;
  virtual uint32_t getStride() = 0;
  virtual uint32_t getSize() = 0;
  virtual uint32_t getVertexCount() = 0;
};

class IIndexBlock : public IBase {
 public:
  virtual bool lock(void** data, uint32_t offset, uint32_t size) = 0;
  virtual bool unlock() = 0;
  virtual bool write(const void* source, uint32_t offset, uint32_t size) = 0;
  virtual uint32_t getIndexCount() = 0;
  virtual uint32_t getSize() = 0;
  virtual uint32_t getStride() = 0;
  virtual BlockUsage getUsage() = 0;
  virtual bool is32Bit() = 0;
};

// Where a vertex block lives in a device buffer.
class IDeviceVertexBlock : public IVertexBlock {
 public:
  virtual d3d8::IDirect3DVertexBuffer8* getDeviceBuffer() = 0;
  virtual uint32_t getFirstVertex() = 0;
  virtual uint32_t getDeviceStride() = 0;
};

class IDeviceIndexBlock : public IIndexBlock {
 public:
  virtual d3d8::IDirect3DIndexBuffer8* getDeviceBuffer() = 0;
  virtual uint32_t getFirstIndex() = 0;
};

}  // namespace orka::tes2
