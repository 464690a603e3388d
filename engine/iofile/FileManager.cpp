#include "engine/iofile/FileManager.h"

#include <unordered_set>

#include "engine/core/Debug.h"
#include "engine/core/LoadStat.h"
#include "engine/core/StringUtil.h"
#include "engine/io/IoGlobals.h"
#include "engine/iofile/ArchiveMount.h"
#include "engine/iofile/FlatArchive.h"

namespace orka::tes2::io {

bool FileManager::NoCaseLess::operator()(const std::string& a, const std::string& b) const {
  return compareNoCase(a, b) < 0;
}

FileManager::~FileManager() {
  for (IArchiveHandler* handler : m_handlers) handler->release();
  m_handlers.clear();
  m_mergeDirectories.clear();
  m_extensionList.clear();
  m_pathOverloads.clear();
  m_archiveDirectories.clear();
  if (m_fileSystem) m_fileSystem->release();
  m_fileSystem = nullptr;
  unmountAll();
}

IBase* FileManager::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_IFileSystem || iid == IID_IFileManager) return static_cast<IFileManager*>(this);
  return nullptr;
}

std::vector<std::string> FileManager::candidates(const std::string& path) const {
  std::vector<std::string> list{path};
  for (const std::string& directory : m_mergeDirectories) list.push_back(directory + "/" + path);
  return list;
}

std::string FileManager::findOnDisk(const std::string& path) {
  if (!m_fileSystem) return path;
  for (const std::string& candidate : candidates(path))
    if (!candidate.empty() && m_fileSystem->exists(candidate)) return candidate;
  return path;
}

std::string FileManager::candidateDirectory(const std::string& candidate) {
  size_t last = candidate.find_last_of("/\\");
  if (last == std::string::npos) return {};
  return unifySeparatorsCopy(candidate.substr(0, last), '/') + "/";
}

std::string FileManager::normaliseDirectory(const std::string& directory) {
  std::string text;
  for (char c : directory)
    if (c != '/' || text.empty() || text.back() != '/') text.push_back(c);
  if (!text.empty() && text[0] == '/') text.erase(0, 1);
  for (size_t at = text.find("/../"); at != std::string::npos; at = text.find("/../")) {
    size_t start = at == 0 ? std::string::npos : text.rfind('/', at - 1);
    start = start == std::string::npos ? 0 : start;
    text.erase(start, at + 3 - start);
    if (!text.empty() && text[0] == '/') text.erase(0, 1);
  }
  return text;
}

const std::vector<IFileSystem*>* FileManager::getMount(const std::string& directory) const {
  auto it = m_mounts.find(directory);
  return it == m_mounts.end() ? nullptr : &it->second;
}

std::vector<IFileSystem*>* FileManager::findMount(const std::string& directory) {
  if (directory.empty()) return nullptr;
  std::string key = normaliseDirectory(directory);
  if (key.empty()) return nullptr;
  key.pop_back();
  for (;;) {
    auto it = m_mounts.find(key);
    if (it != m_mounts.end()) {
      if (it->second.empty()) {
        ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "archives empty";
      }
      return &it->second;
    }
    size_t last = key.rfind('/');
    if (last == std::string::npos) return nullptr;
    key.resize(last);
  }
}

IStream* FileManager::open(const std::string& path, int32_t creation, int32_t access, uint32_t flags) {
  for (const std::string& candidate : candidates(path)) {
    openedFromArchive = false;
    if (candidate.empty()) return nullptr;
    g_loadStat->fileOpened(candidate);
    if (creation == FCOpenExisting) {
      if (std::vector<IFileSystem*>* archives = findMount(candidateDirectory(candidate))) {
        for (IFileSystem* archive : *archives) {
          if (IStream* stream = archive->open(candidate, FCOpenExisting, access, flags)) {
            openedFromArchive = true;
            return stream;
          }
        }
      }
    }
    if (m_fileSystem) {
      if (IStream* stream = m_fileSystem->open(candidate, creation, access, flags)) return stream;
    }
  }
  return nullptr;
}

bool FileManager::exists(const std::string& path) {
  for (const std::string& candidate : candidates(path)) {
    if (candidate.empty()) return false;
    g_loadStat->fileOpened(candidate);
    g_loadStat->countFileExists();
    if (std::vector<IFileSystem*>* archives = findMount(candidateDirectory(candidate))) {
      for (IFileSystem* archive : *archives)
        if (archive->exists(candidate)) return true;
      continue;
    }
    if (m_fileSystem && m_fileSystem->exists(candidate)) return true;
  }
  return false;
}

