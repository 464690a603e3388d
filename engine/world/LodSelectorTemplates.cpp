#include "engine/world/LodSelectorTemplates.h"

#include <algorithm>

#include "engine/core/ClassManager.h"
#include "engine/io/IStream.h"
#include "engine/world/LodSelectors.h"
#include "engine/world/ScriptText.h"

namespace orka::tes2::world {

Hook<ILodSelectorTemplateManager*> g_lodSelectorTemplateManager{"g_lodSelectorTemplateManager"};

namespace {

constexpr const char* P = "LodSelectorTemplate.";

bool writeText(io::IBasicStream* out, const std::string& text) {
  return out->write(text.data(), static_cast<uint32_t>(text.size())) == text.size();
}

// Inserted before the first value that is not smaller, so the list stays ascending.
void insertAscending(std::vector<float>& list, float value) {
  list.insert(std::lower_bound(list.begin(), list.end(), value), value);
}

float valueAt(const std::vector<float>& list, int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)] : 0.0f;
}

// What every kind shares: count, name, the value list, the path, and the views.
template <class Kind, InterfaceId KindId, ClassId Id>
class SelectorTemplate : public Kind, public IScriptWriter {
 public:
  uint32_t addRef() override { return static_cast<uint32_t>(++m_refCount); }
  uint32_t release() override {
    int32_t count = --m_refCount;
    if (count == 0) delete this;
    return static_cast<uint32_t>(count);
  }
  IBase* queryInterface(InterfaceId iid) override {
    if (iid == IID_IBase || iid == 2 || iid == IID_ILodSelectorTemplate || iid == IID_ILodSelectorPath ||
        iid == KindId)
      return static_cast<Kind*>(this);
    if (iid == IID_IScriptWriter) return static_cast<IScriptWriter*>(this);
    return nullptr;
  }
  ClassId getClassId() override { return Id; }
  void setName(const std::string& name) override { m_name = name; }
  const std::string& getName() override { return m_name; }
  void setPath(const std::string& path) override { m_path = path; }
  const std::string& getPath() override { return m_path; }
  int32_t getLodLevelCount() override { return static_cast<int32_t>(m_values.size()) + 1; }

 protected:
  virtual ~SelectorTemplate() = default;
  template <class Selector>
  ILodSelector* makeSelector() {
    auto* selector = new Selector();
    selector->init(this);
    return selector;
  }
  // A path rides right after the create line, with that line's ending.
  std::string createLine(const char* kind, const char* end) {
    std::string text = std::string(P) + "create " + kind + " " + m_name + end;
    if (!m_path.empty()) text += std::string(P) + "path " + m_path + end;
    return text;
  }
  std::string valueLines(const char* command, const char* end) {
    std::string text;
    for (float value : m_values) text += std::string(P) + command + " " + scriptNumber(value) + end;
    return text;
  }

  int32_t m_refCount = 1;
  std::string m_name;
  std::vector<float> m_values;
  std::string m_path;
};

class DistanceSelectorTemplate final
    : public SelectorTemplate<IDistanceSelectorTemplate, IID_IDistanceSelectorTemplate, CLSID_DistanceSelectorTemplate> {
 public:
  ILodSelector* createSelector() override { return makeSelector<DistanceLodSelector>(); }
  void addLodDistance(float distance) override { insertAscending(m_values, distance); }
  float getLodDistance(int32_t index) override { return valueAt(m_values, index); }
  bool writeScript(io::IBasicStream* out) override {
    return writeText(out, createLine("DistanceSelector", "\r\n") +
                              valueLines("addLodDistance", "\r\n"));
  }
};

class CompareSelectorTemplate final
    : public SelectorTemplate<ICompareSelectorTemplate, IID_ICompareSelectorTemplate, CLSID_CompareSelectorTemplate> {
 public:
  ILodSelector* createSelector() override { return makeSelector<CompareLodSelector>(); }
  void addLodComparison(float comparison) override { insertAscending(m_values, comparison); }
  float getLodComparison(int32_t index) override { return valueAt(m_values, index); }
  bool writeScript(io::IBasicStream* out) override {
    return writeText(out, createLine("CompareSelector", "\r\n") +
                              valueLines("addLodComparison", "\r\n"));
  }
};

class DistCompareSelectorTemplate final
    : public SelectorTemplate<IDistCompareSelectorTemplate, IID_IDistCompareSelectorTemplate,
                              CLSID_DistCompareSelectorTemplate> {
 public:
  ILodSelector* createSelector() override { return makeSelector<DistCompareLodSelector>(); }
  void addLodComparison(float comparison) override { insertAscending(m_values, comparison); }
  void addLodDistance(float cutOff) override { m_cutOff = cutOff; }
  float getLodComparison(int32_t index) override { return valueAt(m_values, index); }
  float getCutOffDistance() override { return m_cutOff; }
  bool writeScript(io::IBasicStream* out) override {
    std::string text = "\n\nrem *** " + m_name + " ***\n" + createLine("DistCompareSelector", "\n");
    if (m_cutOff != 0.0f) text += std::string(P) + "addLodDistance " + scriptNumber(m_cutOff) + "\r\n";
    return writeText(out, text + valueLines("addLodComparison", "\r\n"));
  }

 private:
  float m_cutOff = 0.0f;
};

