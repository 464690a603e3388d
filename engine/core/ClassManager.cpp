#include "engine/core/ClassManager.h"

#include <cstring>
#include <map>

#include "engine/core/Debug.h"
#include "engine/core/RefCounted.h"
#include "engine/core/StringUtil.h"

namespace orka::tes2 {

namespace {

// Owns one reference to each registered module and, through the target
// pointers, one to each singleton it created. Main thread only; no locks.
class ClassManager final : public RefCounted<IClassManager> {
 public:
  IBase* queryInterface(InterfaceId iid) override {
    return (iid == IID_IBase || iid == IID_IClassManager) ? this : nullptr;
  }

  void registerModule(IModule* module) override;
  void unregisterModule(IModule* module) override;
  void setDefaultClass(InterfaceId iid, ClassId classId) override { m_defaults[iid] = classId; }
  bool getDefaultClass(InterfaceId iid, ClassId& classId) override;
  bool getClassName(ClassId classId, std::string& name) override;
  bool getClassId(const std::string& name, ClassId& classId) override;
  IBase* createInstanceByName(const std::string& name, InterfaceId iid, IBase* outer) override;
  IBase* createInstance(ClassId classId, InterfaceId iid, IBase* outer) override;
  IBase* createDefault(InterfaceId iid, IBase* outer) override;
  bool setSingletonClass(const std::string& name, ClassId classId) override;
  bool reserved(void*, void*) override { return false; }
  void createAllSingletons() override;

 private:
  struct ClassRow {
    ClassFactory factory;
    ClassId classId;
    std::string classIdString;
    IModule* module;
  };
  struct Singleton {
    IBase** target;
    InterfaceId iid;
    ClassId classId;
  };

  ~ClassManager() override;
  const ClassRow* findById(ClassId classId) const;
  const ClassRow* findByName(const std::string& name) const;
  std::string classNameOrUnknown(ClassId classId);
  void createSingleton(const std::string& name, Singleton& entry);

