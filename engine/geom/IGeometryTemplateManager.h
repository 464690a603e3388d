#pragma once
// The process-wide table of geometry templates by case-insensitive name, with
// the active template the geometry console commands address.
#include <string>
#include <vector>

#include "engine/core/Hook.h"
#include "engine/core/IBase.h"

namespace orka::tes2::geom {

class IGeometryTemplate;

constexpr InterfaceId IID_IGeometryTemplateManager = 0x95ad62fc;
constexpr ClassId CLSID_GeometryTemplateManager = 0x72f091fd;

class IGeometryTemplateManager : public IBase {
 public:
  // Files the template under name (releasing what was there), takes a
  // reference, names it and makes it active. Null does nothing.
  virtual void addTemplate(IGeometryTemplate* geometryTemplate, const std::string& name) = 0;
  // Null when the name is taken or the class unknown; the active template is then none.
  virtual IGeometryTemplate* createTemplate(ClassId classId, const std::string& name) = 0;
  // The template of that name, or one made from "Type:file"; null otherwise.
  virtual IGeometryTemplate* getTemplate(const std::string& name) = 0;
  virtual void setActiveTemplate(IGeometryTemplate* geometryTemplate) = 0;
  // No reference added.
  virtual IGeometryTemplate* getActiveTemplate() = 0;
  virtual void deleteAll() = 0;
  // Rebuilt by each call: the filed templates whose used flag is set, in name order.
  virtual const std::vector<IGeometryTemplate*>& getUsedTemplates() = 0;
  // The console script that was running when the template was created, or "".
  virtual std::string getTemplateFile(IGeometryTemplate* geometryTemplate) = 0;
  virtual void createGeometries() = 0;
  virtual void releaseGeometries() = 0;
};

// The "GeometryTemplateManager" singleton; null until the registry creates it.
extern Hook<IGeometryTemplateManager*> g_geometryTemplateManager;

}  // namespace orka::tes2::geom
