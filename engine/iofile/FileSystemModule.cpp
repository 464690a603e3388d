#include "engine/iofile/FileSystemModule.h"

#include "engine/io/BufferedStream.h"
#include "engine/io/MemoryStream.h"
#include "engine/iofile/FileManager.h"
#include "engine/iofile/FlatArchive.h"
#include "engine/iofile/Win32FileSystem.h"

namespace orka::tes2::io {

void FileSystemModule::getClassList(std::vector<ClassEntry>& list) {
  list.push_back({CLSID_FileManager, "orka.tes2.io.FileManager.Standard", &createObject<FileManager>});
  list.push_back({0x336976ff, "orka.tes2.io.FileChangeManager.Standard", &createFileChangeManagerObject});
  list.push_back({CLSID_Win32FileSystem, "orka.tes2.io.FileSystem.Win32", &createObject<Win32FileSystem>});
  list.push_back({0xffb1a6fa, "orka.tes2.io.ArchiveHandler.ZIP", &createZipArchiveHandlerObject});
  list.push_back({CLSID_FlatArchiveHandler, "orka.tes2.io.ArchiveHandler.Flat", &createObject<FlatArchiveHandler>});
  list.push_back({CLSID_MemoryStream, "orka.tes2.io.Stream.Memory", &createObject<MemoryStream>});
  list.push_back({CLSID_BufferedStream, "orka.tes2.io.Stream.Buffered", &createObject<BufferedStream>});
  list.push_back({0xab8d45fc, "orka.tes2.io.AsyncMultiStreamer.Standard", &createAsyncMultiStreamerObject});
  list.push_back({0x5dcaf0fe, "orka.tes2.io.FileSystem.Remote", &createRemoteFileSystemObject});
}

FileSystemModule* getFileSystemModule() {
  static FileSystemModule module;
  return &module;
}

}  // namespace orka::tes2::io
