#pragma once
// The "PatchTerrain" sub-shader builder: builds the sub-shaders the patch
// terrain's water draws with and holds every setting of the water's look
// (two scrolling texture layers, a scrolling normal map, specular highlights
// from a half-vector cube map) and the render method choosing the passes.
// Main thread only.
#include <map>
#include <string>

#include "engine/core/Mat4.h"
#include "engine/core/RefCounted.h"
#include "engine/rend/IShaderManager.h"

namespace orka::tes2 {
class IRenderView;
class ICubeTexture;
}

namespace orka::tes2::geom {

constexpr InterfaceId IID_IPatchSubShaderBuilder = 0xebaf3bf9;
constexpr ClassId CLSID_PatchSubShaderBuilder = 0x92f8684f;

enum PatchRenderMethod : int32_t { PRMMask = 0, PRMSingle = 1, PRMWater = 2 };

class IPatchSubShaderBuilder : public ISubShaderBuilder {
 public:
  virtual void reset() = 0;
  virtual void beginPasses(IRenderView* view) = 0;
  virtual void endPasses() = 0;
  virtual void setupPass(int pass) = 0;
  virtual int getPassCount() = 0;
  virtual void setSpecularStreakFactor(float v) = 0;
  virtual float getSpecularStreakFactor() = 0;
  virtual void setLightDirection(const Vec3& v) = 0;
  virtual const Vec3& getLightDirection() = 0;
  virtual void setTimeStep(float v) = 0;
  virtual float getTimeStep() = 0;
  virtual void setTileLayer1(float v) = 0;
  virtual float getTileLayer1() = 0;
  virtual void setTileLayer2(float v) = 0;
  virtual float getTileLayer2() = 0;
  virtual void setTileNormalmap(float v) = 0;
  virtual float getTileNormalmap() = 0;
  virtual void setScrollLayer1(float v) = 0;
  virtual float getScrollLayer1() = 0;
  virtual void setScrollLayer2(float v) = 0;
  virtual float getScrollLayer2() = 0;
  virtual void setScrollNormalmap(float v) = 0;
  virtual float getScrollNormalmap() = 0;
  virtual void setScrollDirection1(const Vec2& v) = 0;
  virtual const Vec2& getScrollDirection1() = 0;
  virtual void setScrollDirection2(const Vec2& v) = 0;
  virtual const Vec2& getScrollDirection2() = 0;
  virtual void setScrollDirectionNormalmap(const Vec2& v) = 0;
  virtual const Vec2& getScrollDirectionNormalmap() = 0;
  virtual void setSpecularEnable(bool on) = 0;
  virtual bool getSpecularEnable() = 0;
  virtual void setEnvMapEnable(bool on) = 0;
  virtual bool getEnvMapEnable() = 0;
  virtual void setAddBlendEnable(bool on) = 0;
  virtual bool getAddBlendEnable() = 0;
  virtual void setSpecularColor(const Vec3& v) = 0;
  virtual const Vec3& getSpecularColor() = 0;
  virtual void setEnvmapColor(const Vec3& v) = 0;
  virtual const Vec3& getEnvmapColor() = 0;
  virtual void setTexLayer1(const std::string& name) = 0;
  virtual const std::string& getTexLayer1() = 0;
  virtual void setTexLayer2(const std::string& name) = 0;
  virtual const std::string& getTexLayer2() = 0;
  virtual void setNormalmap(const std::string& name) = 0;
  virtual const std::string& getNormalmap() = 0;
  virtual void setRenderMethod(int32_t method) = 0;
  virtual int32_t getRenderMethod() = 0;
};

class PatchSubShader;

class PatchSubShaderBuilder final : public RefCounted<IPatchSubShaderBuilder> {
 public:
  PatchSubShaderBuilder();
  IBase* queryInterface(InterfaceId iid) override;

  std::string getName() override { return "PatchTerrain"; }
  // Accepts the kinds "Mask", "Single" and "Water".
  bool beginSubShader(const std::string& shaderName, const std::string& kind) override;
  IShader* endSubShader() override;
  void setString(const std::string& key, const std::string&) override { m_settings[key] = 0; }
  void setFloat(const std::string& key, float) override { m_settings[key] = 0; }
  void setInteger(const std::string& key, int) override { m_settings[key] = 0; }
  void setBool(const std::string& key, bool) override { m_settings[key] = 0; }
  void setVector(const std::string& key, const Vec4&) override { m_settings[key] = 0; }

  void reset() override;
  void beginPasses(IRenderView* view) override;
  void endPasses() override;
  void setupPass(int pass) override;
  int getPassCount() override { return m_renderMethod == PRMMask ? 2 : 1; }

