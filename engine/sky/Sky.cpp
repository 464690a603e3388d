#include "engine/sky/Sky.h"

#include <cstdlib>
#include <sstream>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Hook.h"
#include "engine/geom/IGeometryTemplate.h"
#include "engine/geom/IGeometryTemplateManager.h"
#include "engine/geom/StandardMeshInterfaces.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IoGlobals.h"
#include "engine/iofile/PathSafety.h"
#include "engine/rend/ITexture.h"
#include "engine/rend/ITextureManager.h"
#include "engine/rend/RenderView.h"
#include "engine/sky/SunTemplateMarker.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/ScriptText.h"

namespace orka::tes2::sky {

namespace {

constexpr const char* c_sides[6] = {"up", "down", "front", "back", "left", "right"};
constexpr float c_skyNear = 0.1f;
constexpr float c_skyFar = 40000.0f;

Hook<SunTemplateMarker> s_sunTemplateMarker{"setSunTemplateMarker"};

geom::IGeometry* geometryOf(const char* templateName) {
  geom::IGeometryTemplate* t =
      geom::g_geometryTemplateManager ? geom::g_geometryTemplateManager->getTemplate(templateName) : nullptr;
  return t ? t->createGeometry() : nullptr;
}

rend::BlendMode blendOrZero(int32_t mode) {
  return mode >= 1 && mode <= 11 ? static_cast<rend::BlendMode>(mode) : rend::BMZero;
}

}  // namespace

void setSunTemplateMarker(SunTemplateMarker marker) { s_sunTemplateMarker = marker; }

void markSunTemplate(world::IObjectTemplate* objectTemplate) {
  if (s_sunTemplateMarker && objectTemplate) s_sunTemplateMarker(objectTemplate);
}

// The sky lives for the whole run: never destroyed at exit, so nothing it
// holds is released after its owners have gone.
static Sky*& skySlot() {
  static Sky* s_sky = new Sky();
  return s_sky;
}

Sky& sky() { return *skySlot(); }

void resetSky() {
  delete skySlot();
  skySlot() = new Sky();
}

// Cloud.

Cloud::Cloud(const std::string& name, float height) : m_name(name), m_height(height) {}

Cloud::~Cloud() { setGeometry(nullptr); }

void Cloud::setGeometry(geom::IGeometry* geometry) {
  if (m_geometry) m_geometry->release();
  m_geometry = geometry;
}

void Cloud::setSrcBlend(int32_t mode) { m_srcBlend = blendOrZero(mode); }
void Cloud::setDstBlend(int32_t mode) { m_dstBlend = blendOrZero(mode); }

void Cloud::setTexScale(float scale) {
  m_texScale = scale;
  m_textureMatrix.setIdentity();
  m_textureMatrix.at(0, 0) = m_textureMatrix.at(1, 1) = m_textureMatrix.at(2, 2) = scale;
}

void Cloud::setTexPos(float u, float v) {
  m_textureMatrix.at(2, 0) = u;
  m_textureMatrix.at(2, 1) = v;
}

void Cloud::move(float dt) {
  m_textureMatrix.at(2, 0) += dt * m_speed.x;
  m_textureMatrix.at(2, 1) += dt * m_speed.y;
  m_textureMatrix.at(2, 2) += dt * m_speed.z;
}

// Sky.

Sky::~Sky() {
  close();
  dropSideTextures();
}

void Sky::dropSideTextures() {
  for (auto& [side, texture] : m_sideTextures)
    if (texture) texture->release();
  m_sideTextures.clear();
}

ITexture* Sky::getSideTexture(const std::string& side) const {
  auto it = m_sideTextures.find(side);
  return it == m_sideTextures.end() ? nullptr : it->second;
}

void Sky::initSky() {
  m_initialised = true;
  m_cloudHeightOffset = 2500.0f;
  m_cloudDistance = 333.0f;
  if (!geom::g_geometryTemplateManager) return;
  geom::IGeometryTemplate* boxTemplate = geom::g_geometryTemplateManager->getTemplate("SkyBox");
  if (!boxTemplate) return;
  const int32_t simplify = geom::g_simplifyMeshes;
  geom::g_simplifyMeshes = 0;
  geom::IGeometry* box = boxTemplate->createGeometry();
  geom::g_simplifyMeshes = simplify;
  if (m_skyBox) m_skyBox->release();
  m_skyBox = box;

  if (!m_view) m_view = new RenderView();
  if (gRenderView) {
    m_view->setFov(gRenderView->getFov());
    m_view->setAspect(gRenderView->getAspect());
  }
  m_view->setNear(c_skyNear);
  m_view->setFar(c_skyFar);

  for (const char* side : c_sides) {
    const std::string& name = m_sideTextureNames.try_emplace(side).first->second;
    ITexture* texture = gTextureManager ? gTextureManager->getTexture(name) : nullptr;
    ITexture*& slot = m_sideTextures[side];
    if (slot) slot->release();
    slot = texture;
  }
}

void Sky::close() {
  removeAll();
  if (m_sun) {
    m_sun->stop();
    m_sun->release();
    m_sun = nullptr;
  }
  cloudFog = 0;
  m_initialised = false;
  if (m_skyBox) m_skyBox->release();
  m_skyBox = nullptr;
  if (m_view) m_view->release();
  m_view = nullptr;
}

void Sky::addCloud() {
  auto* cloud = new Cloud("cloud_" + std::to_string(m_cloudCount),
                          m_cloudHeightOffset - static_cast<float>(m_cloudCount) * m_cloudDistance);
  cloud->next = m_clouds;
  m_clouds = cloud;
  ++m_cloudCount;
  m_currentCloud = cloud;
  cloud->setGeometry(geometryOf("Cloud"));
}

void Sky::removeCloud() {
  if (!m_currentCloud) return;
  for (Cloud** link = &m_clouds; *link; link = &(*link)->next) {
    if (*link != m_currentCloud) continue;
    *link = m_currentCloud->next;
    delete m_currentCloud;
    --m_cloudCount;
    break;
  }
  m_currentCloud = m_clouds;
}

void Sky::removeAll() {
  while (m_clouds) {
    Cloud* next = m_clouds->next;
    delete m_clouds;
    m_clouds = next;
  }
  m_cloudCount = 0;
  m_currentCloud = nullptr;
}

void Sky::getCloudbyName(const std::string& name) {
  for (Cloud* c = m_clouds; c; c = c->next)
    if (c->getName() == name) {
      m_currentCloud = c;
      return;
    }
}

void Sky::restack() {
  int32_t b = 0;
  for (Cloud* c = m_clouds; c; c = c->next, ++b)
    c->setHeight(m_cloudHeightOffset - static_cast<float>(m_cloudCount - b - 1) * m_cloudDistance);
}

void Sky::changeOfsCloudHeight(float value) {
  m_cloudHeightOffset = value;
  restack();
}

void Sky::changeOfsCloudDist(float value) {
  m_cloudDistance = value;
  restack();
}

void Sky::changeOfsRndTexPos(float range) {
  m_randomTexturePositionRange = range;
  for (Cloud* c = m_clouds; c; c = c->next) {
    const int first = std::rand();
    const int second = std::rand();
    c->setTexPos(range * static_cast<float>(first % 1000) * 0.001f,
                 range * static_cast<float>(second % 1000) * 0.001f);
  }
}

void Sky::setSkyTextures(const std::string names[6]) {
  for (int i = 0; i < 6; ++i) m_sideTextureNames[c_sides[i]] = names[i];
}

void Sky::setSun(const std::string& name) {
  world::IObject* object = world::g_objectManager ? world::g_objectManager->findObjectByName(name) : nullptr;
  if (!object || m_sun) return;
  m_sun = object;
  m_sun->addRef();
  m_sun->setFlags(world::OFMobile, 0);
  m_sunName = name;
  markSunTemplate(m_sun->getTemplate());
}

void Sky::setSunLightDirection() {
  world::IObject* camera = world::g_objectManager ? world::g_objectManager->getCamera() : nullptr;
  if (camera) sunLightDirection = camera->getTransform().row(2);
}

void Sky::moveClouds(float dt) {
  for (Cloud* c = m_clouds; c; c = c->next) c->move(dt);
}

std::string Sky::scriptText() const {
  using world::scriptName;
  using world::scriptNumber;
  if (!m_initialised) return {};
  std::ostringstream out;
  out << "rem\nrem *** Sky ***\nrem\n";
  out << "Sky.initSky\n";
  if (!skyTexture.empty()) out << "Sky.setTexture " << scriptName(skyTexture) << "\n";
  out << "Sky.setRotAngle " << scriptNumber(rotationAngle) << "\n";
  std::vector<const Cloud*> oldestFirst;
  for (const Cloud* c = m_clouds; c; c = c->next) oldestFirst.insert(oldestFirst.begin(), c);
  int j = 0;
  for (const Cloud* c : oldestFirst) {
    out << "Sky.addCloud\n";
    out << "rem\nrem *** " << j++ << ".Cloud '" << c->getName() << "' ***\nrem\n";
    out << "Cloud.setName " << scriptName(c->getName()) << "\n";
    out << "Cloud.setSrcBlend " << rend::blendModeName(c->getSrcBlend()) << "\n";
    out << "Cloud.setDstBlend " << rend::blendModeName(c->getDstBlend()) << "\n";
    out << "Cloud.setTexScale\t" << scriptNumber(c->getTexScale()) << "\n";
    out << "Cloud.setSpeed " << scriptNumber(c->getSpeed().x) << " " << scriptNumber(c->getSpeed().y) << "\n";
    out << "Cloud.setHeight " << scriptNumber(c->getHeight()) << "\n";
    if (!c->getTextureName().empty()) out << "Cloud.setTexture " << scriptName(c->getTextureName()) << "\n";
  }
  if (m_clouds) {
    out << "Sky.changeOfsCloudHeight " << scriptNumber(m_cloudHeightOffset) << "\n";
    out << "Sky.changeOfsCloudDist " << scriptNumber(m_cloudDistance) << "\n";
    out << "Sky.setCloudFog " << cloudFog << "\n";
    if (m_randomTexturePositionRange != 0.0f)
      out << "Sky.changeOfsRndTexPos " << scriptNumber(m_randomTexturePositionRange) << "\n";
    if (skyHeightOffset != 0.0f) out << "Sky.changeOfsSkyHeight " << scriptNumber(skyHeightOffset) << "\n";
    if (m_sun) {
      out << "Sky.setSun " << scriptName(m_sunName) << "\n";
      out << "Sky.setSunLightDirectionVec " << world::scriptVector(sunLightDirection) << "\n";
    }
  }
  return out.str();
}

bool Sky::saveAll(const std::string& fileName) {
  if (!io::isPathInsideGameTree(fileName)) {
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "Sky.saveAll refused a path outside the game folders: " << fileName;
    return false;
  }
  if (!m_initialised || !io::g_fileManager) return false;
  const std::string text = scriptText();
  return io::g_fileManager->writeFile(fileName, text.data(), static_cast<uint32_t>(text.size()), true);
}

}  // namespace orka::tes2::sky
