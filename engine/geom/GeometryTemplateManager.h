#pragma once
// Keeps every geometry template of the process under a case-insensitive name,
// tracks the active template, creates templates by type and from
// "Type:file" names, and writes all of them back as console script.
#include <map>
#include <string>
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/geom/IGeometryTemplateManager.h"
#include "engine/geom/IScriptWriter.h"

namespace orka::tes2::geom {

class IGeometry;

class GeometryTemplateManager final : public RefCounted<IGeometryTemplateManager, IScriptWriter> {
 public:
  GeometryTemplateManager();
  IBase* queryInterface(InterfaceId iid) override;

  void addTemplate(IGeometryTemplate* geometryTemplate, const std::string& name) override;
  IGeometryTemplate* createTemplate(ClassId classId, const std::string& name) override;
  IGeometryTemplate* getTemplate(const std::string& name) override;
  void setActiveTemplate(IGeometryTemplate* geometryTemplate) override;
  IGeometryTemplate* getActiveTemplate() override { return m_active; }
  void deleteAll() override;
  const std::vector<IGeometryTemplate*>& getUsedTemplates() override;
  std::string getTemplateFile(IGeometryTemplate* geometryTemplate) override;
  void createGeometries() override;
  void releaseGeometries() override;

  bool writeScript(io::IBasicStream* out) override;

 private:
  struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const;
  };
  ~GeometryTemplateManager() override;
  // Drops the origin entry of a template that leaves the table for good, so
  // a later template at the same address starts without one.
  void releaseTemplate(IGeometryTemplate* geometryTemplate);

  std::map<std::string, IGeometryTemplate*, NoCaseLess> m_templates;
  std::map<IGeometryTemplate*, std::string> m_origins;
  IGeometryTemplate* m_active = nullptr;
  std::vector<IGeometry*> m_geometries;
  std::vector<IGeometryTemplate*> m_used;
};

}  // namespace orka::tes2::geom
