#pragma once
// A master server for the list tests: listens on 127.0.0.1 (a free port),
// takes one connection per script in turn, sends a challenge, keeps the
// client's two messages and answers with a scripted reply, piece by piece. It
// runs on its own thread and ends by itself (every wait has a limit).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "matchmaking/gamespy/ListCipher.h"
#include "matchmaking/gamespy/ValidationCoder.h"
#include "platform/net/Socket.h"

namespace orka::matchmaking::gamespy::test {

// The one-byte mask over the key header length that the list client expects.
constexpr uint8_t c_headerMask = 0xEC;

// The wire bytes of a reply: the masked header length, the key header (its
// first six bytes XORed with the validation key) and the enciphered body.
inline std::vector<uint8_t> encipherReply(const std::string& validationKey, const std::vector<uint8_t>& headerKey,
                                          std::vector<uint8_t> body) {
  std::vector<uint8_t> wire;
  wire.push_back(static_cast<uint8_t>(headerKey.size() ^ c_headerMask));
  for (size_t i = 0; i < headerKey.size(); ++i)
    wire.push_back(static_cast<uint8_t>(headerKey[i] ^ (i < 6 && i < validationKey.size() ? validationKey[i] : 0)));
  ListCipher cipher;
  cipher.init(headerKey.data(), headerKey.size());
  cipher.apply(body.data(), body.size());
  wire.insert(wire.end(), body.begin(), body.end());
  return wire;
}

// A "cmp" body: six bytes per server (address, port high byte first), then the end.
inline std::vector<uint8_t> cmpBody(const std::vector<std::pair<uint32_t, uint16_t>>& servers) {
  std::vector<uint8_t> body;
  for (const auto& [hostOrderIp, port] : servers) {
    for (int shift = 24; shift >= 0; shift -= 8) body.push_back(static_cast<uint8_t>(hostOrderIp >> shift));
    body.push_back(static_cast<uint8_t>(port >> 8));
    body.push_back(static_cast<uint8_t>(port));
  }
  for (char c : std::string("\\final\\")) body.push_back(static_cast<uint8_t>(c));
  return body;
}

inline std::vector<uint8_t> textBytes(const std::string& text) { return {text.begin(), text.end()}; }

// The eight characters that prove the validation key for a challenge.
inline std::string expectedValidation(const std::string& challenge, const std::string& key) {
  uint8_t bytes[6];
  std::memcpy(bytes, challenge.data(), 6);
  keyedScramble(reinterpret_cast<const uint8_t*>(key.data()), 6, bytes, 6);
  for (int i = 0; i < 6; ++i) bytes[i] = static_cast<uint8_t>(bytes[i] ^ key[static_cast<size_t>(i)]);
  char text[9];
  encodeText(bytes, 6, text);
  return text;
}

class FakeMaster {
 public:
  struct Script {
    std::string challenge = "\\basic\\\\secure\\ABCDEF";
    bool sendChallenge = true;
    std::vector<uint8_t> reply;
    std::vector<size_t> cuts;  // reply offsets where a new piece starts
    int gapMs = 15;            // pause between pieces, so they arrive apart
    bool closeAfterReply = true;
  };

  explicit FakeMaster(Script script) : FakeMaster(std::vector<Script>{std::move(script)}) {}
  explicit FakeMaster(std::vector<Script> scripts) : m_scripts(std::move(scripts)) {
    m_listener.create(platform::Socket::Kind::Tcp);
    m_listener.setReuseAddress(true);
    m_listener.bind(platform::NetAddress::loopback(0));
    m_listener.listen(1);
    platform::NetAddress bound;
    m_listener.localAddress(bound);
    port = bound.port;
    m_thread = std::thread([this] {
      for (const Script& script : m_scripts)
        if (!run(script)) break;
    });
  }
  ~FakeMaster() { finish(); }

  void finish() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
  }
  std::string hello() {
    std::lock_guard lock(m_mutex);
    return m_hello;
  }
  std::string request() {
    std::lock_guard lock(m_mutex);
    return m_request;
  }
  bool requestSeen() const { return m_requestSeen; }
  // The list requests of every connection so far.
  std::vector<std::string> requests() {
    std::lock_guard lock(m_mutex);
    return m_requests;
  }

  uint16_t port = 0;

 private:
  // Serves one connection; false when none came or it broke off early.
  bool run(const Script& script) {
    m_requestSeen = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    auto timeUp = [&] { return m_stop || std::chrono::steady_clock::now() > deadline; };
    platform::Socket client;
    while (!timeUp()) {
      if (m_listener.waitReadable(20) == platform::NetStatus::Ok && m_listener.accept(client)) break;
    }
    if (!client.isValid()) return false;
    if (script.sendChallenge &&
        client.sendAll(script.challenge.data(), script.challenge.size(), 2000) != platform::NetStatus::Ok)
      return false;
    // Both messages: the list request is the part from "\list\" on.
    std::string received;
    while (!timeUp()) {
      if (client.waitReadable(20) != platform::NetStatus::Ok) continue;
      char buffer[512];
      size_t n = 0;
      if (client.receive(buffer, sizeof buffer, n) != platform::NetStatus::Ok) return false;
      received.append(buffer, n);
      const size_t list = received.find("\\list\\");
      if (list != std::string::npos && received.size() >= 7 && received.compare(received.size() - 7, 7, "\\final\\") == 0) {
        std::lock_guard lock(m_mutex);
        m_hello = received.substr(0, list);
        m_request = received.substr(list);
        m_requests.push_back(m_request);
        m_requestSeen = true;
        break;
      }
    }
    if (!m_requestSeen) return false;
    std::vector<size_t> starts = script.cuts;
    starts.push_back(script.reply.size());
    size_t at = 0;
    for (size_t next : starts) {
      if (next <= at || next > script.reply.size()) continue;
      if (client.sendAll(script.reply.data() + at, next - at, 2000) != platform::NetStatus::Ok) return false;
      at = next;
      std::this_thread::sleep_for(std::chrono::milliseconds(script.gapMs));
    }
    if (script.closeAfterReply && !script.reply.empty()) return true;
    // Silent: hold the connection until the client closes it.
    while (!timeUp()) {
      if (client.waitReadable(20) != platform::NetStatus::Ok) continue;
      char buffer[64];
      size_t n = 0;
      if (client.receive(buffer, sizeof buffer, n) != platform::NetStatus::Ok) return true;
    }
    return true;
  }

  std::vector<Script> m_scripts;
  platform::Socket m_listener;
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_requestSeen{false};
  std::mutex m_mutex;
  std::string m_hello;
  std::string m_request;
  std::vector<std::string> m_requests;
};

}  // namespace orka::matchmaking::gamespy::test
