#include "engine/tool/EditorModule.h"

#include "engine/core/ConsoleDictionary.h"

namespace orka::tes2::tool {

ConsoleCommandList& editorCommandBatch() { return getModuleCommandList("editor"); }

bool EditorModule::init() {
  consoleDictionary().registerCommands(editorCommandBatch());
  return true;
}

IModule* createEditorModule() { return new EditorModule(); }

}  // namespace orka::tes2::tool
