#include "engine/net/NetworkableInfo.h"

#include <new>

#include "engine/io/IoGlobals.h"
#include "engine/io/OldConsole.h"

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
  NetworkableInfo* info = m_byName.find(name);
  if (info) info->setUsed(true);
  return info;
}

void NetworkableInfoManager::deleteInfo(NetworkableInfo* info) {
  if (!info) return;
  m_byName.remove(info->getName());
  m_definitionFiles.erase(info->getId());
  if (m_byId.erase(info->getId()) == 0) return;
  // Kept alive: networkables may still point at it.
  m_deleted.push_back(info);
}

NetworkableInfo* NetworkableInfoManager::createInfo(const std::string& name) {
  m_active = nullptr;
  if (m_byName.contains(name)) return nullptr;
  auto* info = new (std::nothrow) NetworkableInfo(name);
  if (!info) return nullptr;
  m_byName.insert(name, info);
  info->setId(m_nextId++);
  info->setUsed(false);
  m_byId.emplace(info->getId(), info);
  m_active = info;
  if (io::OldConsole* console = io::getMainConsole()) {
    const std::string& script = console->getCurrentScript();
    if (!script.empty()) m_definitionFiles[info->getId()] = script;
  }
  return info;
}

const std::string& NetworkableInfoManager::getDefinitionFile(const std::string& name) {
  static const std::string s_none;
  NetworkableInfo* info = findByName(name);
  if (!info) return s_none;
  auto it = m_definitionFiles.find(info->getId());
  return it == m_definitionFiles.end() ? s_none : it->second;
}

const std::vector<NetworkableInfo*>& NetworkableInfoManager::getUsedInfos() {
  m_used.clear();
  for (auto& [id, info] : m_byId)
    if (info->isUsed()) m_used.push_back(info);
  return m_used;
}

NetworkableInfoManager* networkableInfoManager() {
  return queryAs<NetworkableInfoManager>(io::g_networkableInfoManager, io::IID_INetworkableInfoManager);
}

}  // namespace orka::tes2::net
