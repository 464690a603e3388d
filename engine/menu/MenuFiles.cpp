#include "engine/menu/MenuFiles.h"

#include "engine/io/IFileManager.h"
#include "engine/io/IStream.h"
#include "engine/io/IoGlobals.h"

namespace orka::tes2::menu {

bool readWholeFile(const std::string& path, std::vector<uint8_t>& out) {
  out.clear();
  if (!io::g_fileManager) return false;
  io::IStream* stream = io::g_fileManager->open(path, 2, 0, 0);
  if (!stream) return false;
  const uint32_t size = stream->bytesLeft();
  bool ok = size <= c_maxMenuFileBytes;
  if (ok) {
    out.resize(size);
    out.resize(size ? stream->read(out.data(), size) : 0);
  }
  stream->release();
  return ok;
}

bool fileExists(const std::string& path) { return io::g_fileManager && io::g_fileManager->exists(path); }

}  // namespace orka::tes2::menu
