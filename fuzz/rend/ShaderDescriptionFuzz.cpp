// Shader description files from the fuzzer's bytes: tokenized and parsed with
// a builder that accepts every block and a second name that has none.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/RefCounted.h"
#include "engine/rend/IShaderManager.h"
#include "engine/rend/ShaderDescription.h"

namespace {

using namespace orka::tes2;

class FuzzShader final : public RefCounted<IShader> {
 public:
  IBase* queryInterface(InterfaceId iid) override { return iid == IID_IShader ? this : nullptr; }
  int getPassCount() override { return 1; }
  void beginPass(int) override {}
  void endPass(int) override {}
  bool isTranslucent() override { return false; }
};

class FuzzBuilder final : public RefCounted<ISubShaderBuilder> {
 public:
  IBase* queryInterface(InterfaceId iid) override { return iid == IID_ISubShaderBuilder ? this : nullptr; }
  std::string getName() override { return "StandardMesh"; }
  bool beginSubShader(const std::string& name, const std::string&) override { return name != "refuse"; }
  IShader* endSubShader() override { return new FuzzShader(); }
  void setString(const std::string&, const std::string&) override {}
  void setFloat(const std::string&, float) override {}
  void setInteger(const std::string&, int) override {}
  void setBool(const std::string&, bool) override {}
  void setVector(const std::string&, const Vec4&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzBuilder builder;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ParserException error;
  parseShaderDescription(
      tokenizeShaderText(text), "Fuzz/file.tsh",
      [](const std::string& name) -> ISubShaderBuilder* { return name == "StandardMesh" ? &builder : nullptr; },
      [](const std::string&, IShader* shader) { shader->release(); }, error);
  return 0;
}
