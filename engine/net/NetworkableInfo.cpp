#include "engine/net/NetworkableInfo.h"

#include <new>

#include "engine/io/IoGlobals.h"

namespace orka::tes2::net {

IBase* NetworkableInfoManager::queryInterface(InterfaceId iid) {
  return iid == IID_IBase || iid == io::IID_INetworkableInfoManager ? this : nullptr;
}

NetworkableInfoManager::~NetworkableInfoManager() {
  for (auto& [id, info] : m_byId) info->release();
  for (NetworkableInfo* info : m_deleted) info->release();
}

NetworkableInfo* NetworkableInfoManager::findById(int32_t id) {
  auto it = m_byId.find(id);
  if (it == m_byId.end()) return nullptr;
  it->second->setUsed(true);
  return it->second;
}

NetworkableInfo* NetworkableInfoManager::findByName(const std::string& name) {
  auto it = m_byName.find(name);
  if (it == m_byName.end()) return nullptr;
  it->second->setUsed(true);
  return it->second;
}

void NetworkableInfoManager::deleteInfo(NetworkableInfo* info) {
  if (!info) return;
  m_byName.erase(info->getName());
  if (m_byId.erase(info->getId()) == 0) return;
  m_deleted.push_back(info);
}

NetworkableInfo* NetworkableInfoManager::createInfo(const std::string& name) {
  m_active = nullptr;
  if (m_byName.count(name)) return nullptr;
  auto* info = new (std::nothrow) NetworkableInfo(name);
  if (!info) return nullptr;
  info->setId(m_nextId++);
  info->setUsed(false);
  m_byName.emplace(name, info);
  m_byId.emplace(info->getId(), info);
  m_active = info;
  return info;
}

NetworkableInfoManager* networkableInfoManager() {
  return queryAs<NetworkableInfoManager>(io::g_networkableInfoManager, io::IID_INetworkableInfoManager);
}

}  // namespace orka::tes2::net
