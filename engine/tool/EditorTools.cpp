#include "engine/tool/EditorTools.h"

namespace orka::tes2::tool {

namespace {

// A module that lists one tool class.
class ToolModule final : public RefCountedModule {
 public:
  explicit ToolModule(ClassEntry entry) : m_entry(entry) {}
  void getClassList(std::vector<ClassEntry>& list) override { list.push_back(m_entry); }

 private:
  ClassEntry m_entry;
};

}  // namespace

IModule* createBenchmarkModule() {
  return new ToolModule({CLSID_ToolBenchmark, "orka.tes2.tool.Benchmark", &createObject<ToolBenchmark>});
}

IModule* createObjectAssemblerModule() {
  return new ToolModule(
      {CLSID_ToolObjectAssembler, "orka.tes2.tool.ObjectAssembler", &createObject<ToolObjectAssembler>});
}

IModule* createObjectEditorModule() {
  return new ToolModule({CLSID_ToolObjectEditor, "orka.tes2.tool.ObjectEditor", &createObject<ToolObjectEditor>});
}

}  // namespace orka::tes2::tool
