#include "engine/geom/GeometryTemplateManager.h"

#include "engine/core/ClassManager.h"
#include "engine/core/StringUtil.h"
#include "engine/geom/IGeometryTemplate.h"
#include "engine/io/IStream.h"
#include "engine/io/OldConsole.h"

namespace orka::tes2::geom {

Hook<IGeometryTemplateManager*> g_geometryTemplateManager{"g_geometryTemplateManager"};

namespace {

const char c_templateClassPrefix[] = "orka.tes2.geom.GeometryTemplate.";

void writeText(io::IBasicStream* out, const std::string& text) {
  if (out && !text.empty()) out->write(text.data(), static_cast<uint32_t>(text.size()));
}

}  // namespace

bool GeometryTemplateManager::NoCaseLess::operator()(const std::string& a,
                                                     const std::string& b) const {
  return compareNoCase(a, b) < 0;
}

GeometryTemplateManager::GeometryTemplateManager() = default;

GeometryTemplateManager::~GeometryTemplateManager() {
  setActiveTemplate(nullptr);
  releaseGeometries();
  for (auto& [name, geometryTemplate] : m_templates) releaseTemplate(geometryTemplate);
  m_templates.clear();
}

IBase* GeometryTemplateManager::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_IGeometryTemplateManager)
    return static_cast<IGeometryTemplateManager*>(this);
  if (iid == IID_IScriptWriter) return static_cast<IScriptWriter*>(this);
  return nullptr;
}

void GeometryTemplateManager::releaseTemplate(IGeometryTemplate* geometryTemplate) {
  if (geometryTemplate && geometryTemplate->release() == 0) m_origins.erase(geometryTemplate);
}

void GeometryTemplateManager::addTemplate(IGeometryTemplate* geometryTemplate,
                                          const std::string& name) {
  if (!geometryTemplate) return;
  geometryTemplate->addRef();
  auto it = m_templates.find(name);
  if (it != m_templates.end()) {
    releaseTemplate(it->second);
    it->second = geometryTemplate;
  } else {
    m_templates.emplace(name, geometryTemplate);
  }
  geometryTemplate->setName(name);
  setActiveTemplate(geometryTemplate);
}

IGeometryTemplate* GeometryTemplateManager::createTemplate(ClassId classId,
                                                           const std::string& name) {
  IGeometryTemplate* created = nullptr;
  if (m_templates.find(name) == m_templates.end() && g_classManager)
    created = static_cast<IGeometryTemplate*>(
        g_classManager->createInstance(classId, IID_IGeometryTemplate, nullptr));
  if (!created) {
    setActiveTemplate(nullptr);
    return nullptr;
  }
  m_templates.emplace(name, created);  // the table keeps the creation reference
  created->setUsed(false);
  created->setName(name);
  setActiveTemplate(created);
  // A new object: whatever entry its address carries belonged to a dead one.
  m_origins.erase(created);
  io::OldConsole* console = io::getMainConsole();
  if (console && !console->getCurrentScript().empty())
    m_origins.emplace(created, console->getCurrentScript());
  return created;
}

IGeometryTemplate* GeometryTemplateManager::getTemplate(const std::string& name) {
  auto it = m_templates.find(name);
  if (it != m_templates.end()) {
    it->second->setUsed(true);
    return it->second;
  }
  size_t colon = name.find(':');
  if (colon == std::string::npos || !g_classManager) return nullptr;
  ClassId classId = 0;
  if (!g_classManager->getClassId(c_templateClassPrefix + name.substr(0, colon), classId))
    return nullptr;
  IGeometryTemplate* created = createTemplate(classId, name);
  if (!created) return nullptr;
  auto* file = static_cast<IFileTemplate*>(created->queryInterface(IID_IFileTemplate));
  if (!file || !file->setFile(name.substr(colon + 1))) return nullptr;
  created->setUsed(true);
  return created;
}

void GeometryTemplateManager::setActiveTemplate(IGeometryTemplate* geometryTemplate) {
  if (geometryTemplate) geometryTemplate->addRef();
  IGeometryTemplate* previous = m_active;
  m_active = geometryTemplate;
  releaseTemplate(previous);
}

void GeometryTemplateManager::deleteAll() {
  setActiveTemplate(nullptr);
  auto templates = std::move(m_templates);
  m_templates.clear();
  for (auto& [name, geometryTemplate] : templates) releaseTemplate(geometryTemplate);
}

const std::vector<IGeometryTemplate*>& GeometryTemplateManager::getUsedTemplates() {
  m_used.clear();
  for (auto& [name, geometryTemplate] : m_templates)
    if (geometryTemplate->isUsed()) m_used.push_back(geometryTemplate);
  return m_used;
}

std::string GeometryTemplateManager::getTemplateFile(IGeometryTemplate* geometryTemplate) {
  auto it = m_origins.find(geometryTemplate);
  return it == m_origins.end() ? std::string() : it->second;
}

void GeometryTemplateManager::createGeometries() {
  for (auto& [name, geometryTemplate] : m_templates) {
    IGeometry* geometry = geometryTemplate->createGeometry();
    if (geometry) m_geometries.push_back(geometry);  // the creation reference is ours
  }
}

void GeometryTemplateManager::releaseGeometries() {
  auto geometries = std::move(m_geometries);
  m_geometries.clear();
  for (IGeometry* geometry : geometries) geometry->release();
}

bool GeometryTemplateManager::writeScript(io::IBasicStream* out) {
  for (auto& [name, geometryTemplate] : m_templates) {
    writeText(out, "rem\nrem *** " + geometryTemplate->getName() + " ***\nrem\n");
    auto* writer = static_cast<IScriptWriter*>(geometryTemplate->queryInterface(IID_IScriptWriter));
    if (writer)
      writer->writeScript(out);
    else
      writeText(out, "rem Geometry template doesn't support saving to console!\n");
  }
  return true;
}

}  // namespace orka::tes2::geom
