#include "engine/rend_dx8/BlockCluster.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/io/IoGlobals.h"
#include "engine/rend_dx8/BlockClusterManager.h"
#include "engine/rend_dx8/BlockMappers.h"
#include "engine/rend_dx8/MappedBlocks.h"

#define BLOCK_LOG ORKA_LOG_AT(DTError, __FILE__, __LINE__, "")

namespace orka::tes2 {

BlockCluster::BlockCluster(BlockClusterManager* manager, const std::string& name, uint32_t staticVertexSize,
                           uint32_t staticIndexSize, const std::string& allocationPath)
    : m_manager(manager),
      m_name(name),
      m_allocationPath(allocationPath),
      m_staticVertexSize(staticVertexSize),
      m_staticIndexSize(staticIndexSize) {}

BlockCluster::~BlockCluster() {
  for (VertexFormat format : m_formats) {
    for (VertexBlockMapper* mapper : m_vertexMappers[format]) {
      const uint32_t left = mapper->release();
      if (left != 0) BLOCK_LOG << "vertexBlockMapper release error:" << left;
    }
  }
  for (auto* list : {&m_indexMappers16, &m_indexMappers32}) {
    for (IndexBlockMapper* mapper : *list) {
      const uint32_t left = mapper->release();
      if (left != 0) BLOCK_LOG << "indexBlockMapper release error:" << left;
    }
  }
  if (io::g_resourceManager) io::g_resourceManager->removeResource(this);
}

IBase* BlockCluster::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_IBlockCluster || iid == IID_IResource || iid == IID_ICacheEntry) return this;
  return nullptr;
}

const std::string& BlockCluster::getAllocationPath() const {
  static const std::string empty;
  return empty;
}

void BlockCluster::removeVertexBlock(IMappedVertexBlock* block) {
  auto it = std::find(m_vertexBlocks.begin(), m_vertexBlocks.end(), block);
  if (it != m_vertexBlocks.end()) m_vertexBlocks.erase(it);
  if (m_vertexBlocks.empty() && m_indexBlocks.empty() && m_manager) m_manager->removeCluster(this);
}

void BlockCluster::removeIndexBlock(IMappedIndexBlock* block) {
  auto it = std::find(m_indexBlocks.begin(), m_indexBlocks.end(), block);
  if (it != m_indexBlocks.end()) m_indexBlocks.erase(it);
  if (m_vertexBlocks.empty() && m_indexBlocks.empty() && m_manager) m_manager->removeCluster(this);
}

VertexBlockMapper* BlockCluster::findVertexMapper(IMappedVertexBlock* block) {
  auto found = m_vertexMappers.find(block->getFormat());
  if (found == m_vertexMappers.end()) return nullptr;
  const uint32_t size = block->getDeviceSize();
  const BlockUsage usage = block->getUsage();
  for (VertexBlockMapper* mapper : found->second) {
    if (mapper->isCreated() || mapper->getUsage() != usage) continue;
    // Every managed block gets a mapper of its own.
    if (usage & BUManaged) return nullptr;
    if ((usage & BUStatic) && mapper->getFreeBytes() >= size) return mapper;
    if (usage & BUDynamic) return mapper;
    if ((usage & BUSystemMemory) && mapper->getFreeBytes() >= size) return mapper;
  }
  return nullptr;
}

IndexBlockMapper* BlockCluster::findIndexMapper(IMappedIndexBlock* block) {
  const auto& list = block->is32Bit() ? m_indexMappers32 : m_indexMappers16;
  for (IndexBlockMapper* mapper : list) {
    if (!mapper->isCreated() && mapper->getFreeBytes() >= block->getSize() && mapper->getUsage() == block->getUsage()) {
      return mapper;
    }
  }
  return nullptr;
}

void BlockCluster::addVertexMapper(VertexBlockMapper* mapper) {
  auto& list = m_vertexMappers[mapper->getFormat()];
  if (list.empty()) m_formats.push_back(mapper->getFormat());
  list.push_back(mapper);
  mapper->addRef();
}

void BlockCluster::addIndexMapper(IndexBlockMapper* mapper) {
  (mapper->is32Bit() ? m_indexMappers32 : m_indexMappers16).push_back(mapper);
  mapper->addRef();
}

std::vector<VertexBlockMapper*> BlockCluster::vertexMappersInOrder() const {
  std::vector<VertexBlockMapper*> mappers;
  for (VertexFormat format : m_formats) {
    const auto& list = m_vertexMappers.at(format);
    mappers.insert(mappers.end(), list.begin(), list.end());
  }
  return mappers;
}

size_t BlockCluster::vertexMapperCount() const {
  size_t count = 0;
  for (const auto& entry : m_vertexMappers) count += entry.second.size();
  return count;
}

bool BlockCluster::reinitBuffers(bool recreate) {
  bool ok = true;
  for (auto& entry : m_vertexMappers) {
    for (VertexBlockMapper* mapper : entry.second) ok = mapper->reinit(recreate) && ok;
  }
  for (IndexBlockMapper* mapper : m_indexMappers16) ok = mapper->reinit(recreate) && ok;
  for (IndexBlockMapper* mapper : m_indexMappers32) ok = mapper->reinit(recreate) && ok;
  return ok;
}

}  // namespace orka::tes2
