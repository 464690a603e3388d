#pragma once
// The remote console's services over the network console: running console
// lines, feeding keys to its input line, and passing game messages on to
// every idle operator.
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "engine/net/RemoteConsoleServer.h"

namespace orka::tes2::io {
class OldConsole;
}

namespace orka::tes2::net {

class ConsoleMessageService : public RemoteConsoleService {
 public:
  explicit ConsoleMessageService(io::OldConsole* console) : RemoteConsoleService("ConsoleMessage"), m_console(console) {}
  bool receive(const std::vector<std::string>& lines) override;
  bool request(const std::vector<std::string>& lines, std::vector<std::string>& out) override;
  bool collect(std::vector<std::string>&) override { return true; }
  // Each line runs as console text.
  std::vector<std::string> commandNames(const std::vector<std::string>& lines) override;
  bool update() override { return true; }

 private:
  io::OldConsole* m_console;
};

class ConsoleRunService : public RemoteConsoleService {
 public:
  explicit ConsoleRunService(io::OldConsole* console) : RemoteConsoleService("ConsoleRun"), m_console(console) {}
  bool receive(const std::vector<std::string>&) override { return false; }
  bool request(const std::vector<std::string>& lines, std::vector<std::string>& out) override;
  bool collect(std::vector<std::string>&) override { return true; }
  // The edit line's command when the key is Enter.
  std::vector<std::string> commandNames(const std::vector<std::string>& lines) override;
  bool update() override { return true; }

 private:
  io::OldConsole* m_console;
};

class ConsoleInfoService : public RemoteConsoleService {
 public:
  explicit ConsoleInfoService(io::OldConsole* console) : RemoteConsoleService("ConsoleInfo"), m_console(console) {}
  bool receive(const std::vector<std::string>&) override { return true; }
  bool request(const std::vector<std::string>&, std::vector<std::string>&) override { return true; }
  bool collect(std::vector<std::string>& out) override;
  bool update() override;
  bool isActive() const { return connectionCount > 0 && enabled; }
  // The console whose bindings switch the service on and off.
  io::OldConsole* console() const { return m_console; }

  bool enabled = false;
  std::vector<std::string> queue;

 private:
  io::OldConsole* m_console;
};

// The process's log lines for the operators: a request answers with every
// line queued since the last one and empties the queue. Lines come from any
// thread; only the newest c_maxLines are kept, so a server that nobody asks
// for hours does not grow without end.
class LogService : public RemoteConsoleService {
 public:
  static constexpr size_t c_maxLines = 512;

  LogService() : RemoteConsoleService("LogService") {}
  bool receive(const std::vector<std::string>&) override { return true; }
  bool request(const std::vector<std::string>& lines, std::vector<std::string>& out) override;
  bool collect(std::vector<std::string>&) override { return true; }
  bool update() override { return true; }
  void add(const std::string& line);

 private:
  std::mutex m_lock;
  std::vector<std::string> m_queue;
};

}  // namespace orka::tes2::net
