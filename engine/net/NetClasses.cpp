#include "engine/net/NetClasses.h"

#include "engine/net/NetClient.h"
#include "engine/net/NetServer.h"

namespace orka::tes2::net {

void appendNetClasses(std::vector<ClassEntry>& list) {
  list.push_back({CLSID_NetServerStandard, "orka.tes2.io.NetServer.Standard", &createObject<NetServer>});
  list.push_back({CLSID_NetClientStandard, "orka.tes2.io.NetClient.Standard", &createObject<NetClient>});
}

namespace {

class NetModule final : public RefCountedModule {
 public:
  void getClassList(std::vector<ClassEntry>& list) override { appendNetClasses(list); }
};

}  // namespace

IModule* createNetModule() { return new NetModule(); }

}  // namespace orka::tes2::net
