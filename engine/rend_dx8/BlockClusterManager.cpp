#include "engine/rend_dx8/BlockClusterManager.h"

#include "engine/core/Debug.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IoGlobals.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend_dx8/BlockCluster.h"
#include "engine/rend_dx8/BlockMappers.h"
#include "engine/rend_dx8/MappedBlocks.h"
#include "platform/d3d8/D3D8.h"

#define BLOCK_LOG ORKA_LOG_AT(DTError, __FILE__, __LINE__, "")

namespace orka::tes2 {

std::unique_ptr<IBlockClusterManager> makeBlockClusterManager(IPCRenderer& renderer) {
  return std::make_unique<BlockClusterManager>(renderer);
}

BlockClusterManager::BlockClusterManager(IPCRenderer& renderer) : m_renderer(renderer) {
  m_device = renderer.getDevice();
  if (m_device) m_device->AddRef();
}

BlockClusterManager::~BlockClusterManager() {
  m_current = nullptr;
  // Releasing a cluster may release blocks that ask to remove it again: take the map first.
  std::map<std::string, BlockCluster*> clusters;
  clusters.swap(m_clusters);
  for (auto& [name, cluster] : clusters) {
    const uint32_t left = cluster->release();
    if (left != 0) BLOCK_LOG << "block cluster release error:" << left;
  }
  if (m_default) {
    BlockCluster* cluster = m_default;
    m_default = nullptr;
    const uint32_t left = cluster->release();
    if (left != 0) BLOCK_LOG << "default block cluster release error:" << left;
  }
  if (m_device) m_device->Release();
}

void BlockClusterManager::addStatistic(BlockStatistic which, int64_t delta) {
  m_statistics[which] = static_cast<uint32_t>(m_statistics[which] + delta);
}

int BlockClusterManager::getStatistic(int index) {
  return index >= 0 && index < BSCount ? static_cast<int>(m_statistics[index]) : 0;
}

BlockCluster* BlockClusterManager::findCluster(const std::string& name) const {
  if (name.empty()) return m_default;
  auto it = m_clusters.find(name);
  return it == m_clusters.end() ? nullptr : it->second;
}

void BlockClusterManager::beginBlockCluster(const std::string& name, uint32_t staticVertexBytes,
                                            uint32_t staticIndexBytes, const std::string& allocationPath) {
  m_inCluster = true;
  auto known = m_clusters.find(name);
  if (known == m_clusters.end()) {
    BlockCluster* cluster = nullptr;
    if (!name.empty()) {
      cluster = new BlockCluster(this, name, staticVertexBytes, staticIndexBytes, allocationPath);
      m_clusters[name] = cluster;
    } else {
      if (!m_default) m_default = new BlockCluster(this, "", 0, 0, "");
      cluster = m_default;
    }
    m_current = cluster;
    cluster->setOpen(true);
    return;
  }
  BlockCluster* cluster = known->second;
  if (staticVertexBytes != 0 && staticVertexBytes != cluster->getStaticVertexSize()) {
    BLOCK_LOG << "Resizing static vertex buffer size in cluster is not allowed";
  }
  if (staticIndexBytes != 0 && staticIndexBytes != cluster->getStaticIndexSize()) {
    BLOCK_LOG << "Resizing static index buffer size in cluster is not allowed";
  }
  m_current = cluster;
  cluster->setOpen(true);
}

void BlockClusterManager::endBlockCluster() {
  if (m_current) m_current->setOpen(false);
  // A named cluster that was given no block goes again: only the going of its
  // last block would take it away, and a renderer that makes no blocks (a
  // dedicated server's) would keep every cluster a level load names.
  if (m_current && m_current != m_default && m_current->vertexBlocks().empty() && m_current->indexBlocks().empty())
    removeCluster(m_current);
  m_current = nullptr;
  m_inCluster = false;
}

IVertexBlock* BlockClusterManager::createVertexBlock(BlockUsage usage, VertexFormat format, uint32_t vertexCount) {
  if (!m_inCluster || !m_current) {
    BLOCK_LOG << "beginBlockCluster() was called before";
    return nullptr;
  }
  IMappedVertexBlock* block = m_renderer.createDeviceVertexBlock(this, usage, format, vertexCount);
  if (!block) return nullptr;
  VertexBlockMapper* mapper = m_current->findVertexMapper(block);
  VertexBlockMapper* made = nullptr;
  if (!mapper)
    mapper = made = m_renderer.createVertexBlockMapper(this, m_current, m_device, block->getFormat(), block->getUsage());
  if (!mapper || !mapper->addBlock(block)) {
    if (made) made->release();
    block->release();
    return nullptr;
  }
  if (made) {
    m_current->addVertexMapper(made);
    made->release();  // the cluster holds it now
  }
  m_current->addVertexBlock(block);
  if (usage & (BUStatic | BUManaged)) m_blocksMade = true;
  return block;
}

IIndexBlock* BlockClusterManager::createIndexBlock(BlockUsage usage, bool is32Bit, uint32_t indexCount) {
  if (!m_inCluster || !m_current) return nullptr;
  IMappedIndexBlock* block = m_renderer.createDeviceIndexBlock(this, usage, is32Bit, indexCount);
  if (!block) return nullptr;
  IndexBlockMapper* mapper = m_current->findIndexMapper(block);
  IndexBlockMapper* made = nullptr;
  if (!mapper)
    mapper = made = m_renderer.createIndexBlockMapper(this, m_current, m_device, block->is32Bit(), block->getUsage());
  if (!mapper || !mapper->addBlock(block)) {
    if (made) made->release();
    block->release();
    return nullptr;
  }
  // Dynamic index data is rewritten every frame: nothing to cache.
  if (usage & BUDynamic) m_current->setCachingEnabled(false);
  if (made) {
    m_current->addIndexMapper(made);
    made->release();
  }
  m_current->addIndexBlock(block);
  if (usage & (BUStatic | BUManaged)) m_blocksMade = true;
  return block;
}

void BlockClusterManager::removeCluster(BlockCluster* cluster) {
  if (m_current == cluster) m_current = nullptr;
  for (auto it = m_clusters.begin(); it != m_clusters.end(); ++it) {
    if (it->second == cluster) {
      m_clusters.erase(it);
      cluster->release();
      return;
    }
  }
}

void BlockClusterManager::cacheBlocks(bool create) { reinitClusters(create); }

bool BlockClusterManager::reinitClusters(bool restore) {
  io::IStream* stream = nullptr;
  if (io::g_fileManager && (restore || m_blocksMade)) {
    stream = restore ? io::g_fileManager->open("cache/block.dat", io::FCOpenExisting, io::FARead, 0)
                     : io::g_fileManager->open("cache/block.dat", io::FCCreateAlways, io::FAWrite, 0);
  }
  bool ok = true;
  // A cluster may go while its mappers are walked; walk a copy.
  std::vector<BlockCluster*> clusters;
  for (auto& entry : m_clusters) clusters.push_back(entry.second);
  if (m_default) clusters.push_back(m_default);
  for (BlockCluster* cluster : clusters) ok = cluster->reinitBuffers(restore) && ok;
  if (stream) stream->release();
  return ok;
}

}  // namespace orka::tes2
