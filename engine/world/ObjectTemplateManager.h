#pragma once
// The standard object template manager (class 50031): templates by id and by
// name (3011 buckets, names without regard to case), the active template, the
// short type names of the template classes and each template's source script.
#include <list>
#include <map>
#include <string>
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/world/IObjectTemplate.h"

namespace orka::tes2::world {

uint32_t templateNameHash(const std::string& name);

class ObjectTemplateManager final : public RefCounted<IObjectTemplateManager> {
 public:
  static constexpr uint32_t c_bucketCount = 3011;

  ObjectTemplateManager();

  IBase* queryInterface(InterfaceId iid) override;
  void registerTemplateType(ClassId classId, const std::string& typeName) override;
  void listTemplateTypeNames(std::vector<std::pair<ClassId, std::string>>& list) override;
  std::string getTemplateTypeName(ClassId classId) override;
  ClassId getTemplateClassId(const std::string& typeName) override;
  IObjectTemplate* getTemplateById(int32_t id) override;
  IObjectTemplate* checkTemplateClass(IObjectTemplate* objectTemplate, ClassId classId);
  IObjectTemplate* getObjectTemplateOfClass(IObject* object, ClassId classId);
  IObjectTemplate* findTemplateOfClass(const std::string& name, ClassId classId);
  IObjectTemplate* findTemplate(const std::string& name) override;
  void deleteAllTemplates() override;
  // The id the next template gets. A server that runs its next level in its
  // own process sets it back to where its first level began, as a new
  // process would: a client that loads the level fresh numbers the same.
  int32_t nextTemplateId() const { return m_nextTemplateId; }
  void setNextTemplateId(int32_t id) { m_nextTemplateId = id; }
  void removeTemplate(IObjectTemplate* objectTemplate) override;
  void deleteTemplateByName(const std::string& name) { removeTemplate(findTemplate(name)); }
  IObject* findPartOfClass(IObject* object, ClassId classId, uint8_t inputId);
  IObject* findPartWithInterface(IObject* object, InterfaceId iid, uint8_t inputId);
  IObjectTemplate* getActiveTemplate() override { return m_activeTemplate; }
  void setActiveTemplate(IObjectTemplate* objectTemplate) override { m_activeTemplate = objectTemplate; }
  IObjectTemplate* createTemplateOfType(const std::string& typeName, const std::string& name) override {
    return createTemplate(getTemplateClassId(typeName), name);
  }
  IObjectTemplate* createTemplate(ClassId classId, const std::string& name) override;
  std::string getTemplateSourceFile(const std::string& name) override;
  void getUsedTemplates(std::vector<IObjectTemplate*>& list);
  void precacheTemplates();
  const std::list<IObjectTemplate*>& getTemplateList() override { return m_templateList; }
  ClassId getClassId() { return 50031; }

 private:
  struct Entry {
    std::string name;
    IObjectTemplate* objectTemplate;
  };
  ~ObjectTemplateManager() override = default;
  std::list<Entry>& bucketOf(const std::string& name) { return m_buckets[templateNameHash(name) % c_bucketCount]; }
  // The entry the template was filed under; a template command (the game's
  // id) may have changed its id since.
  std::map<uint32_t, IObjectTemplate*>::iterator filedEntryOf(IObjectTemplate* objectTemplate);

  std::map<uint32_t, IObjectTemplate*> m_templatesById;
  std::map<uint32_t, std::string> m_sourceFileById;
  int32_t m_nextTemplateId = 0;
  std::list<IObjectTemplate*> m_templateList;
  std::map<uint32_t, std::string> m_typeNames;
  std::vector<std::list<Entry>> m_buckets;
  IObjectTemplate* m_activeTemplate = nullptr;
};

}  // namespace orka::tes2::world
