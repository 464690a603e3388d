// The editor batches of the console objects Object and ObjectTemplate.
#include "engine/tool/Editor.h"
#include "engine/tool/EditorModule.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/TemplateReference.h"
#include "engine/world/WorldFunctions.h"

namespace orka::tes2::tool {

namespace {

using namespace world;

IObjectTemplate* activeTemplate() {
  return g_objectTemplateManager ? g_objectTemplateManager->getActiveTemplate() : nullptr;
}
IObject* activeObject() { return g_objectManager ? g_objectManager->getActiveObject() : nullptr; }

// The argument, or the active one when it is left out.
IObjectTemplate* templateArgument(ConsoleFunction& c) {
  return c.argumentCount() == 0 ? activeTemplate() : readObjectTemplate(c.argText(0));
}
IObject* objectArgument(ConsoleFunction& c) {
  return c.argumentCount() == 0 ? activeObject() : readObjectReference(c.argText(0));
}

constexpr const char* c_object = "world::IObject*";
constexpr const char* c_template = "const world::IObjectTemplate*";

ConsoleObject s_objectDeclaration("Object", c_fullAccess);

ConsoleFunction s_create(editorCommandBatch(), "create", CKMethod, c_object, {c_template, "Pos3", "Vec3"}, 0, 3,
                         [](ConsoleFunction& c) {
                           IObjectTemplate* t = templateArgument(c);
                           IObject* made = c.argumentCount() <= 1   ? editor().createObjectDefault(t)
                                           : c.argumentCount() == 2 ? editor().createObjectAt(t, c.argVec3(1))
                                                                    : editor().createObject(t, c.argVec3(1), c.argVec3(2));
                           c.setResultText(writeObjectReference(made));
                         });
ConsoleFunction s_active(
    editorCommandBatch(), "active", CKProperty, c_object,
    [](ConsoleFunction& c) { c.setResultText(writeObjectReference(activeObject())); },
    [](ConsoleFunction& c) { editor().setActiveObject(readObjectReference(c.argText(0))); });
ConsoleFunction s_info(editorCommandBatch(), "info", CKMethod, "std::string", {c_object}, 0, 1,
                       [](ConsoleFunction& c) { c.setResultText(editor().objectInfo(objectArgument(c))); });
ConsoleFunction s_delete(editorCommandBatch(), "delete", CKMethod, "void", {c_object}, 0, 1,
                         [](ConsoleFunction& c) { editor().deleteObject(objectArgument(c)); });
ConsoleFunction s_deleteAll(editorCommandBatch(), "deleteAll", CKMethod, "std::string", {}, 0, 0,
                            [](ConsoleFunction&) { editor().deleteAllObjects(); });
ConsoleFunction s_list(editorCommandBatch(), "list", CKMethod, "std::string", {}, 0, 0,
                       [](ConsoleFunction& c) { c.setResultText(editor().listObjects()); });
ConsoleFunction s_printScript(editorCommandBatch(), "printScript", CKMethod, "std::string", {c_object}, 0, 1,
                              [](ConsoleFunction& c) { c.setResultText(editor().printScript(objectArgument(c))); });
ConsoleFunction s_listObjectsOfTemplate(
    editorCommandBatch(), "listObjectsOfTemplate", CKMethod, "std::string", {c_template}, 0, 1,
    [](ConsoleFunction& c) { c.setResultText(editor().listObjectsOfTemplate(templateArgument(c))); });
ConsoleFunction s_start(editorCommandBatch(), "start", CKMethod, "void", {c_object}, 0, 1,
                        [](ConsoleFunction& c) { editor().startObject(objectArgument(c)); });
ConsoleFunction s_stop(editorCommandBatch(), "stop", CKMethod, "void", {c_object}, 0, 1,
                       [](ConsoleFunction& c) { editor().stopObject(objectArgument(c)); });
ConsoleFunction s_saveAll(editorCommandBatch(), "saveAll", CKMethod, "bool", {"std::string"}, 0, 1,
                          [](ConsoleFunction& c) {
                            std::string file = c.argumentCount() ? c.argText(0) : editor().objectSaveFile();
                            c.setResultBool(editor().saveAllObjects(file, false, false, false));
                          });
ConsoleFunction s_loadAll(editorCommandBatch(), "loadAll", CKMethod, "bool", {"std::string"}, 0, 1,
                          [](ConsoleFunction& c) {
                            std::string file = c.argumentCount() ? c.argText(0) : std::string("Objects.con");
                            c.setResultBool(editor().loadAllObjects(file, "level/"));
                          });
ConsoleFunction s_setObjectToGround(
    editorCommandBatch(), "setObjectToGround", CKMethod, "Vec3", {c_object}, 1, 1,
    [](ConsoleFunction& c) { c.setResultVec3(editor().setObjectToGround(objectArgument(c))); });
ConsoleFunction s_getGroundPos(editorCommandBatch(), "getGroundPos", CKMethod, "Vec3", {"Vec3"}, 1, 1,
                               [](ConsoleFunction& c) { c.setResultVec3(editor().getGroundPos(c.argVec3(0))); });
ConsoleFunction s_objectSaveFile(
    editorCommandBatch(), "defaultSaveFile", CKProperty, "std::string",
    [](ConsoleFunction& c) { c.setResultText(editor().objectSaveFile()); },
    [](ConsoleFunction& c) { editor().objectSaveFile() = c.argText(0); });

ConsoleObject s_templateDeclaration("ObjectTemplate", c_fullAccess);

ConsoleFunction s_templateActive(
    editorCommandBatch(), "active", CKProperty, c_template,
    [](ConsoleFunction& c) { c.setResultText(writeObjectTemplate(activeTemplate())); },
    [](ConsoleFunction& c) { editor().setActiveTemplate(readObjectTemplate(c.argText(0))); });
ConsoleFunction s_templateInfo(editorCommandBatch(), "info", CKMethod, "std::string", {c_template}, 0, 1,
                               [](ConsoleFunction& c) { c.setResultText(editor().templateInfo(templateArgument(c))); });
ConsoleFunction s_templateDelete(editorCommandBatch(), "delete", CKMethod, "void", {c_template}, 0, 1,
                                 [](ConsoleFunction& c) { editor().deleteTemplate(templateArgument(c)); });
ConsoleFunction s_templateUpdate(editorCommandBatch(), "update", CKMethod, "void", {c_template}, 0, 1,
                                 [](ConsoleFunction& c) { editor().updateTemplate(templateArgument(c)); });
ConsoleFunction s_templateUpdateAll(editorCommandBatch(), "updateAll", CKMethod, "void", {}, 0, 0,
                                    [](ConsoleFunction&) { editor().updateAllTemplates(); });
ConsoleFunction s_templateList(editorCommandBatch(), "list", CKMethod, "std::string", {"std::string"}, 0, 1,
                               [](ConsoleFunction& c) {
                                 c.setResultText(editor().listTemplates(c.argumentCount() ? c.argText(0) : ""));
                               });
ConsoleFunction s_templatePrintScript(
    editorCommandBatch(), "printScript", CKMethod, "std::string", {c_template}, 0, 1,
    [](ConsoleFunction& c) { c.setResultText(editor().printScript(templateArgument(c))); });
ConsoleFunction s_templateSaveAll(editorCommandBatch(), "saveAll", CKMethod, "bool", {}, 0, 0, [](ConsoleFunction& c) {
  c.setResultBool(editor().saveAllTemplates(editor().templateSaveFile()));
});
ConsoleFunction s_templateSave(editorCommandBatch(), "save", CKMethod, "bool", {c_template}, 0, 1,
                               [](ConsoleFunction& c) { c.setResultBool(editor().saveTemplate(templateArgument(c))); });
ConsoleFunction s_templateLoadAll(editorCommandBatch(), "loadAll", CKMethod, "bool", {}, 0, 0, [](ConsoleFunction& c) {
  c.setResultBool(editor().loadAllTemplates("ObjectTemplates.con", "object/"));
});
ConsoleFunction s_templateType(editorCommandBatch(), "type", CKMethod, "std::string", {c_template}, 0, 1,
                               [](ConsoleFunction& c) { c.setResultText(editor().templateType(templateArgument(c))); });
ConsoleFunction s_templateSaveFile(
    editorCommandBatch(), "defaultSaveFile", CKProperty, "std::string",
    [](ConsoleFunction& c) { c.setResultText(editor().templateSaveFile()); },
    [](ConsoleFunction& c) { editor().templateSaveFile() = c.argText(0); });

}  // namespace

}  // namespace orka::tes2::tool
