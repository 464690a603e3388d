#include "engine/geom/GeometryTemplateCommands.h"

#include "engine/core/Hook.h"
#include "engine/core/ClassManager.h"
#include "engine/core/ConsoleCommand.h"
#include "engine/geom/GeomLog.h"
#include "engine/geom/IGeometryTemplate.h"
#include "engine/geom/IGeometryTemplateManager.h"
#include "engine/geom/IScriptWriter.h"
#include "engine/io/FileInfo.h"
#include "engine/io/MemoryStream.h"
#include "engine/io/OldConsole.h"
#include "engine/io/StreamHolder.h"
#include "engine/iofile/PathSafety.h"

namespace orka::tes2::geom {

namespace {

Hook<ActiveGeometrySource> s_activeGeometry{"setActiveGeometrySource"};

const char* templateText(IGeometryTemplate* geometryTemplate) {
  return geometryTemplate ? geometryTemplate->getName().c_str() : "No geometry template";
}

IGeometryTemplate* firstWordTemplate(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos || !g_geometryTemplateManager) return nullptr;
  size_t end = text.find_first_of(" \t", begin);
  return g_geometryTemplateManager->getTemplate(text.substr(begin, end - begin));
}

bool saveAll(const std::string& fileName) {
  // The name comes from a script or a player: it stays inside the game's tree.
  if (!io::isPathInsideGameTree(fileName)) {
    ORKA_GEOM_ERROR << "GeometryTemplate.saveAll: " << fileName
                    << " is outside the game's folders";
    return false;
  }
  io::StreamHolder file;
  if (!file.open(fileName, io::FCCreateAlways, io::FAWrite, 0)) return false;
  auto* writer = g_geometryTemplateManager
                     ? static_cast<IScriptWriter*>(
                           g_geometryTemplateManager->queryInterface(IID_IScriptWriter))
                     : nullptr;
  return writer && writer->writeScript(file.get());
}

std::string printScript() {
  IGeometryTemplate* active =
      g_geometryTemplateManager ? g_geometryTemplateManager->getActiveTemplate() : nullptr;
  auto* writer = active ? static_cast<IScriptWriter*>(active->queryInterface(IID_IScriptWriter))
                        : nullptr;
  if (!writer) return {};
  auto* stream = new io::MemoryStream();
  writer->writeScript(static_cast<io::IMemoryStream*>(stream));
  std::string text(reinterpret_cast<const char*>(stream->getBuffer()), stream->getSize());
  stream->release();
  size_t nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
  return text;
}

bool hasManager() { return g_geometryTemplateManager != nullptr; }

bool hasActiveTemplate() {
  IGeometryTemplate* active = hasManager() ? g_geometryTemplateManager->getActiveTemplate() : nullptr;
  return active && active->queryInterface(IID_IGeometryTemplate);
}

bool hasActiveGeometry() { return s_activeGeometry && s_activeGeometry(); }

ConsoleObject s_geometryTemplateObject("GeometryTemplate", c_fullAccess);
ConsoleFunction s_create(getModuleCommandList("geom"), "create", CKMethod, "IGeometryTemplate*",
                         {"std::string", "std::string"}, 2, 2, [](ConsoleFunction& call) {
                           call.setResultText(templateText(
                               createGeometryTemplate(call.argText(0), call.argText(1))));
                         });
ConsoleFunction s_saveAll(getModuleCommandList("geom"), "saveAll", CKMethod, "bool",
                          {"std::string"}, 0, 1, [](ConsoleFunction& call) {
                            call.setResultBool(saveAll(call.argumentCount() > 0
                                                           ? call.argText(0)
                                                           : std::string(c_defaultTemplateScript)));
                          });
ConsoleFunction s_printScript(getModuleCommandList("geom"), "printScript", CKMethod,
                              "std::string", {}, 0, 0,
                              [](ConsoleFunction& call) { call.setResultText(printScript()); });
ConsoleFunction s_deleteAll(getModuleCommandList("geom"), "deleteAll", CKMethod, "void", {}, 0, 0,
                            [](ConsoleFunction&) { g_geometryTemplateManager->deleteAll(); },
                            hasManager);
ConsoleFunction s_active(
    getModuleCommandList("geom"), "active", CKProperty, "IGeometryTemplate*",
    [](ConsoleFunction& call) {
      call.setResultText(templateText(g_geometryTemplateManager->getActiveTemplate()));
    },
    [](ConsoleFunction& call) {
      g_geometryTemplateManager->setActiveTemplate(firstWordTemplate(call.argText(0)));
    },
    hasManager);
ConsoleFunction s_name(getModuleCommandList("geom"), "name", CKReadOnlyProperty, "std::string",
                       {}, 0, 0,
                       [](ConsoleFunction& call) {
                         call.setResultText(g_geometryTemplateManager->getActiveTemplate()->getName());
                       },
                       hasActiveTemplate);

ConsoleObject s_objectObject("Object", c_fullAccess);
ConsoleFunction s_objectTemplate(getModuleCommandList("geom"), "geometry.template",
                                 CKReadOnlyProperty, "IGeometryTemplate*", {}, 0, 0,
                                 [](ConsoleFunction& call) {
                                   call.setResultText(
                                       templateText(s_activeGeometry()->getTemplate()));
                                 },
                                 hasActiveGeometry);

}  // namespace

void setActiveGeometrySource(ActiveGeometrySource source) { s_activeGeometry = source; }

IGeometry* activeGeometry() { return s_activeGeometry ? s_activeGeometry() : nullptr; }

IGeometryTemplate* createGeometryTemplate(const std::string& type, const std::string& name) {
  ClassId classId = 0;
  if (g_classManager &&
      g_classManager->getClassId("orka.tes2.geom.GeometryTemplate." + type, classId))
    return g_geometryTemplateManager ? g_geometryTemplateManager->createTemplate(classId, name)
                                     : nullptr;
  io::OldConsole* console = io::getMainConsole();
  if (console && !console->getWorkingPath().empty())
    ORKA_GEOM_ERROR << "GeometryTemplate type:" << type
                    << " not found. File that fails:" << console->getWorkingPath();
  return nullptr;
}

}  // namespace orka::tes2::geom
