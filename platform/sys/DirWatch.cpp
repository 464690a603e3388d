#include "platform/sys/DirWatch.h"

#include <dirent.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/sys/Path.h"

namespace orka::platform {

namespace {

constexpr uint32_t c_nameEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF;

// Whether one event is a change the filter asks for.
bool matches(uint32_t filter, uint32_t mask) {
  bool isDir = mask & IN_ISDIR;
  if ((mask & c_nameEvents) && (filter & (isDir ? c_changeDirName : c_changeFileName))) return true;
  if ((mask & IN_ATTRIB) && (filter & c_changeAttributes)) return true;
  if ((mask & (IN_MODIFY | IN_CLOSE_WRITE)) && (filter & (c_changeSize | c_changeLastWrite))) return true;
  return false;
}

}  // namespace

bool DirWatch::start(const std::string& folder, bool subtree, uint32_t filter) {
  stop();
  // A name with a NUL byte would be cut short by the system calls and watch
  // another folder than the one asked for.
  if (folder.find('\0') != std::string::npos) return false;
  std::string resolved = folder.empty() ? std::string(".") : resolvePath(folder);
  while (resolved.size() > 1 && resolved.back() == '/') resolved.pop_back();
  if (resolved.empty()) resolved.push_back('.');
  struct stat info;
  if (::stat(resolved.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (m_fd < 0) return false;
  m_filter = filter;
  m_subtree = subtree;
  m_mask = 0;
  if (filter & (c_changeFileName | c_changeDirName)) m_mask |= c_nameEvents;
  if (filter & c_changeAttributes) m_mask |= IN_ATTRIB;
  if (filter & (c_changeSize | c_changeLastWrite)) m_mask |= IN_MODIFY | IN_CLOSE_WRITE;
  // New sub-folders of a watched subtree must be seen to be watched in turn.
  if (subtree) m_mask |= IN_CREATE | IN_MOVED_TO;
  if (m_mask == 0) m_mask = IN_DELETE_SELF;
  addFolder(resolved, subtree);
  if (m_folders.empty()) {
    stop();
    return false;
  }
  return true;
}

void DirWatch::addFolder(const std::string& folder, bool recursive) {
  int wd = ::inotify_add_watch(m_fd, folder.c_str(), m_mask | IN_ONLYDIR);
  if (wd < 0) return;
  // The same folder reached twice (bind mounts, names with NUL bytes from an
  // event) is watched once and not walked again, so the walk always ends.
  if (!m_folders.emplace(wd, folder).second) return;
  if (!recursive) return;
  if (DIR* handle = ::opendir(folder.c_str())) {
    while (struct dirent* entry = ::readdir(handle)) {
      std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      std::string path = folder + "/" + name;
      struct stat info;
      if (::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) addFolder(path, true);
    }
    ::closedir(handle);
  }
}

void DirWatch::stop() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  m_folders.clear();
  m_signalled = false;
}

bool DirWatch::isSignalled() {
  if (m_fd < 0) return false;
  alignas(struct inotify_event) char buffer[4096];
  for (;;) {
    ssize_t got = ::read(m_fd, buffer, sizeof(buffer));
    if (got <= 0) break;
    for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(struct inotify_event)) <= got;) {
      const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
      if (event->mask & IN_Q_OVERFLOW) {
        m_signalled = true;
        continue;
      }
      if (matches(m_filter, event->mask)) m_signalled = true;
      if (m_subtree && (event->mask & IN_ISDIR) && (event->mask & (IN_CREATE | IN_MOVED_TO)) && event->len) {
        auto folder = m_folders.find(event->wd);
        if (folder != m_folders.end()) addFolder(folder->second + "/" + std::string(event->name), true);
      }
      if (event->mask & IN_IGNORED) m_folders.erase(event->wd);
    }
  }
  return m_signalled;
}

}  // namespace orka::platform