  void setSpecularStreakFactor(float v) override;
  float getSpecularStreakFactor() override { return m_specularStreakFactor; }
  void setLightDirection(const Vec3& v) override;
  const Vec3& getLightDirection() override { return m_lightDirection; }
  void setTimeStep(float v) override { m_timeStep = v; }
  float getTimeStep() override { return m_timeStep; }
  void setTileLayer1(float v) override { m_tileLayer1 = v; }
  float getTileLayer1() override { return m_tileLayer1; }
  void setTileLayer2(float v) override { m_tileLayer2 = v; }
  float getTileLayer2() override { return m_tileLayer2; }
  void setTileNormalmap(float v) override { m_tileNormalmap = v; }
  float getTileNormalmap() override { return m_tileNormalmap; }
  void setScrollLayer1(float v) override { m_scrollLayer1 = v; }
  float getScrollLayer1() override { return m_scrollLayer1; }
  void setScrollLayer2(float v) override { m_scrollLayer2 = v; }
  float getScrollLayer2() override { return m_scrollLayer2; }
  void setScrollNormalmap(float v) override { m_scrollNormalmap = v; }
  float getScrollNormalmap() override { return m_scrollNormalmap; }
  void setScrollDirection1(const Vec2& v) override { m_scrollDirection1 = unitDirection(v); }
  const Vec2& getScrollDirection1() override { return m_scrollDirection1; }
  void setScrollDirection2(const Vec2& v) override { m_scrollDirection2 = unitDirection(v); }
  const Vec2& getScrollDirection2() override { return m_scrollDirection2; }
  void setScrollDirectionNormalmap(const Vec2& v) override { m_scrollDirectionNormalmap = unitDirection(v); }
  const Vec2& getScrollDirectionNormalmap() override { return m_scrollDirectionNormalmap; }
  void setSpecularEnable(bool on) override;
  bool getSpecularEnable() override { return m_specularEnable; }
  void setEnvMapEnable(bool on) override { m_envMapEnable = on; }
  bool getEnvMapEnable() override { return m_envMapEnable; }
  void setAddBlendEnable(bool on) override { m_addBlendEnable = on; }
  bool getAddBlendEnable() override { return m_addBlendEnable; }
  void setSpecularColor(const Vec3& v) override { m_specularColor = v; }
  const Vec3& getSpecularColor() override { return m_specularColor; }
  void setEnvmapColor(const Vec3& v) override { m_envmapColor = v; }
  const Vec3& getEnvmapColor() override { return m_envmapColor; }
  void setTexLayer1(const std::string& name) override { loadLayer(name, m_texLayer1, m_layer1); }
  const std::string& getTexLayer1() override { return m_texLayer1; }
  void setTexLayer2(const std::string& name) override { loadLayer(name, m_texLayer2, m_layer2); }
  const std::string& getTexLayer2() override { return m_texLayer2; }
  void setNormalmap(const std::string& name) override { loadLayer(name, m_normalmap, m_normalmapTexture); }
  const std::string& getNormalmap() override { return m_normalmap; }
  void setRenderMethod(int32_t method) override {
    if (method >= 0 && method < 3) m_renderMethod = method;
  }
  int32_t getRenderMethod() override { return m_renderMethod; }

  // What the passes read, for the tests.
  const Mat4& layer1Matrix() const { return m_layer1Matrix; }
  float getHeightAboveWater() const { return m_heightAboveWater; }
  ITexture* getHalfVectorMap() const { return m_halfVectorMap; }
  int getHalfVectorMapBuilds() const { return m_halfVectorMapBuilds; }

  // Called by a sub-shader that dies.
  void forget(PatchSubShader* shader);
  // How far the water's two colour layers and its normal map have scrolled
  // (they move with the time step on each water pass).
  static Vec3 waterScroll();

 private:
  ~PatchSubShaderBuilder() override;
  static Vec2 unitDirection(const Vec2& v);
  void rebuildHalfVectorMap();
  void loadLayer(const std::string& name, std::string& current, ITexture*& texture);
  static void layerMatrix(Mat4& m, float tile, float accumulated, const Vec2& direction);
  static bool waterUsesAtiFix();

  Vec3 m_lightDirection;
  float m_specularStreakFactor = 1.0f;
  float m_timeStep = 0.0f;
  float m_tileLayer1 = 1.0f, m_tileLayer2 = 1.0f, m_tileNormalmap = 1.0f;
  float m_scrollLayer1 = 0.0f, m_scrollLayer2 = 0.0f, m_scrollNormalmap = 0.0f;
  Vec2 m_scrollDirection1{1.0f, 0.0f};
  Vec2 m_scrollDirection2{0.0f, 1.0f};
  Vec2 m_scrollDirectionNormalmap{1.0f, 0.0f};
  bool m_addBlendEnable = false;
  bool m_specularEnable = false;
  bool m_envMapEnable = false;
  Vec3 m_specularColor{1.0f, 1.0f, 1.0f};
  Vec3 m_envmapColor{0.4f, 0.4f, 0.4f};
  std::string m_texLayer1 = "texture/layer1";
  std::string m_texLayer2 = "texture/layer2";
  std::string m_normalmap = "texture/normalmap";
  int32_t m_renderMethod = PRMSingle;
  ITexture* m_layer1 = nullptr;  // counted, as the others
  ITexture* m_layer2 = nullptr;
  ITexture* m_normalmapTexture = nullptr;
  ITexture* m_halfVectorMap = nullptr;
  int m_halfVectorMapBuilds = 0;
  float m_heightAboveWater = 0.0f;
  Mat4 m_layer1Matrix, m_layer2Matrix, m_normalmapMatrix, m_reflectionMatrix;
  std::map<std::string, PatchSubShader*> m_shaders;
  std::string m_describedName;
  std::string m_describedKind;
  std::map<std::string, int> m_settings;
};

// One sub-shader of the builder; its passes are the builder's.
class PatchSubShader final : public IShader {
 public:
  explicit PatchSubShader(PatchSubShaderBuilder* builder);
  uint32_t addRef() override { return ++m_refCount; }
  uint32_t release() override;
  IBase* queryInterface(InterfaceId iid) override;
  int getPassCount() override { return m_builder->getPassCount(); }
  void beginPass(int pass) override { m_builder->setupPass(pass); }
  void endPass(int) override {}
  bool isTranslucent() override { return false; }
  PatchSubShaderBuilder* getBuilder() { return m_builder; }

 private:
  ~PatchSubShader() = default;
  uint32_t m_refCount = 1;
  PatchSubShaderBuilder* m_builder;  // counted
};

}  // namespace orka::tes2::geom
