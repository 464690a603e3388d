#pragma once
// The faces through which block mappers place device and system-memory blocks,
// hand them their buffers and move their bytes to and from the cache.
#include <cstdint>

#include "engine/rend/IBlocks.h"

namespace orka::tes2 {

namespace io {
class IBasicStream;
class IStreamQueue;
}  // namespace io

class IndexBlockMapper;
class VertexBlockMapper;

constexpr InterfaceId IID_ISystemMemoryVertexBlock = 1100190;
constexpr InterfaceId IID_ISystemMemoryIndexBlock = 1100170;

class IMappedVertexBlock : public IDeviceVertexBlock {
 public:
  virtual void setDeviceBuffer(d3d8::IDirect3DVertexBuffer8* buffer) = 0;
  virtual void setMapper(VertexBlockMapper* mapper) = 0;
  virtual VertexBlockMapper* getMapper() = 0;
  virtual void setFirstVertex(uint32_t vertex) = 0;
  virtual void setLastVertex(uint32_t vertex) = 0;
  virtual uint32_t getLastVertex() = 0;
  virtual void* getStagingCopy() = 0;
  virtual uint32_t getDeviceSize() = 0;
  virtual uint32_t getDeviceFormat() = 0;
  virtual void releaseStagingCopy() = 0;
  virtual bool cacheToStream(io::IBasicStream* stream, bool read) = 0;
  virtual bool cacheToQueue(io::IStreamQueue* queue, uint32_t& offset, bool read) = 0;
  virtual bool lockDevice(void** data, uint32_t offset, uint32_t size) = 0;
  virtual bool unlockDevice() = 0;
  virtual bool isFilled() = 0;
  virtual bool obsoleteOperation(uint32_t a, uint32_t b) = 0;
  // System-memory blocks only; device blocks keep null.
  virtual void setSystemMemoryBase(uint8_t* base) = 0;
  virtual uint8_t* getSystemMemoryBase() = 0;
  // Whether the block has somewhere to put its bytes (device buffer or base).
  virtual bool hasStorage() = 0;
  // The mapper and manager went first: forget both and the buffer.
  virtual void detach() = 0;
};

class IMappedIndexBlock : public IDeviceIndexBlock {
 public:
  virtual void setMapper(IndexBlockMapper* mapper) = 0;
  virtual IndexBlockMapper* getMapper() = 0;
  virtual void setFirstIndex(uint32_t index) = 0;
  virtual void setLastIndex(uint32_t index) = 0;
  virtual uint32_t getLastIndex() = 0;
  virtual void setDeviceBuffer(d3d8::IDirect3DIndexBuffer8* buffer) = 0;
  virtual bool cacheToStream(io::IBasicStream* stream, bool read) = 0;
  virtual bool cacheToQueue(io::IStreamQueue* queue, uint32_t& offset, bool read) = 0;
  virtual bool lockDevice(void** data, uint32_t offset, uint32_t size) = 0;
  virtual bool unlockDevice() = 0;
  virtual bool isFilled() = 0;
  virtual bool obsoleteOperation(uint32_t a, uint32_t b) = 0;
  virtual void setSystemMemoryBase(uint8_t* base) = 0;
  virtual uint8_t* getSystemMemoryBase() = 0;
  virtual bool hasStorage() = 0;
  virtual void detach() = 0;
};

}  // namespace orka::tes2