  std::vector<IModule*> m_modules;
  std::map<InterfaceId, ClassId> m_defaults;
  std::vector<ClassRow> m_classes;
  // std::string's ordering is byte-wise on char_traits<char>, which compares as
  // unsigned char: "Z" sorts before "a".
  std::map<std::string, Singleton> m_singletons;
  bool m_singletonsCreated = false;
};

ClassManager::~ClassManager() {
  for (auto it = m_modules.rbegin(); it != m_modules.rend(); ++it) (*it)->release();
  m_modules.clear();
  for (auto& [name, entry] : m_singletons) {
    if (entry.target && *entry.target) {
      (*entry.target)->release();
      *entry.target = nullptr;
    }
  }
}

void ClassManager::registerModule(IModule* module) {
  if (!module) return;
  m_modules.push_back(module);
  module->addRef();

  std::vector<ClassEntry> classes;
  module->getClassList(classes);
  for (const ClassEntry& entry : classes) {
    std::string idString = entry.classIdString ? entry.classIdString : "";
    if (findById(entry.classId)) {
      ORKA_LOG(DTError) << "Duplicate registration of class id " << entry.classId;
    }
    if (findByName(idString)) {
      ORKA_LOG(DTError) << "Duplicate registration of class name \"" << idString << "\"";
    }
    m_classes.push_back({entry.factory, entry.classId, idString, module});
  }

  std::vector<SingletonEntry> singletons;
  module->getSingletonList(singletons);
  for (const SingletonEntry& entry : singletons) {
    if (m_singletons.count(entry.name)) {
      ORKA_LOG(DTError) << "Singleton \"" << entry.name << "\" allready exists in another module!";
    }
    m_singletons[entry.name] = {entry.target, entry.iid, entry.defaultClassId};
    if (isDebugLevelBuilt(DTDebug)) {
      ORKA_LOG(DTDebug) << "Singleton \"" << entry.name << "\" in added (default class: \""
                        << classNameOrUnknown(entry.defaultClassId) << "\")";
    }
  }
}

void ClassManager::unregisterModule(IModule* module) {
  for (auto it = m_modules.begin(); it != m_modules.end(); ++it) {
    if (*it == module) {
      m_modules.erase(it);
      module->release();
      return;
    }
  }
}

bool ClassManager::getDefaultClass(InterfaceId iid, ClassId& classId) {
  auto it = m_defaults.find(iid);
  if (it == m_defaults.end()) return false;
  classId = it->second;
  return true;
}

const ClassManager::ClassRow* ClassManager::findById(ClassId classId) const {
  for (const ClassRow& row : m_classes)
    if (row.classId == classId) return &row;
  return nullptr;
}

const ClassManager::ClassRow* ClassManager::findByName(const std::string& name) const {
  for (const ClassRow& row : m_classes)
    if (equalsNoCase(row.classIdString, name)) return &row;
  return nullptr;
}

bool ClassManager::getClassName(ClassId classId, std::string& name) {
  const ClassRow* row = findById(classId);
  if (!row) return false;
  name = row->classIdString;
  return true;
}

bool ClassManager::getClassId(const std::string& name, ClassId& classId) {
  const ClassRow* row = findByName(name);
  if (!row) return false;
  classId = row->classId;
  return true;
}

IBase* ClassManager::createInstanceByName(const std::string& name, InterfaceId iid, IBase* outer) {
  const ClassRow* row = findByName(name);
  return (row && row->factory) ? row->factory(iid, outer) : nullptr;
}

IBase* ClassManager::createInstance(ClassId classId, InterfaceId iid, IBase* outer) {
  const ClassRow* row = findById(classId);
  return (row && row->factory) ? row->factory(iid, outer) : nullptr;
}

IBase* ClassManager::createDefault(InterfaceId iid, IBase* outer) {
  ClassId classId;
  if (!getDefaultClass(iid, classId)) return nullptr;
  return createInstance(classId, iid, outer);
}

bool ClassManager::setSingletonClass(const std::string& name, ClassId classId) {
  auto it = m_singletons.find(name);
  if (it == m_singletons.end()) return false;
  it->second.classId = classId;
  if (m_singletonsCreated) createSingleton(it->first, it->second);
  return true;
}

void ClassManager::createAllSingletons() {
  for (auto& [name, entry] : m_singletons) createSingleton(name, entry);
  m_singletonsCreated = true;
}

std::string ClassManager::classNameOrUnknown(ClassId classId) {
  std::string name;
  if (!getClassName(classId, name)) name = formatString("Unknown ID %d", static_cast<int>(classId));
  return name;
}

void ClassManager::createSingleton(const std::string& name, Singleton& entry) {
  if (!entry.target) return;
  if (*entry.target) (*entry.target)->release();
  *entry.target = createInstance(entry.classId, entry.iid, nullptr);
  if (!isDebugLevelBuilt(DTDebug) && !isDebugLevelBuilt(DTWarning)) return;
  std::string className = classNameOrUnknown(entry.classId);
  if (*entry.target) {
    ORKA_LOG(DTDebug) << "Singleton \"" << name << "\" was created using class: \"" << className
                      << "\")";
  } else {
    ORKA_LOG(DTWarning) << "Error creating singleton \"" << name << "\" using class \""
                        << className << "\"";
  }
}

}  // namespace

Hook<IClassManager*> g_classManager{"g_classManager"};

namespace {
// Creates the process-wide registry before main, ahead of ordinary static
// initialisers so that static objects of other files may already reach it.
// Never released.
struct GlobalClassManagerInit {
  GlobalClassManagerInit() {
    if (!g_classManager) g_classManager = new ClassManager();
  }
};
__attribute__((init_priority(200))) GlobalClassManagerInit s_globalClassManagerInit;
}  // namespace

IClassManager* createClassManager() { return new ClassManager(); }

}  // namespace orka::tes2