class DistCompareSelector2Template final
    : public SelectorTemplate<IDistCompareSelector2Template, IID_IDistCompareSelector2Template,
                              CLSID_DistCompareSelector2Template> {
 public:
  ILodSelector* createSelector() override { return makeSelector<DistCompareLodSelector2>(); }
  void addLodComparison(float comparison) override { m_comparison = comparison; }
  void addLodDistance(float distance) override { insertAscending(m_values, distance); }
  float getLodDistance(int32_t index) override { return valueAt(m_values, index); }
  void setHasDestroyedLod(bool on) override { m_hasDestroyedLod = on; }
  bool hasDestroyedLod() override { return m_hasDestroyedLod; }
  bool writeScript(io::IBasicStream* out) override {
    std::string text = "\n\nrem *** " + m_name + " ***\n" + createLine("DistCompareSelector2", "\n");
    if (m_hasDestroyedLod) text += std::string(P) + "hasDestroyedLod 1\n";
    text += valueLines("addLodDistance", "\r\n");
    if (m_comparison != 0.0f) text += std::string(P) + "addLodComparison " + scriptNumber(m_comparison) + "\n";
    return writeText(out, text);
  }

 private:
  float m_comparison = 0.0f;
  bool m_hasDestroyedLod = false;
};

}  // namespace

IBase* createLodSelectorTemplateClass(ClassId classId, InterfaceId iid) {
  IBase* made = nullptr;
  switch (classId) {
    case CLSID_DistanceSelectorTemplate: made = static_cast<ILodSelectorTemplate*>(new DistanceSelectorTemplate()); break;
    case CLSID_CompareSelectorTemplate: made = static_cast<ILodSelectorTemplate*>(new CompareSelectorTemplate()); break;
    case CLSID_DistCompareSelectorTemplate:
      made = static_cast<ILodSelectorTemplate*>(new DistCompareSelectorTemplate());
      break;
    case CLSID_DistCompareSelector2Template:
      made = static_cast<ILodSelectorTemplate*>(new DistCompareSelector2Template());
      break;
    case CLSID_LodObjectTemplateManager: made = static_cast<ILodSelectorTemplateManager*>(new LodObjectTemplateManager()); break;
    default: return nullptr;
  }
  IBase* answer = made->queryInterface(iid);
  if (!answer) made->release();
  return answer;
}

LodObjectTemplateManager::~LodObjectTemplateManager() { deleteAll(); }

IBase* LodObjectTemplateManager::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_ILodSelectorTemplateManager) return static_cast<ILodSelectorTemplateManager*>(this);
  if (iid == IID_IScriptWriter) return static_cast<IScriptWriter*>(this);
  return nullptr;
}

void LodObjectTemplateManager::addTemplate(ILodSelectorTemplate* selectorTemplate, const std::string& name) {
  if (!selectorTemplate) return;
  ILodSelectorTemplate*& slot = m_templates[name];
  selectorTemplate->addRef();
  if (slot) slot->release();
  slot = selectorTemplate;
  selectorTemplate->setName(name);
  setActiveTemplate(selectorTemplate);
}

ILodSelectorTemplate* LodObjectTemplateManager::createTemplate(ClassId classId, const std::string& name) {
  if (m_templates.count(name)) {
    setActiveTemplate(nullptr);
    return nullptr;
  }
  auto* made = g_classManager ? static_cast<ILodSelectorTemplate*>(
                                    g_classManager->createInstance(classId, IID_ILodSelectorTemplate, nullptr))
                              : nullptr;
  if (!made) {
    setActiveTemplate(nullptr);
    return nullptr;
  }
  made->addRef();
  m_templates[name] = made;
  made->setName(name);
  setActiveTemplate(made);
  made->release();
  return made;
}

ILodSelectorTemplate* LodObjectTemplateManager::findTemplate(const std::string& name) {
  auto it = m_templates.find(name);
  if (it != m_templates.end()) return it->second;
  ClassId classId = 0;
  if (!g_classManager || !g_classManager->getClassId(c_lodSelectorClassPrefix + name, classId)) return nullptr;
  return createTemplate(classId, name);
}

void LodObjectTemplateManager::setActiveTemplate(ILodSelectorTemplate* selectorTemplate) {
  if (selectorTemplate) selectorTemplate->addRef();
  if (m_active) m_active->release();
  m_active = selectorTemplate;
}

void LodObjectTemplateManager::deleteAll() {
  setActiveTemplate(nullptr);
  for (auto& [name, selectorTemplate] : m_templates) selectorTemplate->release();
  m_templates.clear();
}

bool LodObjectTemplateManager::writeScript(io::IBasicStream* out) {
  for (auto& [name, selectorTemplate] : m_templates) {
    std::string banner = "rem\r\nrem *** " + selectorTemplate->getName() + " ***\r\nrem\r\n";
    auto* writer = static_cast<IScriptWriter*>(selectorTemplate->queryInterface(IID_IScriptWriter));
    if (!writer) banner += "rem LodSelector template doesn't support saving to console!\r\n";
    if (!writeText(out, banner)) return false;
    if (writer && !writer->writeScript(out)) return false;
  }
  return true;
}

}  // namespace orka::tes2::world
