#pragma once
// The four selector classes. Each copies what it needs from its template when
// made, so later changes to the template do not reach it. Blocks come from the
// selector pool.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/world/ILodObject.h"

namespace orka::tes2::world {

class LodSelector : public ILodSelector {
 public:
  static void* operator new(std::size_t size);
  static void operator delete(void* block);

  uint32_t addRef() override { return static_cast<uint32_t>(++m_refCount); }
  uint32_t release() override;
  IBase* queryInterface(InterfaceId iid) override;
  int32_t selectFor(IBase* object) override;
  void setComparisonValue(float) override {}
  float getComparisonValue() override { return 0.0f; }
  void parsePath(ILodSelectorTemplate* source) override;
  void setDestroyed(bool) override {}
  bool isDestroyed() override { return false; }

  const std::vector<uint32_t>& pathSteps() const { return m_steps; }
  const std::vector<std::string>& pathNames() const { return m_names; }

 protected:
  virtual ~LodSelector() = default;

  std::vector<uint32_t> m_steps;
  std::vector<std::string> m_names;
  int32_t m_refCount = 1;
};

// (C - P) . (C - P) to the manager camera, less the squared radius when asked,
// times the factor and the current view's squared field of view.
float squaredLodDistance(IObject* node, bool lessRadius);
// The number of thresholds strictly below x.
int32_t countBelow(const std::vector<float>& thresholds, float x);

class DistanceLodSelector final : public LodSelector {
 public:
  ClassId getClassId() override;
  int32_t select(IObject* node) override;
  void init(ILodSelectorTemplate* source) override;

 private:
  std::vector<float> m_thresholds;
};

class CompareLodSelector final : public LodSelector {
 public:
  ClassId getClassId() override;
  void setComparisonValue(float value) override { m_comparison = value; }
  float getComparisonValue() override { return m_comparison; }
  int32_t select(IObject* node) override;
  void init(ILodSelectorTemplate* source) override;

 private:
  std::vector<float> m_thresholds;
  float m_comparison = 0.0f;
};

class DistCompareLodSelector final : public LodSelector {
 public:
  ClassId getClassId() override;
  void setComparisonValue(float value) override { m_comparison = value; }
  float getComparisonValue() override { return m_comparison; }
  int32_t select(IObject* node) override;
  void init(ILodSelectorTemplate* source) override;

 private:
  std::vector<float> m_thresholds;
  float m_comparison = 0.0f;
  float m_cutOff = 0.0f;
};

class DistCompareLodSelector2 final : public LodSelector {
 public:
  ClassId getClassId() override;
  int32_t select(IObject* node) override;
  void init(ILodSelectorTemplate* source) override;
  void setDestroyed(bool destroyed) override { m_destroyed = destroyed; }
  bool isDestroyed() override { return m_destroyed; }

 private:
  bool m_destroyed = false;
  bool m_hasDestroyedLod = false;
  std::vector<float> m_thresholds;
};

}  // namespace orka::tes2::world
