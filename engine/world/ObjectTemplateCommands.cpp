// The world batch of ObjectTemplate: name, create, listTemplateClasses and the
// template flag switches of the active template.
#include "engine/world/IObjectTemplate.h"
#include "engine/world/TemplateReference.h"
#include "engine/world/WorldModule.h"

namespace orka::tes2::world {

namespace {

IObjectTemplate* activeTemplate() {
  return g_objectTemplateManager ? g_objectTemplateManager->getActiveTemplate() : nullptr;
}
bool hasActiveTemplate() { return activeTemplate() != nullptr; }

ConsoleObject s_objectTemplate("ObjectTemplate", c_fullAccess);

ConsoleFunction s_name(
    worldCommandBatch(), "name", CKReadOnlyProperty, "std::string", {}, 0, 0,
    [](ConsoleFunction& c) { c.setResultText(activeTemplate()->getName()); }, &hasActiveTemplate, true);
ConsoleFunction s_create(
    worldCommandBatch(), "create", CKMethod, "IObjectTemplate*", {"std::string", "std::string"}, 2, 2,
    [](ConsoleFunction& c) {
      IObjectTemplate* created =
          g_objectTemplateManager ? g_objectTemplateManager->createTemplateOfType(c.argText(0), c.argText(1)) : nullptr;
      c.setResultText(writeObjectTemplate(created));
    });
ConsoleFunction s_listTemplateClasses(
    worldCommandBatch(), "listTemplateClasses", CKMethod, "std::string", {}, 0, 0, [](ConsoleFunction& c) {
      std::vector<std::pair<ClassId, std::string>> types;
      if (g_objectTemplateManager) g_objectTemplateManager->listTemplateTypeNames(types);
      std::string text;
      for (const auto& entry : types) text += entry.second + "\n";
      c.setResultText(text);
    });

template <uint32_t Bit>
void getFlag(ConsoleFunction& c) {
  c.setResultBool((activeTemplate()->getFlags() & Bit) != 0);
}
template <uint32_t Bit>
void setFlag(ConsoleFunction& c) {
  if (c.argBool(0))
    activeTemplate()->setFlags(Bit, 0);
  else
    activeTemplate()->setFlags(0, Bit);
}

#define TEMPLATE_FLAG(name, bit) \
  ConsoleFunction s_##name(worldCommandBatch(), #name, CKProperty, "bool", &getFlag<bit>, &setFlag<bit>, \
                           &hasActiveTemplate, true);
TEMPLATE_FLAG(saveInSeparateFile, TFSaveInSeparateFile)
TEMPLATE_FLAG(createNotInGrid, TFCreateNotInGrid)
TEMPLATE_FLAG(createInvisible, TFCreateInvisible)
TEMPLATE_FLAG(createVisibleInEditor, TFCreateVisibleInEditor)
TEMPLATE_FLAG(isNotSaveable, TFNotSaveable)
TEMPLATE_FLAG(templateHasBeenUsed, TFUsed)
TEMPLATE_FLAG(preCacheObject, TFPreCacheObject)
TEMPLATE_FLAG(removeAtRestart, TFRemoveAtRestart)

}  // namespace

}  // namespace orka::tes2::world
