#pragma once
// Helpers of the texture tests: shell commands (ImageMagick makes the
// fixtures), a file manager over a temporary folder that is the current
// folder while it lives, and small file builders.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/IoGlobals.h"
#include "engine/iofile/FileManager.h"
#include "engine/iofile/Win32FileSystem.h"
#include "tests/common/TempDir.h"
#include "tools/content/DdsFile.h"

namespace orka::tes2::test {

// Runs a command and answers its standard output; status receives the exit status.
inline std::string shell(const std::string& command, int* status = nullptr) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  int rc = ::pclose(pipe);
  if (status) *status = rc;
  return out;
}

inline bool haveImageMagick() {
  int status = -1;
  shell("convert -version >/dev/null 2>&1", &status);
  return status == 0;
}

// The file manager reads and writes below a temporary folder.
class DiskFiles {
 public:
  DiskFiles() : m_dir("orka-textures"), m_previous(std::filesystem::current_path()) {
    std::filesystem::current_path(m_dir.path());
    m_manager = new io::FileManager();
    auto* disk = new io::Win32FileSystem();
    m_manager->setFileSystem(disk);
    disk->release();
    m_saved = io::g_fileManager;
    io::g_fileManager = m_manager;
  }
  ~DiskFiles() {
    io::g_fileManager = m_saved;
    m_manager->release();
    std::filesystem::current_path(m_previous);
  }
  DiskFiles(const DiskFiles&) = delete;
  DiskFiles& operator=(const DiskFiles&) = delete;

  std::string path() const { return m_dir.str(); }
  void write(const std::string& name, const std::string& data) { m_dir.write(name, data); }
  void mkdir(const std::string& name) { std::filesystem::create_directories(m_dir.path() / name); }

 private:
  orka::test::TempDir m_dir;
  std::filesystem::path m_previous;
  io::FileManager* m_manager;
  io::IFileManager* m_saved;
};

inline void put16(std::string& s, uint32_t v) {
  s.push_back(char(v & 0xFF));
  s.push_back(char((v >> 8) & 0xFF));
}
inline void put32(std::string& s, uint32_t v) {
  put16(s, v & 0xFFFF);
  put16(s, v >> 16);
}

// A Targa header.
inline std::string tgaHeader(uint8_t imageType, uint16_t width, uint16_t height, uint8_t depth, uint8_t descriptor,
                             uint8_t idLength = 0) {
  std::string s;
  s.push_back(char(idLength));
  s.push_back(0);
  s.push_back(char(imageType));
  for (int i = 0; i < 5; ++i) s.push_back(0);
  put16(s, 0), put16(s, 0), put16(s, width), put16(s, height);
  s.push_back(char(depth));
  s.push_back(char(descriptor));
  return s;
}

// A DDS header: fourCC (0 for none) or an RGB layout of the bits and green
// mask given (any mask, for the layouts the loader refuses).
inline std::string ddsHeader(uint32_t width, uint32_t height, uint32_t mipCount, const char* fourCC,
                             uint32_t rgbBits = 0, uint32_t greenMask = 0) {
  content::DdsPixelFormat pixels;
  pixels.fourCC = fourCC;
  pixels.rgbBits = rgbBits;
  pixels.green = greenMask;
  return content::ddsHeader(width, height, mipCount, pixels);
}

}  // namespace orka::tes2::test