bool FileManager::deleteFile(const std::string& path) { return m_fileSystem && m_fileSystem->deleteFile(path); }

bool FileManager::moveFile(const std::string& from, const std::string& to) {
  return m_fileSystem && m_fileSystem->moveFile(from, to);
}

bool FileManager::copyFile(const std::string& from, const std::string& to, bool failIfExists) {
  return m_fileSystem && m_fileSystem->copyFile(from, to, failIfExists);
}

bool FileManager::readFile(const std::string& path, void* buffer, uint32_t maxBytes, uint32_t& bytesRead) {
  if (!m_fileSystem) {
    bytesRead = 0;
    return false;
  }
  return m_fileSystem->readFile(path, buffer, maxBytes, bytesRead);
}

bool FileManager::writeFile(const std::string& path, const void* buffer, uint32_t count, bool overwrite) {
  return m_fileSystem && m_fileSystem->writeFile(path, buffer, count, overwrite);
}

uint32_t FileManager::listDirectory(const std::string& path, bool recursive, std::vector<FileInfo>& items) {
  if (path.empty()) return 0;
  items.clear();
  std::string listing = toDirectoryPath(path, '/');
  g_loadStat->countFileExists();
  std::string normalised = normaliseDirectory(listing);
  std::vector<std::vector<IFileSystem*>*> collected;
  for (auto& [directory, archives] : m_mounts)
    if (startsWithNoCase(normalised, directory, directory.size())) collected.push_back(&archives);
  for (auto& [directory, archives] : m_mounts)
    if (compareNoCaseN(directory, normalised, normalised.size()) == 0) collected.push_back(&archives);
  std::unordered_set<std::string> names;
  std::vector<FileInfo> scratch;
  for (std::vector<IFileSystem*>* archives : collected) {
    for (IFileSystem* archive : *archives) {
      scratch.clear();
      archive->listDirectory(listing, recursive, scratch);
      for (FileInfo& item : scratch)
        if (names.insert(item.name).second) items.push_back(item);
    }
  }
  if (items.empty() && collected.empty() && m_fileSystem) {
    std::vector<FileInfo> found;
    m_fileSystem->listDirectory(listing, recursive, found);
    items.insert(items.end(), found.begin(), found.end());
  }
  return static_cast<uint32_t>(items.size());
}

bool FileManager::getFileInfo(const std::string& path, FileInfo& info) {
  g_loadStat->fileOpened(path);
  if (std::vector<IFileSystem*>* archives = findMount(candidateDirectory(path))) {
    for (IFileSystem* archive : *archives) {
      if (archive->getFileInfo(path, info)) {
        info.name = path;
        return true;
      }
    }
  }
  // Loose files too: the change manager and the archive tools need their times and sizes.
  return m_fileSystem && m_fileSystem->getFileInfo(path, info);
}

bool FileManager::getFullPath(std::string& path) { return m_fileSystem && m_fileSystem->getFullPath(path); }

void FileManager::update() {
  if (m_fileSystem) m_fileSystem->update();
}

void FileManager::setFileSystem(IFileSystem* fileSystem) {
  if (fileSystem) fileSystem->addRef();
  if (m_fileSystem) m_fileSystem->release();
  m_fileSystem = fileSystem;
}

void FileManager::rebuildExtensionList() {
  m_extensionList.clear();
  for (IArchiveHandler* handler : m_handlers) m_extensionList += handler->getExtensions() + " ";
  toUpperInPlace(m_extensionList);
}

void FileManager::addArchiveHandler(IArchiveHandler* handler) {
  if (!handler) return;
  handler->addRef();
  m_handlers.push_back(handler);
  rebuildExtensionList();
}

void FileManager::removeArchiveHandler(IArchiveHandler* handler) {
  for (auto it = m_handlers.begin(); it != m_handlers.end(); ++it) {
    if (*it != handler) continue;
    m_handlers.erase(it);
    handler->release();
    break;
  }
  rebuildExtensionList();
}

namespace {
std::string overloadDirectory(const std::string& text) {
  std::string directory = toDirectoryPath(text, '/');
  return directory == "/" ? std::string() : directory;
}
}  // namespace

