#pragma once
// The AI's catalogue of behaviours: a factory per behaviour kind, the ids that
// a level's AI scripts declare by name, and the named utility curves.
// Names compare case-sensitively. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ai/bot/core/AISingleInstance.h"
#include "ai/bot/behaviour/BehaviourKinds.h"

namespace orka::ks::ai {

class UtilityCurve;

// Builds one kind's part with the generator its name selects; a name the kind
// does not accept gives a part without a generator. Null when the part cannot
// be allocated.
class BehaviourFactory {
 public:
  virtual ~BehaviourFactory() = default;
  virtual std::unique_ptr<BehaviourPart> create(int32_t id, const std::string& generatorName,
                                                int32_t behaviourParameter, KindList kindList,
                                                const UtilityCurve* curve, const float* modifiers) const = 0;
};

class BehaviourRegistry : public AISingleInstance<BehaviourRegistry> {
 public:
  BehaviourRegistry();
  virtual ~BehaviourRegistry();

  // Forgets the names and curves (kept alive for the parts); the kinds stay. Answers true.
  virtual bool clear();

  // Ignored unless 0 <= id < the settings' number of behaviours. A name given
  // to a second id maps to the later one; the earlier id keeps its name.
  void setBehaviourName(int32_t id, const std::string& name);
  // -1 for a name never given.
  int32_t getBehaviourId(const std::string& name) const;
  // Empty outside the name table.
  const std::string& getBehaviourName(int32_t id) const;

  // Null for an unknown kind or one whose factory could not be made.
  const BehaviourFactory* findFactory(const std::string& kindName) const;
  std::vector<std::string> getKindNames() const;

  // Each files (or replaces) the curve under the name and confirms. A
  // replaced curve lives on with the registry, for the parts that hold it.
  std::string createUCConstant(const std::string& name, float c);
  std::string createUCLinear(const std::string& name, float slope, float offset);
  std::string createUCXInverse(const std::string& name, float a, float b, float c, float d);
  // Null for an unknown name.
  const UtilityCurve* findCurve(const std::string& name) const;

 private:
  void fileCurve(const std::string& name, UtilityCurve* curve);

  std::map<std::string, std::unique_ptr<BehaviourFactory>> m_kinds;
  std::map<std::string, int32_t> m_ids;
  std::vector<std::string> m_names;
  std::map<std::string, std::unique_ptr<UtilityCurve>> m_curves;
  // Curves replaced under their name or forgotten by clear: parts may hold them.
  std::vector<std::unique_ptr<UtilityCurve>> m_replacedCurves;
};

inline BehaviourRegistry* getBehaviourRegistry() { return BehaviourRegistry::instance(); }

}  // namespace orka::ks::ai
