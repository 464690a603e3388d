#pragma once
// The AI's level-of-detail manager, as far as the AI settings use it: the
// basic distance and the value it had at creation, which bounds it when the
// view distance changes. The first manager made registers itself.
namespace orka::ks::ai {

class AILODManager {
 public:
  AILODManager(float basicLODDistance, float reachFactor);
  virtual ~AILODManager();
  AILODManager(const AILODManager&) = delete;
  AILODManager& operator=(const AILODManager&) = delete;

  // The registered manager, null before one is made.
  static AILODManager* instance() { return s_instance; }

  float getBasicLODDistance() const { return m_basicLODDistance; }
  void setBasicLODDistance(float distance) { m_basicLODDistance = distance; }
  float getCreatedLODDistance() const { return m_createdLODDistance; }
  float getReachFactor() const { return m_reachFactor; }

 private:
  float m_basicLODDistance;
  float m_createdLODDistance;
  float m_reachFactor;
  static inline AILODManager* s_instance = nullptr;
};

}  // namespace orka::ks::ai
