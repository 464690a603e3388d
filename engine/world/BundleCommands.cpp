// The child-list commands of bundle templates; a left-out index means the
// active child.
#include "engine/core/Angles.h"
#include "engine/world/BundleTemplate.h"
#include "engine/world/TemplateProperty.h"

namespace orka::tes2::world {

namespace {

ConsoleObject s_objectTemplate("ObjectTemplate", c_fullAccess);

BundleTemplate* bundle(IObjectTemplate* t) { return static_cast<BundleTemplate*>(t); }

int32_t indexArg(ConsoleFunction& c, int position) {
  return c.argumentCount() > position ? c.argInt(position) : g_activeChildIndex;
}

TemplateProperty s_listTemplates("listTemplates", CLSID_BundleTemplate, "std::string", {}, 0, 0,
                                 [](ConsoleFunction& c, IObjectTemplate* t) {
                                   std::string text;
                                   int32_t index = 0;
                                   for (const BundleChildEntry& e : bundle(t)->children())
                                     text += std::to_string(index++) + " " + e.templateName + "\n";
                                   c.setResultText(text);
                                 });
TemplateProperty s_clearTemplateList("clearTemplateList", CLSID_BundleTemplate, "void", {}, 0, 0,
                                     [](ConsoleFunction&, IObjectTemplate* t) { bundle(t)->clearChildren(); });
TemplateProperty s_getTemplate("getTemplate", CLSID_BundleTemplate, "std::string", {"int"}, 0, 1,
                               [](ConsoleFunction& c, IObjectTemplate* t) {
                                 c.setResultText(bundle(t)->getChildTemplateName(indexArg(c, 0)));
                               });
TemplateProperty s_addTemplate("addTemplate", CLSID_BundleTemplate, "void", {"std::string"}, 1, 1,
                               [](ConsoleFunction& c, IObjectTemplate* t) { bundle(t)->addTemplate(c.argText(0)); });
TemplateProperty s_removeTemplate("removeTemplate", CLSID_BundleTemplate, "void", {"int"}, 1, 1,
                                  [](ConsoleFunction& c, IObjectTemplate* t) { bundle(t)->removeTemplate(c.argInt(0)); });
TemplateProperty s_setActiveTemplate("setActiveTemplate", CLSID_BundleTemplate, "void", {"int"}, 1, 1,
                                     [](ConsoleFunction& c, IObjectTemplate* t) {
                                       if (bundle(t)->entry(c.argInt(0))) g_activeChildIndex = c.argInt(0);
                                     });
TemplateProperty s_setRandomGeometries("setRandomGeometries", CLSID_BundleTemplate, "void", {"int", "int"}, 1, 2,
                                       [](ConsoleFunction& c, IObjectTemplate* t) {
                                         if (BundleChildEntry* e = bundle(t)->entry(indexArg(c, 1)))
                                           e->randomGeometries = c.argInt(0);
                                       });
TemplateProperty s_setPosition("setPosition", CLSID_BundleTemplate, "void", {"Math::Vec3", "int"}, 1, 2,
                               [](ConsoleFunction& c, IObjectTemplate* t) {
                                 if (BundleChildEntry* e = bundle(t)->entry(indexArg(c, 1)))
                                   e->transform.setRow(3, c.argVec3(0), 1.0f);
                               });
TemplateProperty s_setRotation("setRotation", CLSID_BundleTemplate, "void", {"Math::Vec3", "int"}, 1, 2,
                               [](ConsoleFunction& c, IObjectTemplate* t) {
                                 if (BundleChildEntry* e = bundle(t)->entry(indexArg(c, 1))) {
                                   e->transform.setRotationIdentity();
                                   e->transform.rotateByAngles(c.argVec3(0));
                                 }
                               });
TemplateProperty s_getPosition("getPosition", CLSID_BundleTemplate, "Math::Vec3", {"int"}, 0, 1,
                               [](ConsoleFunction& c, IObjectTemplate* t) {
                                 BundleChildEntry* e = bundle(t)->entry(indexArg(c, 0));
                                 c.setResultVec3(e ? e->transform.row(3) : Vec3{});
                               });
TemplateProperty s_getRotation("getRotation", CLSID_BundleTemplate, "Math::Vec3", {"int"}, 0, 1,
                               [](ConsoleFunction& c, IObjectTemplate* t) {
                                 BundleChildEntry* e = bundle(t)->entry(indexArg(c, 0));
                                 c.setResultVec3(e ? getRotationFromMatrix(e->transform) : Vec3{});
                               });
TemplateProperty s_setExplodePartAtDestroy("setExplodePartAtDestroy", CLSID_BundleTemplate, "void", {"bool"}, 1, 1,
                                           [](ConsoleFunction& c, IObjectTemplate* t) {
                                             bundle(t)->explodePartAtDestroy = c.argBool(0);
                                           });

}  // namespace

}  // namespace orka::tes2::world
