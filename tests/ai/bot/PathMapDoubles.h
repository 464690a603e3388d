#pragma once
// What the path map tests share: a class registry whose default memory pool
// is the standard one (the block maps take their blocks from it), files in a
// temporary folder reached through the file manager, and a shell tool's output.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/ClassManager.h"
#include "engine/core/CoreModule.h"
#include "engine/core/IMemoryPool.h"
#include "engine/io/IoGlobals.h"
#include "engine/iofile/FileManager.h"
#include "engine/iofile/Win32FileSystem.h"

namespace orka::ks::ai::test {

class PoolRegistry {
 public:
  PoolRegistry() : m_registry(tes2::createClassManager()), m_previous(tes2::g_classManager) {
    tes2::g_classManager = m_registry;
    tes2::IModule* core = tes2::createCoreModule();
    m_registry->registerModule(core);
    core->release();
    m_registry->setDefaultClass(tes2::IID_IMemoryPool, tes2::CLSID_StandardMemoryPool);
  }
  ~PoolRegistry() {
    m_registry->release();
    tes2::g_classManager = m_previous;
  }
  PoolRegistry(const PoolRegistry&) = delete;
  PoolRegistry& operator=(const PoolRegistry&) = delete;

 private:
  tes2::IClassManager* m_registry;
  tes2::IClassManager* m_previous;
};

// A fresh temporary folder made the working folder, served by a disk file manager.
class DiskFolder {
 public:
  DiskFolder() : m_previous(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "orka-pathmaps-XXXXXX").string();
    if (::mkdtemp(pattern.data())) m_dir = pattern;
    std::filesystem::current_path(m_dir);
    m_manager = new tes2::io::FileManager();
    auto* disk = new tes2::io::Win32FileSystem();
    m_manager->setFileSystem(disk);
    disk->release();
    m_saved = tes2::io::g_fileManager;
    tes2::io::g_fileManager = m_manager;
  }
  ~DiskFolder() {
    tes2::io::g_fileManager = m_saved;
    m_manager->release();
    std::filesystem::current_path(m_previous);
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
  }
  DiskFolder(const DiskFolder&) = delete;
  DiskFolder& operator=(const DiskFolder&) = delete;
  void write(const std::string& name, const std::string& data) {
    std::ofstream(m_dir / name, std::ios::binary) << data;
  }
  void mkdir(const std::string& name) { std::filesystem::create_directories(m_dir / name); }

 private:
  std::filesystem::path m_dir;
  std::filesystem::path m_previous;
  tes2::io::FileManager* m_manager;
  tes2::io::IFileManager* m_saved;
};

inline std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string toolOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

inline bool haveTool(const std::string& name) {
  return toolOutput("command -v " + name + " 2>/dev/null").find(name) != std::string::npos;
}

}  // namespace orka::ks::ai::test
