#pragma once
// The sky: a sky box that travels with the camera, cloud layers that hang at
// their own heights above it with scrolling textures, the scene's sun-light
// direction and an optional world object kept in that direction as the sun.
// One instance for the whole run (sky()); level scripts set it up through the
// Sky and Cloud console objects and the display moves and draws it each frame.
// Main thread only.
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Mat4.h"
#include "engine/core/Vec.h"
#include "engine/rend/BlendMode.h"

namespace orka::tes2 {
class IRenderView;
class ITexture;
}  // namespace orka::tes2
namespace orka::tes2::geom {
class IGeometry;
}
namespace orka::tes2::world {
class IObject;
}

namespace orka::tes2::sky {

class Cloud {
 public:
  Cloud(const std::string& name, float height);
  ~Cloud();
  Cloud(const Cloud&) = delete;
  Cloud& operator=(const Cloud&) = delete;

  void setName(const std::string& name) { m_name = name; }
  const std::string& getName() const { return m_name; }
  // A mode outside 1..11 becomes BMZero.
  void setSrcBlend(int32_t mode);
  void setDstBlend(int32_t mode);
  rend::BlendMode getSrcBlend() const { return m_srcBlend; }
  rend::BlendMode getDstBlend() const { return m_dstBlend; }
  // Rebuilds the texture matrix, so the offset returns to 0.
  void setTexScale(float scale);
  float getTexScale() const { return m_texScale; }
  void setTexPos(float u, float v);
  // The offset of the 2D texture coordinates: the third row of the matrix.
  Vec2 getTexPos() const { return {m_textureMatrix.at(2, 0), m_textureMatrix.at(2, 1)}; }
  void setSpeed(float x, float y) { m_speed = {x, y, 0.0f}; }
  const Vec3& getSpeed() const { return m_speed; }
  void setHeight(float height) { m_height = height; }
  float getHeight() const { return m_height; }
  const std::string& getTextureName() const { return m_textureName; }
  const Mat4& getTextureMatrix() const { return m_textureMatrix; }
  // Scrolls the texture offset by dt x speed.
  void move(float dt);
  // The layer's sheet at its height above the camera; nothing without a mesh.
  void render(IRenderView* view);
  void setGeometry(geom::IGeometry* geometry);  // takes the reference
  geom::IGeometry* getGeometry() const { return m_geometry; }

  Cloud* next = nullptr;  // the next older cloud

 private:
  std::string m_name;
  std::string m_textureName;
  Mat4 m_textureMatrix;
  Mat4 m_world;  // the geometry keeps its address
  Vec3 m_speed;
  rend::BlendMode m_srcBlend = rend::BMSourceAlpha;
  rend::BlendMode m_dstBlend = rend::BMInvSourceAlpha;
  geom::IGeometry* m_geometry = nullptr;
  float m_texScale = 1.0f;
  float m_height;
};

class Sky {
 public:
  Sky() = default;
  ~Sky();
  Sky(const Sky&) = delete;
  Sky& operator=(const Sky&) = delete;

  void initSky();
  // Removes the clouds, stops and releases the sun, drops the sky box and the view.
  void close();
  void addCloud();
  void removeCloud();
  void removeAll();
  void getCloudbyName(const std::string& name);
  void changeOfsCloudHeight(float value);
  void changeOfsCloudDist(float value);
  void changeOfsRndTexPos(float range);
  void setSkyTextures(const std::string names[6]);
  // Binds the named world object as the sun, once until close.
  void setSun(const std::string& name);
  // The camera's forward axis becomes the sun-light direction.
  void setSunLightDirection();
  void moveClouds(float dt);
  // Sky box and clouds for the view (null: the main view).
  void render(IRenderView* view);
  // Writes the sky script; false when the sky is not set up, the path leaves
  // the game's folders or the file cannot be written whole.
  bool saveAll(const std::string& fileName);
  std::string scriptText() const;

  Cloud* currentCloud() const { return m_currentCloud; }
  Cloud* newestCloud() const { return m_clouds; }
  int32_t getCloudCount() const { return m_cloudCount; }
  bool isInitialised() const { return m_initialised; }
  float getCloudHeightOffset() const { return m_cloudHeightOffset; }
  float getCloudDistance() const { return m_cloudDistance; }
  world::IObject* getSun() const { return m_sun; }
  const std::string& getSunName() const { return m_sunName; }
  IRenderView* getView() const { return m_view; }
  geom::IGeometry* getSkyBox() const { return m_skyBox; }
  const std::map<std::string, std::string>& getSideTextureNames() const { return m_sideTextureNames; }
  ITexture* getSideTexture(const std::string& side) const;

  std::string skyTexture;
  int32_t cloudFog = 0;
  float skyHeightOffset = 0.0f;
  float rotationAngle = 0.0f;  // degrees
  Vec3 sunLightDirection{0.0f, 0.707f, 0.707f};

 private:
  void restack();
  void dropSideTextures();

  Cloud* m_currentCloud = nullptr;
  Cloud* m_clouds = nullptr;  // newest first
  int32_t m_cloudCount = 0;
  float m_cloudHeightOffset = 0.0f;
  float m_cloudDistance = 0.0f;
  world::IObject* m_sun = nullptr;  // counted
  std::string m_sunName;
  bool m_initialised = false;
  float m_randomTexturePositionRange = 0.0f;
  IRenderView* m_view = nullptr;
  geom::IGeometry* m_skyBox = nullptr;
  Mat4 m_boxTransform;  // the sky box keeps its address
  std::map<std::string, std::string> m_sideTextureNames;
  std::map<std::string, ITexture*> m_sideTextures;
};

// The one sky of the run.
Sky& sky();
// Replaces it by a new one, as a new run starts with.
void resetSky();

}  // namespace orka::tes2::sky
