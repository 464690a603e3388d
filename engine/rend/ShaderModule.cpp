#include "engine/rend/ShaderModule.h"

#include "engine/core/ModuleBase.h"
#include "engine/rend/ShaderHandler.h"
#include "engine/rend/ShaderManager.h"

namespace orka::tes2 {

namespace {

class ShaderModule final : public RefCountedModule {
 public:
  void getClassList(std::vector<ClassEntry>& list) override {
    list.push_back({CLSID_ShaderManager, "orka.tes2.rend.ShaderManager.Standard", &createObject<ShaderManager>});
    list.push_back({CLSID_ShaderHandler, "orka.tes2.rend.ShaderHandler.Standard", &createObject<ShaderHandler>});
  }
};

}  // namespace

IModule* createShaderModule() { return new ShaderModule(); }

}  // namespace orka::tes2
