#pragma once
// The control map manager: every control map by id (creation order) and by
// name (exact, case-sensitive names in a case-folding hash table), and the
// current map that the ControlMap console commands fill. Maps stay alive as
// long as the manager, also after they were removed from its indexes.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/io/IControlMap.h"

namespace orka::tes2::io {

class ControlMapManager : public RefCounted<IControlMapManager> {
 public:
  static constexpr uint32_t c_bucketCount = 3011;

  ControlMapManager();

  IBase* queryInterface(InterfaceId iid) override;

  void update(float dt) override;
  IControlMap* createControlMap(const std::string& name) override;
  IControlMap* getControlMapById(int id) override;
  IControlMap* getControlMapByName(const std::string& name) override;
  void deleteControlMap(IControlMap* map) override;
  void deleteControlMapById(int id) override;
  void deleteControlMapByName(const std::string& name) override;
  void setCurrentControlMap(IControlMap* map) override { m_currentMap = map; }
  IControlMap* getCurrentControlMap() override { return m_currentMap; }

 private:
  ~ControlMapManager() override;

  struct NameNode {
    std::unique_ptr<NameNode> next;
    std::string name;
    IControlMap* map = nullptr;
  };
  static uint32_t bucketOf(const std::string& name);

  std::map<int, IControlMap*> m_mapsById;
  int32_t m_nextId = 0;
  std::vector<std::unique_ptr<NameNode>> m_mapsByName;
  IControlMap* m_currentMap = nullptr;
  // The reference of every map this manager created, released with the manager.
  std::vector<IControlMap*> m_created;
};

}  // namespace orka::tes2::io
