#pragma once
// The editor module: registers the editor batches of the console objects
// Object and ObjectTemplate.
#include "engine/core/ConsoleCommand.h"
#include "engine/core/ModuleBase.h"

namespace orka::tes2::tool {

ConsoleCommandList& editorCommandBatch();

class EditorModule final : public RefCountedModule {
 public:
  void getClassList(std::vector<ClassEntry>&) override {}
  bool init() override;
  bool shutdown() override { return true; }
};

IModule* createEditorModule();

}  // namespace orka::tes2::tool
