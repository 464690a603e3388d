#pragma once
// The AI's view of a game object, reached through its handle: the adapter
// takes a handle when it is made and gives it back when it goes, so that
// whoever still holds the handle finds nothing.
#include "ai/bot/HandleTable.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

class AIObjectAdapter {
 public:
  AIObjectAdapter() : m_handle(getHandleTable().add(this)) {}
  virtual ~AIObjectAdapter() { getHandleTable().release(m_handle); }
  AIObjectAdapter(const AIObjectAdapter&) = delete;
  AIObjectAdapter& operator=(const AIObjectAdapter&) = delete;

  // 0 when the table was full.
  AIObjectHandle getHandle() const { return m_handle; }
  // The wrapped world object's position.
  virtual tes2::Vec3 getPosition() const = 0;

 private:
  AIObjectHandle m_handle;
};

}  // namespace orka::ks::ai
