// Requests of the remote file protocol as outside input: whatever a client
// sends, the file server answers, refuses or drops the client without reading
// or writing out of bounds, leaving its folder, or allocating more than the
// client sent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/iofile/FileServer.h"
#include "engine/iofile/Win32FileSystem.h"
#include "platform/net/Socket.h"

namespace {

using namespace orka::tes2::io;
using orka::platform::NetAddress;
using orka::platform::Socket;

// The served folder, removed when the run ends.
struct ServedFolder {
  std::string root;
  ~ServedFolder() {
    std::error_code ignored;
    if (!root.empty()) std::filesystem::remove_all(root, ignored);
  }
};
ServedFolder g_folder;

FileServer& server() {
  static FileServer* made = [] {
    char pattern[] = "/tmp/orka-fuzz-server-XXXXXX";
    if (!::mkdtemp(pattern)) std::abort();
    std::string root = pattern;
    g_folder.root = root;
    auto* disk = new Win32FileSystem();
    disk->writeFile(root + "/served/a.txt", "alpha", 5, true);
    auto* s = new FileServer(disk, root + "/served");
    disk->release();
    s->setRequestTimeout(0);  // the whole input is there before the server reads
    if (!s->listen("127.0.0.1", 0)) std::abort();
    return s;
  }();
  return *made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  FileServer& s = server();
  Socket client;
  if (!client.create(Socket::Kind::Tcp) || !client.connect(NetAddress::loopback(s.port()))) return 0;
  client.sendAll(data, size, 1000);
  for (int i = 0; i < 64; ++i) {
    s.poll(0);
    if (i > 0 && !s.hasClient()) break;
  }
  client.close();
  for (int i = 0; i < 8 && s.hasClient(); ++i) s.poll(0);
  return 0;
}
