// The master server's list reply as the list client reads it, in pieces.
// Input: a kind byte (0 "cmp", 1 "groups", 2 "info2"; bit 0x80: the rest is
// taken as wire bytes as they are), a key header length, a piece size, then
// the deciphered reply, which the target enciphers as a master would.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "matchmaking/gamespy/ListCipher.h"
#include "matchmaking/gamespy/ServerList.h"
#include "platform/net/DebugOutput.h"

namespace gs = orka::matchmaking::gamespy;

namespace {
constexpr char c_key[] = "Kq7mT2";
void quiet(const char*) {}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  orka::platform::setDebugOutputSink(&quiet);  // a malformed reply is logged; not needed here
  const bool raw = data[0] & 0x80;
  const gs::GQueryType kinds[] = {gs::GQueryStatus, gs::GQueryGroups, gs::GQueryInfo2};
  const gs::GQueryType kind = kinds[(data[0] & 0x7f) % 3];
  const size_t headerLength = 6 + data[1] % 32;
  const size_t piece = 1 + data[2] % 200;
  std::vector<uint8_t> wire;
  if (raw) {
    wire.assign(data + 3, data + size);
  } else {
    std::vector<uint8_t> header(headerLength);
    for (size_t i = 0; i < headerLength; ++i) header[i] = static_cast<uint8_t>(i * 37 + 11);
    wire.push_back(static_cast<uint8_t>(headerLength ^ gs::ServerList::ListHeaderXor));
    for (size_t i = 0; i < headerLength; ++i)
      wire.push_back(static_cast<uint8_t>(header[i] ^ (i < 6 ? c_key[i] : 0)));
    std::vector<uint8_t> body(data + 3, data + size);
    gs::ListCipher cipher;
    cipher.init(header.data(), header.size());
    cipher.apply(body.data(), body.size());
    wire.insert(wire.end(), body.begin(), body.end());
  }

  gs::ServerList* list = gs::ServerList::create("kestalgame2", "kestalgame2", c_key, 5, nullptr, 1, nullptr);
  list->listKind = kind;
  list->state = gs::ListListing;
  for (size_t at = 0; at < wire.size() && list->state == gs::ListListing;) {
    const size_t space = static_cast<size_t>(gs::ServerList::ReplyBufferSize - 1 - list->replyCount);
    if (space == 0) break;  // the client reads this as a closed connection
    const size_t n = std::min({piece, space, wire.size() - at});
    std::memcpy(list->reply + list->replyCount, wire.data() + at, n);
    gs::ServerList::acceptReply(list, n);
    at += n;
  }
  if (list->replyCount < 0 || list->replyCount >= gs::ServerList::ReplyBufferSize) __builtin_trap();
  for (int i = 0; i < gs::ServerList::count(list); ++i)
    gs::ServerRecord::stringValue(gs::ServerList::serverAt(list, i), "hostname", "");
  gs::ServerList::destroy(list);
  return 0;
}
