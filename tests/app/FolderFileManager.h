#pragma once
// A real file manager over the working folder (loose files and flat archives),
// installed as the program's for the scope.
#include "engine/io/IoGlobals.h"
#include "engine/iofile/FileManager.h"
#include "engine/iofile/FlatArchive.h"
#include "engine/iofile/Win32FileSystem.h"

namespace orka::ks {

class FolderFileManager {
 public:
  FolderFileManager() {
    m_manager->setFileSystem(m_fileSystem);
    m_manager->addArchiveHandler(m_handler);
    m_previous = tes2::io::g_fileManager;
    tes2::io::g_fileManager = m_manager;
  }
  ~FolderFileManager() {
    tes2::io::g_fileManager = m_previous;
    m_manager->release();
    m_handler->release();
    m_fileSystem->release();
  }
  FolderFileManager(const FolderFileManager&) = delete;
  FolderFileManager& operator=(const FolderFileManager&) = delete;

  tes2::io::FileManager* manager() const { return m_manager; }

 private:
  tes2::io::Win32FileSystem* m_fileSystem = new tes2::io::Win32FileSystem();
  tes2::io::FlatArchiveHandler* m_handler = new tes2::io::FlatArchiveHandler();
  tes2::io::FileManager* m_manager = new tes2::io::FileManager();
  tes2::io::IFileManager* m_previous = nullptr;
};

}  // namespace orka::ks
