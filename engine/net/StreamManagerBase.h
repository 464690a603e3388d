#pragma once
// What every stream manager keeps alike: its stream id, taken once, its
// connection and its sticky error.
#include <cstdint>

#include "engine/core/RefCounted.h"
#include "engine/net/StreamManager.h"

namespace orka::tes2::net {

class StreamManagerBase : public RefCounted<IStreamManager> {
 public:
  IBase* queryInterface(InterfaceId iid) override {
    return iid == IID_IBase || iid == IID_IStreamManager ? this : nullptr;
  }
  int32_t getId() const override { return m_id; }
  void setId(int32_t id) override {
    if (m_id == -1) m_id = id;
  }
  void setConnection(int32_t id) override { m_connection = id; }
  int32_t getError() const override { return m_error; }

 protected:
  int32_t m_id = -1;
  int32_t m_connection = -1;
  int32_t m_error = NoError;
};

}  // namespace orka::tes2::net
