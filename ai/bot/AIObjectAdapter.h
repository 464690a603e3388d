#pragma once
// The AI's view of one world object: what handles resolve to. The adapter
// takes its handle when it is made and gives it back when it dies, so a
// handle kept elsewhere resolves to null afterwards.
#include <cstdint>
#include <string>

#include "ai/bot/HandleTable.h"
#include "engine/core/Mat4.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

class AIObjectAdapter {
 public:
  // Type flags: 4 has a reach, 8 the kind whose vehicle exit is stamped, 16
  // the three-dimensional kind.
  enum TypeFlag : uint32_t { c_hasReach = 4, c_stampsExit = 8, c_threeDimensional = 16 };

  AIObjectAdapter();
  virtual ~AIObjectAdapter();
  AIObjectAdapter(const AIObjectAdapter&) = delete;
  AIObjectAdapter& operator=(const AIObjectAdapter&) = delete;

  // 0 when the handle table was full.
  AIObjectHandle getHandle() const { return m_handle; }
  // Told when the object manager files the object again in its grid.
  virtual void notifyGridChange() {}
  // Record number 3: the AI time at which a player last left this object.
  float getExitTime() const { return m_exitTime; }
  void setExitTime(float time) { m_exitTime = time; }
  virtual tes2::Vec3 getPosition() const = 0;
  virtual uint32_t getTypeFlags() const { return 0; }
  virtual float getReach() const { return 0.0f; }
  // The AI object that stands for this one towards a side; this object's own
  // handle unless a kind answers otherwise.
  virtual AIObjectHandle getSideObjectHandle(int32_t /*side*/) const { return m_handle; }
  // The AI object this one sits in (a soldier's vehicle); its own handle on foot.
  virtual AIObjectHandle getLinkedHandle() const { return m_handle; }
  // The wrapped world object's name; empty without one.
  virtual std::string getObjectName() const { return {}; }

  // The wrapped world object's flags, and its parts' controllers; objects
  // without a world object answer 0 and idle controllers.
  virtual uint32_t getWorldObjectFlags() const { return 0; }
  virtual bool isControllerIdle(int32_t /*part*/) const { return true; }
  virtual void startControllerIfType(int32_t /*part*/, int32_t /*value*/) {}

  // --- Debug views: the transform and bounding radius of the world object,
  // which the attached camera follows; false without a world object. ---
  virtual bool getWorldTransform(tes2::Mat4& /*transform*/, float& /*radius*/) const { return false; }
  // --- end of debug views ---

 private:
  AIObjectHandle m_handle;
  float m_exitTime = 0.0f;
};

}  // namespace orka::ks::ai
