#pragma once
// The file-system vocabulary that the file manager, the file systems and the
// archives share.
#include <cstdint>
#include <string>

namespace orka::tes2::io {

// How open treats an existing or missing file.
enum FileCreation : int32_t {
  FCCreateAlways = 0,
  FCCreateNew = 1,
  FCOpenExisting = 2,
  FCOpenAlways = 3,
};

enum FileAccess : int32_t {
  FARead = 0,
  FAReadWrite = 1,
  FAWrite = 2,
};

// Open flags: bit 0 asks for overlapped (asynchronous) access; bit 0 or bit 1
// keeps the read buffer away.
constexpr uint32_t c_openAsync = 0x1;
constexpr uint32_t c_openUnbuffered = 0x2;

// What a file system reports about one file. Times are 100-ns units since 1601.
struct FileInfo {
  std::string name;  // bare name from getFileInfo, relative name from a listing
  bool isDirectory = false;
  uint32_t size = 0;
  uint64_t creationTime = 0;
  uint64_t lastAccessTime = 0;
  uint64_t lastWriteTime = 0;
};

}  // namespace orka::tes2::io
