// The console of level of detail: Renderer.lodObjectDistanceLodFactor, the
// LodSelectorTemplate commands that make and fill selector templates and save
// them as "LodSelectorTemplates.con", and ObjectTemplate.lodSelector. Each
// console object is declared here, ahead of its own commands.
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/io/MemoryStream.h"
#include "engine/io/StreamHolder.h"
#include "engine/io/FileInfo.h"
#include "engine/iofile/PathSafety.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/LodObject.h"
#include "engine/world/LodSelectorTemplates.h"

namespace orka::tes2::world {

ConsoleCommandList& lodCommandList() { return getModuleCommandList("lod"); }

namespace {

constexpr char c_noTemplate[] = "No lod selector template";

std::string templateText(ILodSelectorTemplate* t) { return t ? t->getName() : std::string(c_noTemplate); }

ILodSelectorTemplate* readTemplate(const std::string& text) {
  std::istringstream in(text);
  std::string word;
  in >> word;
  return g_lodSelectorTemplateManager ? g_lodSelectorTemplateManager->findTemplate(word) : nullptr;
}

bool hasManager() { return g_lodSelectorTemplateManager != nullptr; }

template <InterfaceId Id>
bool activeAnswers() {
  ILodSelectorTemplate* t = g_lodSelectorTemplateManager ? g_lodSelectorTemplateManager->getActiveTemplate() : nullptr;
  return t && t->queryInterface(Id);
}

template <class Kind, InterfaceId Id>
Kind* active() {
  ILodSelectorTemplate* t = g_lodSelectorTemplateManager ? g_lodSelectorTemplateManager->getActiveTemplate() : nullptr;
  return t ? static_cast<Kind*>(t->queryInterface(Id)) : nullptr;
}

// The active template's own lines, without the banner.
std::string activeScript() {
  ILodSelectorTemplate* t = g_lodSelectorTemplateManager ? g_lodSelectorTemplateManager->getActiveTemplate() : nullptr;
  auto* writer = t ? static_cast<IScriptWriter*>(t->queryInterface(IID_IScriptWriter)) : nullptr;
  if (!writer) return {};
  auto* stream = new io::MemoryStream();
  writer->writeScript(static_cast<io::IMemoryStream*>(stream));
  std::string text(reinterpret_cast<const char*>(stream->getBuffer()), stream->getSize());
  stream->release();
  return text;
}

bool saveAll(const std::string& file) {
  if (!io::isPathInsideGameTree(file)) {
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "LodSelectorTemplate.saveAll refused a path outside the game folders: " << file;
    return false;
  }
  io::StreamHolder stream;
  if (!stream.open(file, io::FCCreateAlways, io::FAWrite, 0)) return false;
  auto* writer = g_lodSelectorTemplateManager
                     ? static_cast<IScriptWriter*>(g_lodSelectorTemplateManager->queryInterface(IID_IScriptWriter))
                     : nullptr;
  return !writer || writer->writeScript(stream.get());
}

ConsoleObject s_renderer("Renderer", c_fullAccess);

ConsoleVariableProperty s_lodObjectDistanceLodFactor(lodCommandList(), "lodObjectDistanceLodFactor",
                                                     &lodObjectDistanceLodFactor);

ConsoleObject s_lodSelectorTemplate("LodSelectorTemplate", c_fullAccess);

ConsoleFunction s_saveAll(lodCommandList(), "saveAll", CKMethod, "bool", {"std::string"}, 0, 1,
                          [](ConsoleFunction& c) {
                            c.setResultBool(saveAll(c.argumentCount() ? c.argText(0) : "LodSelectorTemplates.con"));
                          });
ConsoleFunction s_create(lodCommandList(), "create", CKMethod, "ILodSelectorTemplate*", {"std::string", "std::string"},
                         2, 2, [](ConsoleFunction& c) {
                           ILodSelectorTemplate* made = nullptr;
                           ClassId classId = 0;
                           if (g_lodSelectorTemplateManager && g_classManager &&
                               g_classManager->getClassId(c_lodSelectorClassPrefix + c.argText(0), classId))
                             made = g_lodSelectorTemplateManager->createTemplate(classId, c.argText(1));
                           c.setResultText(templateText(made));
                         });
ConsoleFunction s_printScript(lodCommandList(), "printScript", CKMethod, "std::string", {}, 0, 0,
                              [](ConsoleFunction& c) { c.setResultText(activeScript()); });
ConsoleFunction s_deleteAll(
    lodCommandList(), "deleteAll", CKMethod, "void", {}, 0, 0,
    [](ConsoleFunction&) { g_lodSelectorTemplateManager->deleteAll(); }, &hasManager, true);
ConsoleFunction s_active(
    lodCommandList(), "active", CKProperty, "ILodSelectorTemplate*",
    [](ConsoleFunction& c) { c.setResultText(templateText(g_lodSelectorTemplateManager->getActiveTemplate())); },
    [](ConsoleFunction& c) { g_lodSelectorTemplateManager->setActiveTemplate(readTemplate(c.argText(0))); },
    &hasManager, true);
ConsoleFunction s_name(
    lodCommandList(), "name", CKReadOnlyProperty, "std::string", {}, 0, 0,
    [](ConsoleFunction& c) { c.setResultText(active<ILodSelectorTemplate, IID_ILodSelectorTemplate>()->getName()); },
    &activeAnswers<IID_ILodSelectorTemplate>, true);
ConsoleFunction s_path(
    lodCommandList(), "path", CKProperty, "std::string",
    [](ConsoleFunction& c) { c.setResultText(active<ILodSelectorTemplate, IID_ILodSelectorPath>()->getPath()); },
    [](ConsoleFunction& c) { active<ILodSelectorTemplate, IID_ILodSelectorPath>()->setPath(c.argText(0)); },
    &activeAnswers<IID_ILodSelectorPath>, true);

// The kind commands: one set per kind, each reaching its template through the active one.
template <class Kind, InterfaceId Id>
struct KindCommands {
  static void add(ConsoleFunction& c) {
    if (Kind* t = active<Kind, Id>()) t->addLodDistance(c.argFloat(0));
  }
  static void compare(ConsoleFunction& c) {
    if (Kind* t = active<Kind, Id>()) t->addLodComparison(c.argFloat(0));
  }
  static void distanceAt(ConsoleFunction& c) {
    if (Kind* t = active<Kind, Id>()) c.setResultFloat(t->getLodDistance(c.argInt(0)));
  }
  static void comparisonAt(ConsoleFunction& c) {
    if (Kind* t = active<Kind, Id>()) c.setResultFloat(t->getLodComparison(c.argInt(0)));
  }
  static void levels(ConsoleFunction& c) {
    if (Kind* t = active<Kind, Id>()) c.setResultInt(t->getLodLevelCount());
  }
};

using Distance = KindCommands<IDistanceSelectorTemplate, IID_IDistanceSelectorTemplate>;
using Compare = KindCommands<ICompareSelectorTemplate, IID_ICompareSelectorTemplate>;
using DistCompare = KindCommands<IDistCompareSelectorTemplate, IID_IDistCompareSelectorTemplate>;
using DistCompare2 = KindCommands<IDistCompareSelector2Template, IID_IDistCompareSelector2Template>;

#define KIND_METHOD(var, name, kind, id, result, args, count, call)                                       \
  ConsoleFunction var(lodCommandList(), name, CKMethod, result, args, count, count, &kind::call, &activeAnswers<id>, \
                      true);

KIND_METHOD(s_addLodDistance, "addLodDistance", Distance, IID_IDistanceSelectorTemplate, "void", {"float"}, 1, add)
KIND_METHOD(s_getLodDistance, "getLodDistance", Distance, IID_IDistanceSelectorTemplate, "float", {"int"}, 1, distanceAt)
KIND_METHOD(s_getLodLevelCount, "getLodLevelCount", Distance, IID_IDistanceSelectorTemplate, "int", {}, 0, levels)
KIND_METHOD(s_addLodComparison, "addLodComparison", Compare, IID_ICompareSelectorTemplate, "void", {"float"}, 1, compare)
KIND_METHOD(s_getLodComparison, "getLodComparison", Compare, IID_ICompareSelectorTemplate, "float", {"int"}, 1,
            comparisonAt)
KIND_METHOD(s_getLodLevelCount2, "getLodLevelCount", Compare, IID_ICompareSelectorTemplate, "int", {}, 0, levels)
KIND_METHOD(s_addLodComparison3, "addLodComparison", DistCompare, IID_IDistCompareSelectorTemplate, "void", {"float"},
            1, compare)
KIND_METHOD(s_addLodDistance3, "addLodDistance", DistCompare, IID_IDistCompareSelectorTemplate, "void", {"float"}, 1,
            add)
KIND_METHOD(s_getLodComparison3, "getLodComparison", DistCompare, IID_IDistCompareSelectorTemplate, "float", {"int"},
            1, comparisonAt)
KIND_METHOD(s_getLodLevelCount3, "getLodLevelCount", DistCompare, IID_IDistCompareSelectorTemplate, "int", {}, 0,
            levels)
KIND_METHOD(s_addLodComparison4, "addLodComparison", DistCompare2, IID_IDistCompareSelector2Template, "void",
            {"float"}, 1, compare)
KIND_METHOD(s_addLodDistance4, "addLodDistance", DistCompare2, IID_IDistCompareSelector2Template, "void", {"float"},
            1, add)
KIND_METHOD(s_getLodDistance4, "getLodDistance", DistCompare2, IID_IDistCompareSelector2Template, "float", {"int"}, 1,
            distanceAt)
KIND_METHOD(s_getLodLevelCount4, "getLodLevelCount", DistCompare2, IID_IDistCompareSelector2Template, "int", {}, 0,
            levels)
ConsoleFunction s_hasDestroyedLod(
    lodCommandList(), "hasDestroyedLod", CKProperty, "bool",
    [](ConsoleFunction& c) {
      c.setResultBool(active<IDistCompareSelector2Template, IID_IDistCompareSelector2Template>()->hasDestroyedLod());
    },
    [](ConsoleFunction& c) {
      active<IDistCompareSelector2Template, IID_IDistCompareSelector2Template>()->setHasDestroyedLod(c.argBool(0));
    },
    &activeAnswers<IID_IDistCompareSelector2Template>, true);

ConsoleObject s_objectTemplate("ObjectTemplate", c_fullAccess);

ILodObjectTemplate* activeLodTemplate() {
  IObjectTemplate* t = g_objectTemplateManager ? g_objectTemplateManager->getActiveTemplate() : nullptr;
  return t ? static_cast<ILodObjectTemplate*>(t->queryInterface(IID_ILodObjectTemplate)) : nullptr;
}

ConsoleFunction s_lodSelector(
    lodCommandList(), "lodSelector", CKProperty, "std::string",
    [](ConsoleFunction& c) { c.setResultText(activeLodTemplate()->getLodSelectorName()); },
    [](ConsoleFunction& c) { activeLodTemplate()->setLodSelectorName(c.argText(0)); },
    [] { return activeLodTemplate() != nullptr; }, true);

}  // namespace

}  // namespace orka::tes2::world
