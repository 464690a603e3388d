// Replies of a patch service as they arrive: whole, cut at any point, open or
// closed. A reply is read whole only when closed or complete, and its values
// keep their limits.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/PatchCheckClient.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orka::ks;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (bool closed : {false, true}) {
    PatchReply reply;
    std::string error;
    const ReplyState state = readPatchReply(text, closed, reply, error);
    if (closed && state == ReplyState::Incomplete) std::abort();
    if (state == ReplyState::Broken && error.empty()) std::abort();
    if (state == ReplyState::Complete && (reply.url.size() > 2048 || reply.version.size() > 256)) std::abort();
  }
  HttpAddress address;
  if (parseHttpAddress(std::string(text.substr(0, 4096)), address) &&
      (address.host.empty() || address.path.empty() || address.path.front() != '/'))
    std::abort();
  return 0;
}
