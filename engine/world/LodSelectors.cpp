#include "engine/world/LodSelectors.h"

#include <algorithm>

#include "engine/core/StringUtil.h"
#include "engine/rend/IRenderView.h"
#include "engine/world/BlockPool.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/LodSelectorTemplates.h"

namespace orka::tes2::world {

bool lodDistanceEnabled = false;
float lodObjectDistanceLodFactor = 1.0f;

namespace {

// Blocks of 100 bytes, 1024 to a pool.
BlockPool& selectorPool() {
  static BlockPool pool(100, 1024);
  return pool;
}

template <class Kind>
void squaredValues(Kind* source, float (Kind::*get)(int32_t), std::vector<float>& out, bool square) {
  // The count is asked again on every pass.
  for (int32_t i = 0; i < source->getLodLevelCount() - 1; ++i) {
    float value = (source->*get)(i);
    out.push_back(square ? value * value : value);
  }
}

template <class Kind>
Kind* kindOf(ILodSelectorTemplate* source, InterfaceId iid) {
  return source ? static_cast<Kind*>(source->queryInterface(iid)) : nullptr;
}

IObject* namedChild(IObject* node, const std::string& name) {
  for (IObject* child = node->getFirstChild(); child; child = child->getNextSibling()) {
    IObjectTemplate* t = child->getTemplate();
    if (t && equalsNoCase(t->getName(), name)) return child;
  }
  return nullptr;
}

}  // namespace

bool createLodSelectorPool() { return selectorPool().create(); }

void* LodSelector::operator new(std::size_t size) { return selectorPool().allocate(size); }
void LodSelector::operator delete(void* block) { selectorPool().free(block); }

uint32_t LodSelector::release() {
  int32_t count = --m_refCount;
  if (count == 0) delete this;
  return static_cast<uint32_t>(count);
}

IBase* LodSelector::queryInterface(InterfaceId iid) {
  return (iid == IID_IBase || iid == IID_ILodSelector || iid == IID_ILodSelectorAlt) ? this : nullptr;
}

void LodSelector::parsePath(ILodSelectorTemplate* source) {
  if (!source) return;
  std::string text = source->getPath();
  while (!text.empty()) {
    size_t p = text.find('/');
    // One leading slash is dropped per word, so "a//b" and "b/" keep an empty word.
    if (p == 0) {
      text.erase(0, 1);
      p = text.find('/');
    }
    std::string word = text.substr(0, p);
    if (word == "..") {
      m_steps.push_back(LPSParent);
    } else if (word == "child") {
      m_steps.push_back(LPSFirstChild);
    } else if (word == "sibling") {
      m_steps.push_back(LPSNextSibling);
    } else {
      m_steps.push_back(LPSNamedChild);
      m_names.push_back(word);
    }
    text.erase(0, p == std::string::npos ? text.size() : p);
  }
}

int32_t LodSelector::selectFor(IBase* object) {
  IObject* node = object ? static_cast<IObject*>(object->queryInterface(IID_IObject)) : nullptr;
  size_t name = 0;
  for (uint32_t step : m_steps) {
    if (!node) break;
    switch (step) {
      case LPSParent: node = node->getParent(); break;
      case LPSFirstChild: node = node->getFirstChild(); break;
      case LPSNextSibling: node = node->getNextSibling(); break;
      default: node = name < m_names.size() ? namedChild(node, m_names[name++]) : nullptr; break;
    }
  }
  // A path that reaches nothing keeps the most detailed level.
  return node ? select(node) : 0;
}

float squaredLodDistance(IObject* node, bool lessRadius) {
  IObject* camera = g_objectManager ? g_objectManager->getCamera() : nullptr;
  Vec3 c = camera ? camera->getTransform().row(3) : Vec3();
  Vec3 d = c - node->getTransform().row(3);
  float v = d.x * d.x + d.y * d.y + d.z * d.z;
  if (lessRadius) {
    float r = (node->getFlags() & OFRadiusDirty) ? 0.0f : node->getRadius();
    v -= r * r;
  }
  v *= lodObjectDistanceLodFactor;
  if (IRenderView* view = g_currentRenderView) {
    float f = view->getFov();
    v = f * f * v;
  }
  return v;
}

int32_t countBelow(const std::vector<float>& thresholds, float x) {
  return static_cast<int32_t>(std::lower_bound(thresholds.begin(), thresholds.end(), x) - thresholds.begin());
}

ClassId DistanceLodSelector::getClassId() { return CLSID_DistanceLodSelector; }

int32_t DistanceLodSelector::select(IObject* node) {
  return node ? countBelow(m_thresholds, squaredLodDistance(node, true)) : 0;
}

void DistanceLodSelector::init(ILodSelectorTemplate* source) {
  parsePath(source);
  if (auto* t = kindOf<IDistanceSelectorTemplate>(source, IID_IDistanceSelectorTemplate))
    squaredValues(t, &IDistanceSelectorTemplate::getLodDistance, m_thresholds, true);
}

ClassId CompareLodSelector::getClassId() { return CLSID_CompareLodSelector; }

int32_t CompareLodSelector::select(IObject*) { return countBelow(m_thresholds, m_comparison); }

void CompareLodSelector::init(ILodSelectorTemplate* source) {
  m_comparison = 0.0f;
  parsePath(source);
  // Squared, although the comparison value is compared as it is.
  if (auto* t = kindOf<ICompareSelectorTemplate>(source, IID_ICompareSelectorTemplate))
    squaredValues(t, &ICompareSelectorTemplate::getLodComparison, m_thresholds, true);
}

ClassId DistCompareLodSelector::getClassId() { return CLSID_DistCompareLodSelector; }

int32_t DistCompareLodSelector::select(IObject* node) {
  if (m_thresholds.size() == 1 && m_thresholds[0] == 0.5f) return m_comparison < 0.5f ? 0 : 1;
  if (m_cutOff > 0.0f && node && squaredLodDistance(node, false) > m_cutOff) return 0;
  return countBelow(m_thresholds, m_comparison);
}

void DistCompareLodSelector::init(ILodSelectorTemplate* source) {
  m_comparison = 0.0f;
  auto* t = kindOf<IDistCompareSelectorTemplate>(source, IID_IDistCompareSelectorTemplate);
  if (t) m_cutOff = t->getCutOffDistance();
  parsePath(source);
  if (t) squaredValues(t, &IDistCompareSelectorTemplate::getLodComparison, m_thresholds, false);
}

ClassId DistCompareLodSelector2::getClassId() { return CLSID_DistCompareLodSelector2; }

int32_t DistCompareLodSelector2::select(IObject* node) {
  if (!node || !lodDistanceEnabled) return 0;
  if (m_destroyed && m_hasDestroyedLod) return static_cast<int32_t>(m_thresholds.size()) + 1;
  return countBelow(m_thresholds, squaredLodDistance(node, false));
}

void DistCompareLodSelector2::init(ILodSelectorTemplate* source) {
  parsePath(source);
  m_destroyed = false;
  auto* t = kindOf<IDistCompareSelector2Template>(source, IID_IDistCompareSelector2Template);
  if (!t) return;
  m_hasDestroyedLod = t->hasDestroyedLod();
  squaredValues(t, &IDistCompareSelector2Template::getLodDistance, m_thresholds, true);
}

static_assert(sizeof(DistanceLodSelector) <= 100 && sizeof(CompareLodSelector) <= 100 &&
              sizeof(DistCompareLodSelector) <= 100 && sizeof(DistCompareLodSelector2) <= 100,
              "selectors fit the pool's blocks");

}  // namespace orka::tes2::world