bool FileManager::addPathOverload(const std::string& source, const std::string& target) {
  m_pathOverloads.emplace(overloadDirectory(source), toDirectoryPath(target, '/'));
  return true;
}

bool FileManager::removePathOverload(const std::string& source, const std::string& target) {
  std::string from = overloadDirectory(source);
  std::string to = toDirectoryPath(target, '/');
  for (auto it = m_pathOverloads.begin(); it != m_pathOverloads.end(); ++it) {
    if (equalsNoCase(it->first, from) && equalsNoCase(it->second, to)) {
      m_pathOverloads.erase(it);
      return true;
    }
  }
  return false;
}

bool FileManager::mountArchiveDirectory(const std::string& baseDirectory, const std::string& subPath) {
  std::string base = toDirectoryPath(baseDirectory, '/');
  if (!m_fileSystem) return true;
  std::string prefix = subPath;
  if (!prefix.empty() && prefix.back() != '/' && prefix.back() != '\\') prefix += '/';
  // An archive a merge directory holds too is mounted once, from the first.
  std::unordered_set<std::string> mounted;
  for (const std::string& candidate : candidates(base)) {
    std::vector<FileInfo> items;
    m_fileSystem->listDirectory(candidate + subPath, true, items);
    for (const FileInfo& item : items)
      if (mounted.insert(toLowerCopy(item.name)).second) mountArchiveFrom(candidate, prefix + item.name);
  }
  return true;
}

bool FileManager::removeArchiveDirectory(const std::string& name) {
  for (auto it = m_archiveDirectories.begin(); it != m_archiveDirectories.end(); ++it) {
    if (equalsNoCase(it->name, name)) {
      m_archiveDirectories.erase(it);
      return true;
    }
  }
  return false;
}

IFileSystem* FileManager::openArchive(const std::string& path, uint32_t mode) {
  return openArchiveAt(path, mode, std::string());
}

IFileSystem* FileManager::openArchiveAt(const std::string& path, uint32_t mode, const std::string& mountDirectory) {
  size_t dot = path.rfind('.');
  if (dot == std::string::npos) return nullptr;
  std::string extension = toUpperCopy(path.substr(dot + 1));
  for (IArchiveHandler* handler : m_handlers) {
    std::string handled = toUpperCopy(handler->getExtensions());
    if (extension.find_first_of(handled) == std::string::npos) continue;
    if (IFileSystem* archive = handler->openArchive(path, m_fileSystem, mode, mountDirectory)) return archive;
  }
  return nullptr;
}

bool FileManager::mountArchive(const std::string& baseDirectory, const std::string& archiveName) {
  const std::vector<std::string> bases = candidates(toDirectoryPath(baseDirectory, '/'));
  for (size_t i = 1; i < bases.size(); ++i)
    if (m_fileSystem && !m_fileSystem->exists(bases[0] + archiveName) && m_fileSystem->exists(bases[i] + archiveName))
      return mountArchiveFrom(bases[i], archiveName);
  // Missing everywhere: the handler answers for the path itself, as without merge directories.
  return mountArchiveFrom(bases[0], archiveName);
}

bool FileManager::mountArchiveFrom(const std::string& base, const std::string& archiveName) {
  std::string extension = toUpperCopy(getFileExtension(getFileName(archiveName)));
  if (extension.size() < 3 || m_extensionList.find(extension) == std::string::npos) return false;
  std::string directory = archiveMountDirectory(archiveName);
  // A name that is an extension only would mount on the root, which is never a mount.
  if (directory.empty()) return false;
  // The archive checks its entries against the directory it is mounted on.
  IFileSystem* archive = openArchiveAt(base + archiveName, 0, directory);
  if (!archive) return false;
  m_mounts[directory].push_back(archive);
  return true;
}

std::vector<std::string> FileManager::damagedArchives() const {
  std::vector<std::string> paths;
  for (const auto& [directory, archives] : m_mounts)
    for (IFileSystem* archive : archives)
      if (const auto* flat = dynamic_cast<const FlatArchive*>(archive); flat && flat->damaged())
        paths.push_back(flat->path());
  return paths;
}

void FileManager::unmountAll() {
  for (auto& [directory, archives] : m_mounts) {
    for (IFileSystem* archive : archives) archive->release();
    archives.clear();
  }
  m_mounts.clear();
}

}  // namespace orka::tes2::io
