#pragma once
// The standard shader handler: reads shader description files on demand, one
// file per directory part of a shader name, and again when a file changes.
// Builders come from the shader manager. Main thread only.
#include <map>
#include <set>
#include <string>

#include "engine/core/RefCounted.h"
#include "engine/core/StringUtil.h"
#include "engine/io/IFileChangeManager.h"
#include "engine/rend/IShaderManager.h"

namespace orka::tes2 {

constexpr InterfaceId IID_IFileChangeListener = 0x3c7b54ff;

class ShaderHandler final : public RefCounted<IShaderHandler, io::IFileChangeListener> {
 public:
  ShaderHandler() = default;
  ~ShaderHandler() override;
  ShaderHandler(const ShaderHandler&) = delete;
  ShaderHandler& operator=(const ShaderHandler&) = delete;

  IBase* queryInterface(InterfaceId iid) override;
  IShader* getShader(const std::string& name) override;
  void refreshShader(const std::string&) override {}
  void clear() override;
  std::string getPrefix() override { return ""; }
  void fileChanged(const std::string& path, uint32_t value) override;

  // ".tsh" is added when missing. Without reload a loaded file is not read
  // again; with reload only a loaded file is. A parse error is printed on the
  // debugger output as "<full path>(<line>): Shader Error: <message>".
  bool load(const std::string& path, bool reload);

 private:
  void store(const std::string& name, IShader* shader);

  std::map<std::string, IShader*, NoCaseLess> m_shaders;
  std::set<std::string, NoCaseLess> m_loaded;
};

}  // namespace orka::tes2
