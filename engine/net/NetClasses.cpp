#include "engine/net/NetClasses.h"

#include <new>

#include "engine/net/NetClient.h"
#include "engine/net/NetServer.h"

namespace orka::tes2::net {

namespace {

// Creates the object and answers it through the interface, releasing it
// when it does not answer; no outer objects.
template <class T>
IBase* createTransport(InterfaceId iid, IBase* outer) {
  if (outer) return nullptr;
  T* object = new (std::nothrow) T();
  if (!object) return nullptr;
  IBase* answer = object->queryInterface(iid);
  if (!answer) object->release();
  return answer;
}

}  // namespace

void appendNetClasses(std::vector<ClassEntry>& list) {
  list.push_back({CLSID_NetServerStandard, "orka.tes2.io.NetServer.Standard", &createTransport<NetServer>});
  list.push_back({CLSID_NetClientStandard, "orka.tes2.io.NetClient.Standard", &createTransport<NetClient>});
}

}  // namespace orka::tes2::net
