#pragma once
// The named network settings that object templates refer to, and the manager
// that holds them (the io module's "NetworkableInfoManager" singleton). The
// console object NetworkableInfo edits the manager's active info.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/IBase.h"
#include "engine/core/RefCounted.h"
#include "engine/core/StringHashTable.h"
#include "engine/net/PredictionMode.h"

namespace orka::tes2::net {

constexpr InterfaceId IID_NetworkableInfo = 3139426812u;
constexpr ClassId CLSID_NetworkableInfoManagerStandard = 0xcccce9fb;

class NetworkableInfo final : public RefCounted<IBase> {
 public:
  static constexpr float c_maxBasePriority = 255.0f;

  explicit NetworkableInfo(std::string name) : m_name(std::move(name)) {}
  IBase* queryInterface(InterfaceId iid) override {
    return iid == IID_IBase || iid == IID_NetworkableInfo ? this : nullptr;
  }

  void setName(const std::string& name) { m_name = name; }
  const std::string& getName() const { return m_name; }
  int32_t getId() const { return m_id; }
  void setId(int32_t id) { m_id = id; }
  void setPredictionMode(PredictionMode mode) { m_predictionMode = mode; }
  PredictionMode getPredictionMode() const { return m_predictionMode; }
  // Values above 255 store 255.
  void setBasePriority(float priority) {
    m_basePriority = priority > c_maxBasePriority ? c_maxBasePriority : priority;
  }
  float getBasePriority() const { return m_basePriority; }
  void setIsUnique(bool on) { m_unique = on; }
  bool getIsUnique() const { return m_unique; }
  void setForceNetworkableId(bool on) { m_forceNetworkableId = on; }
  bool getForceNetworkableId() const { return m_forceNetworkableId; }
  bool isUsed() const { return m_used; }
  void setUsed(bool on) { m_used = on; }
  // Spare settings no command sets.
  int32_t getIntValue() const { return m_intValue; }
  void setIntValue(int32_t value) { m_intValue = value; }
  bool getFlag(int index) const { return index >= 0 && index < 4 && m_flags[index]; }
  void setFlag(int index, bool on) {
    if (index >= 0 && index < 4) m_flags[index] = on;
  }

 private:
  ~NetworkableInfo() override = default;

  bool m_used = false;
  int32_t m_intValue = -1;
  bool m_flags[4] = {};
  bool m_unique = false;
  float m_basePriority = 1.0f;
  bool m_forceNetworkableId = false;
  int32_t m_id = 0;
  PredictionMode m_predictionMode = PMNone;
  std::string m_name;
};

class NetworkableInfoManager final : public RefCounted<IBase> {
 public:
  IBase* queryInterface(InterfaceId iid) override;

  // Lookups mark a found info used.
  NetworkableInfo* findById(int32_t id);
  NetworkableInfo* findByName(const std::string& name);
  // The info leaves the manager's tables but stays valid for the networkables
  // that point at it, until the manager goes.
  void deleteInfo(NetworkableInfo* info);
  void deleteInfo(int32_t id) { deleteInfo(findById(id)); }
  void deleteInfo(const std::string& name) { deleteInfo(findByName(name)); }
  NetworkableInfo* getActiveInfo() const { return m_active; }
  void setActiveInfo(NetworkableInfo* info) { m_active = info; }
  // A new info of that name, made active; null (and no active info) when the
  // name exists already.
  // Made while a script file runs, the info remembers that file.
  NetworkableInfo* createInfo(const std::string& name);
  // The script file the named info was made in; empty when none (marks it used).
  const std::string& getDefinitionFile(const std::string& name);
  // Every info a lookup found, by id; the list is refilled on each call.
  const std::vector<NetworkableInfo*>& getUsedInfos();

 private:
  ~NetworkableInfoManager() override;

  static constexpr uint32_t c_nameBuckets = 3011;
  std::map<int32_t, NetworkableInfo*> m_byId;
  StringHashTable<NetworkableInfo> m_byName{c_nameBuckets};
  std::map<int32_t, std::string> m_definitionFiles;
  std::vector<NetworkableInfo*> m_used;
  std::vector<NetworkableInfo*> m_deleted;
  int32_t m_nextId = 0;
  NetworkableInfo* m_active = nullptr;
};

// The singleton the io module's registry made, or null.
NetworkableInfoManager* networkableInfoManager();

}  // namespace orka::tes2::net
