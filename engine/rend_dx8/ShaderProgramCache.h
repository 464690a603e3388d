#pragma once
// Vertex and pixel shader programs by name, shared and reloaded when their
// source changes. A name "Shaders/Sprite" means the assembled file
// "Shaders/Sprite.vso" (".pso") or its source "Shaders/Sprite.vs" (".ps"); a
// source newer than its assembled file is assembled in process and the result
// written beside it (kept in memory when the source sits in an archive or is
// found only through a merge directory).
// Owned by its renderer; main thread only. Without a device (the null
// renderer) programs are loaded but no device programs are made.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/StringUtil.h"
#include "engine/io/IFileChangeManager.h"
#include "engine/rend/RendererParts.h"

namespace orka::d3d8 {
class IDirect3DDevice8;
}

namespace orka::tes2 {

class IPCRenderer;
class VertexShaderProgram;
class PixelShaderProgram;

class ShaderProgramCache final : public IShaderProgramCache, public io::IFileChangeListener {
 public:
  explicit ShaderProgramCache(IPCRenderer& renderer);
  ~ShaderProgramCache() override;
  ShaderProgramCache(const ShaderProgramCache&) = delete;
  ShaderProgramCache& operator=(const ShaderProgramCache&) = delete;

  // Null when no program of that name loads or the device refuses it. The
  // stream formats are used only by the first request for a name. An empty
  // name makes a new declaration-only shader every time.
  IShaderProgram* createVertexShader(const std::string& name, const std::vector<VertexFormat>& streams) override;
  IShaderProgram* createPixelShader(const std::string& name) override;
  int getLiveVertexShaderCount() override { return m_liveVertexShaders; }
  int getLivePixelShaderCount() override { return m_livePixelShaders; }

  // The renderer owns the cache; the file-change manager's references are not counted.
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  IBase* queryInterface(InterfaceId iid) override;
  // A watched ".vs"/".vso" or ".ps"/".pso" changed: reload that program; on
  // failure it keeps what it had.
  void fileChanged(const std::string& path, uint32_t value) override;

  // Stream tokens, one register token per format flag, and the end token.
  static std::vector<uint32_t> buildDeclaration(const std::vector<VertexFormat>& streams);

  // Called by a program whose last reference went.
  void vertexProgramReleased(VertexShaderProgram* program);
  void pixelProgramReleased(PixelShaderProgram* program);

 private:
  enum class Kind { Vertex, Pixel };
  bool loadTokens(const std::string& name, Kind kind, std::vector<uint32_t>& tokens);
  bool readTokenFile(const std::string& path, Kind kind, std::vector<uint32_t>& tokens);
  bool assemble(const std::string& name, Kind kind, bool writeBeside, std::vector<uint32_t>& tokens);
  bool checkTokens(const std::string& path, Kind kind, const std::vector<uint32_t>& tokens);
  uint32_t vertexUsage();
  // A device program; without a device it succeeds with handle 0.
  bool makeDeviceVertexShader(const std::vector<uint32_t>& declaration, const std::vector<uint32_t>& function,
                              uint32_t& handle);
  bool makeDevicePixelShader(const std::vector<uint32_t>& function, uint32_t& handle);
  void deleteDeviceVertexShader(uint32_t handle);
  void deleteDevicePixelShader(uint32_t handle);
  void reloadVertex(const std::string& key);
  void reloadPixel(const std::string& key);

  IPCRenderer& m_renderer;
  d3d8::IDirect3DDevice8* m_device = nullptr;
  std::map<std::string, VertexShaderProgram*, NoCaseLess> m_vertexPrograms;
  std::map<std::string, PixelShaderProgram*, NoCaseLess> m_pixelPrograms;
  std::set<VertexShaderProgram*> m_unnamed;  // declaration-only shaders
  int m_liveVertexShaders = 0;
  int m_livePixelShaders = 0;
};

std::unique_ptr<IShaderProgramCache> makeShaderProgramCache(IPCRenderer& renderer);

}  // namespace orka::tes2
