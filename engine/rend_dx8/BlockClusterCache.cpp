// The cluster's cache file: "Cache/<name>.cache" holding the entry count, one
// (format, usage, size) entry per block and then the blocks' bytes.
#include <cstring>

#include "engine/core/Debug.h"
#include "engine/io/IAsyncMultiStreamer.h"
#include "engine/io/ICacheManager.h"
#include "engine/io/IoGlobals.h"
#include "engine/rend_dx8/BlockCluster.h"
#include "engine/rend_dx8/BlockMappers.h"
#include "engine/rend_dx8/MappedBlocks.h"

#define BLOCK_LOG ORKA_LOG_AT(DTError, __FILE__, __LINE__, "")

namespace orka::tes2 {

namespace {

bool readUint32(io::IBasicStream* stream, uint32_t& value) {
  uint8_t bytes[4];
  if (stream->read(bytes, 4) != 4) return false;
  value = uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
  return true;
}

bool writeUint32(io::IBasicStream* stream, uint32_t value) {
  const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
  return stream->write(bytes, 4) == 4;
}

}  // namespace

std::vector<BlockCluster::CacheEntry> BlockCluster::blockEntries() const {
  std::vector<CacheEntry> entries;
  for (IMappedVertexBlock* block : m_vertexBlocks) {
    entries.push_back({block->getDeviceFormat(), block->getUsage(), block->getDeviceSize()});
  }
  for (IMappedIndexBlock* block : m_indexBlocks) {
    entries.push_back({block->is32Bit() ? 1u : 0u, block->getUsage(), block->getSize()});
  }
  return entries;
}

void BlockCluster::rememberEntries(const std::vector<CacheEntry>& entries) {
  m_cacheFormats.clear(), m_cacheUsages.clear(), m_cacheSizes.clear();
  m_cacheSize = 0;
  for (const CacheEntry& entry : entries) {
    m_cacheFormats.push_back(entry.format);
    m_cacheUsages.push_back(entry.usage);
    m_cacheSizes.push_back(entry.size);
    m_cacheSize += entry.size;
  }
  m_cacheEntryCount = static_cast<uint32_t>(entries.size());
}

template <class VertexFn, class IndexFn>
bool BlockCluster::forEachBlockInTransferOrder(VertexFn vertexFn, IndexFn indexFn) const {
  for (VertexBlockMapper* mapper : vertexMappersInOrder()) {
    for (IMappedVertexBlock* block : mapper->getBlocks()) {
      if (!vertexFn(block)) return false;
    }
  }
  for (const auto* list : {&m_indexMappers16, &m_indexMappers32}) {
    for (IndexBlockMapper* mapper : *list) {
      for (IMappedIndexBlock* block : mapper->getBlocks()) {
        if (!indexFn(block)) return false;
      }
    }
  }
  return true;
}

bool BlockCluster::prepareCache() {
  rememberEntries({});
  if (!m_cachingEnabled) return false;
  const std::vector<CacheEntry> entries = blockEntries();
  rememberEntries(entries);
  io::IAsyncStream* file = io::g_cacheManager ? io::g_cacheManager->openCacheFile(m_name) : nullptr;
  bool mismatch = false;
  if (file) {
    uint32_t count = 0;
    mismatch = !readUint32(file, count) || count != entries.size();
    for (size_t i = 0; i < entries.size() && !mismatch; ++i) {
      CacheEntry stored{};
      mismatch = !readUint32(file, stored.format) || !readUint32(file, stored.usage) ||
                 !readUint32(file, stored.size) || !(stored == entries[i]);
    }
    file->release();
  }
  if (io::g_cacheManager && mismatch) io::g_cacheManager->deleteCacheFile(m_name);
  return true;
}

bool BlockCluster::save() {
  if (!m_cachingEnabled || !io::g_cacheManager) return false;
  io::IStream* stream = io::g_cacheManager->createCacheFile(m_name);
  if (!stream) return false;
  BLOCK_LOG << "execResourceFunc(";
  const std::vector<CacheEntry> entries = blockEntries();
  rememberEntries(entries);
  bool ok = writeUint32(stream, m_cacheEntryCount);
  for (const CacheEntry& entry : entries) {
    ok = ok && writeUint32(stream, entry.format) && writeUint32(stream, entry.usage) && writeUint32(stream, entry.size);
  }
  ok = ok && forEachBlockInTransferOrder([&](IMappedVertexBlock* b) { return b->cacheToStream(stream, false); },
                                         [&](IMappedIndexBlock* b) { return b->cacheToStream(stream, false); });
  stream->release();
  // A partial file would later load as garbage.
  if (!ok) io::g_cacheManager->deleteCacheFile(m_name);
  return ok;
}

bool BlockCluster::saveIfFilled() {
  for (IMappedVertexBlock* block : m_vertexBlocks) {
    if (!block->isFilled()) return false;
  }
  for (IMappedIndexBlock* block : m_indexBlocks) {
    if (!block->isFilled()) return false;
  }
  return save();
}

bool BlockCluster::isCached() { return io::g_cacheManager && io::g_cacheManager->cacheFileExists(m_name); }

void BlockCluster::requestPriority(float priority) {
  if (io::g_resourceManager) io::g_resourceManager->touch(this, priority);
}

io::IAsyncRequest* BlockCluster::beginLoad() { return startLoad(); }

io::IStreamQueue* BlockCluster::startLoad() {
  if (!io::g_asyncMultiStreamer || !io::g_cacheManager) return nullptr;
  io::IAsyncStream* file = io::g_cacheManager->openCacheFile(m_name);
  if (!file) return nullptr;
  // The file must describe exactly these blocks and hold all their bytes.
  const std::vector<CacheEntry> entries = blockEntries();
  uint32_t count = 0;
  bool valid = readUint32(file, count) && count == entries.size();
  uint64_t total = 0;
  for (size_t i = 0; i < entries.size() && valid; ++i) {
    CacheEntry stored{};
    valid = readUint32(file, stored.format) && readUint32(file, stored.usage) && readUint32(file, stored.size) &&
            stored == entries[i];
    total += stored.size;
  }
  if (!valid || file->bytesLeft() < total) {
    BLOCK_LOG << "cache file of block cluster " << m_name << " does not fit its blocks";
    file->release();
    return nullptr;
  }
  io::IStreamQueue* queue = io::g_asyncMultiStreamer->createQueue(file);
  file->release();
  if (!queue) return nullptr;
  BLOCK_LOG << "execResourceFunc(";
  uint32_t offset = 4 + 12 * count;
  const bool ok =
      forEachBlockInTransferOrder([&](IMappedVertexBlock* b) { return b->cacheToQueue(queue, offset, true); },
                                  [&](IMappedIndexBlock* b) { return b->cacheToQueue(queue, offset, true); });
  if (!ok) {
    unlockAll();
    io::g_asyncMultiStreamer->removeQueue(queue);
    queue->release();
    return nullptr;
  }
  queue->start();
  return queue;
}

bool BlockCluster::unlockAll() {
  bool ok = true;
  for (IMappedVertexBlock* block : m_vertexBlocks) ok = block->unlockDevice() && ok;
  for (IMappedIndexBlock* block : m_indexBlocks) ok = block->unlockDevice() && ok;
  return ok;
}

bool BlockCluster::finishLoad(io::IAsyncRequest* request) {
  auto* queue = queryAs<io::IStreamQueue>(request, io::IID_IStreamQueue);
  if (queue && io::g_asyncMultiStreamer) io::g_asyncMultiStreamer->removeQueue(queue);
  // Every block is unlocked even when one fails, so none stays locked.
  const bool done = queue && queue->isDone();
  return unlockAll() && done;
}

bool BlockCluster::unload() {
  if (!m_cachingEnabled) return false;
  BLOCK_LOG << "execResourceFunc(";
  for (VertexBlockMapper* mapper : vertexMappersInOrder()) mapper->releaseDevice();
  for (IndexBlockMapper* mapper : m_indexMappers16) mapper->releaseDevice();
  for (IndexBlockMapper* mapper : m_indexMappers32) mapper->releaseDevice();
  m_unloaded = true;
  return true;
}

void BlockCluster::updateUnloaded() {
  m_unloaded = false;
  if (!m_cachingEnabled) return;
  for (IMappedVertexBlock* block : m_vertexBlocks) {
    if (!block->hasStorage()) m_unloaded = true;
  }
  for (IMappedIndexBlock* block : m_indexBlocks) {
    if (!block->hasStorage()) m_unloaded = true;
  }
}

}  // namespace orka::tes2
