#pragma once
// The "StandardMesh" sub-shader builder: turns the settings of a shader
// description into a sub-shader that sets the render states and texture
// stages of one mesh material, and holds what all standard-mesh draws of a
// frame share (lighting materials, the environment map, the lightmap).
#include <map>
#include <string>
#include <vector>

#include "engine/core/Mat4.h"
#include "engine/core/RefCounted.h"
#include "engine/core/StringUtil.h"
#include "engine/geom/StandardMeshInterfaces.h"
#include "engine/rend/RenderStateCache.h"

namespace orka::tes2::geom {

class StandardMeshSubShader;

class StandardMeshSubShaderBuilder final : public RefCounted<IStandardMeshSubShaderBuilder> {
 public:
  IBase* queryInterface(InterfaceId iid) override;
  std::string getName() override { return "StandardMesh"; }
  bool beginSubShader(const std::string& name, const std::string& second) override;
  IShader* endSubShader() override;
  void setString(const std::string& key, const std::string& text) override;
  void setFloat(const std::string& key, float value) override;
  void setInteger(const std::string& key, int value) override;
  void setBool(const std::string& key, bool value) override;
  void setVector(const std::string& key, const Vec4& value) override;

  void beginFrame(IRenderView* view, bool skipStates) override;
  void endFrame() override;
  void setLightmap(ITexture* texture) override { m_lightmap = texture; }
  void setTransparentBlend(bool on) override { m_transparentBlend = on; }
  void setLightmapEnable(bool on) override { m_lightmapEnable = on; }
  bool getLightmapEnable() override { return m_lightmapEnable; }

  size_t getMaterialCount() const { return m_materials.size(); }
  size_t getSubShaderCount() const { return m_subShaders.size(); }

 private:
  friend class StandardMeshSubShader;
  struct Setting {
    int kind = 0;  // 0 string, 1 float, 2 integer, 3 bool, 4 vector
    std::string text;
    float number = 0.0f;
    int integer = 0;
    bool flag = false;
    Vec4 vector{0, 0, 0, 0};
  };
  using Settings = std::map<std::string, Setting, NoCaseLess>;

  const Setting* find(const std::string& key, int kind) const;
  bool readFlag(const std::string& key, bool fallback) const;
  int32_t materialIndex(const RenderMaterial& material);
  void forget(StandardMeshSubShader* shader);

  Settings m_settings;
  std::string m_name, m_secondName;
  std::vector<StandardMeshSubShader*> m_subShaders;
  std::vector<RenderMaterial> m_materials;
  int32_t m_currentMaterial = -1;
  ITexture* m_environmentTexture = nullptr;  // not counted: the shader manager holds it
  Mat4 m_environmentTransform;
  bool m_skipStates = false;
  bool m_transparentBlend = true;
  ITexture* m_lightmap = nullptr;
  bool m_lightmapEnable = true;
};

class StandardMeshSubShader final : public RefCounted<IShader> {
 public:
  explicit StandardMeshSubShader(StandardMeshSubShaderBuilder* builder, const std::string& name);
  IBase* queryInterface(InterfaceId iid) override;
  int getPassCount() override { return 1; }
  void beginPass(int pass) override;
  void endPass(int pass) override;
  bool isTranslucent() override { return transparent; }

  const std::string& getName() const { return m_name; }

  ITexture* texture = nullptr;  // counted
  bool transparent = false;
  bool lighting = true;
  bool lightingSpecular = false;
  bool twoSided = false;
  bool environmentMap = false;
  bool textureFade = false;
  bool depthWrite = true;
  uint32_t blendSource = 5;
  uint32_t blendDestination = 6;
  uint32_t alphaReference = 0;
  int32_t materialIndex = -1;

 private:
  ~StandardMeshSubShader() override;
  StandardMeshSubShaderBuilder* m_builder;
  std::string m_name;
};

}  // namespace orka::tes2::geom
