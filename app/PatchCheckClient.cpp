#include "app/PatchCheckClient.h"

#include <chrono>
#include <cstring>

#include "platform/net/Socket.h"
#include "platform/sys/KeyStore.h"

namespace orka::ks {

namespace {

constexpr size_t c_maxHeaderSize = 8 * 1024;
constexpr size_t c_maxLineSize = 4096;
constexpr size_t c_maxUrlSize = 2048;
constexpr size_t c_maxVersionSize = 256;

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Decimal digits only, at most max; false for anything else.
bool readUnsigned(std::string_view s, uint64_t max, uint64_t& value) {
  if (s.empty() || s.size() > 19) return false;
  uint64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  if (v > max) return false;
  value = v;
  return true;
}

bool readHex(std::string_view s, uint64_t max, uint64_t& value) {
  if (s.empty() || s.size() > 8) return false;
  uint64_t v = 0;
  for (char c : s) {
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (lower(c) >= 'a' && lower(c) <= 'f') digit = lower(c) - 'a' + 10;
    else return false;
    v = v * 16 + static_cast<uint64_t>(digit);
  }
  if (v > max) return false;
  value = v;
  return true;
}

// The next line of data from pos (without its "\r\n" or "\n"); false when no line feed follows.
bool nextLine(std::string_view data, size_t& pos, std::string_view& line) {
  const size_t end = data.find('\n', pos);
  if (end == std::string_view::npos) return false;
  line = data.substr(pos, end - pos);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  pos = end + 1;
  return true;
}

bool printable(std::string_view s) {
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) return false;
  }
  return true;
}

ReplyState broken(std::string& error, const std::string& reason) {
  error = reason;
  return ReplyState::Broken;
}

ReplyState readBodyLines(std::string_view body, PatchReply& reply, std::string& error) {
  if (!body.empty() && body.back() != '\n') return broken(error, "the reply ends inside a line");
  PatchReply r;
  bool sawAvailable = false;
  size_t pos = 0;
  std::string_view line;
  while (pos < body.size() && nextLine(body, pos, line)) {
    if (line.empty()) continue;
    if (line.size() > c_maxLineSize) return broken(error, "a reply line is too long");
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) return broken(error, "a reply line has no '='");
    const std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
    if (!printable(value)) return broken(error, "a reply value holds a control character");
    if (key == "available" || key == "mandatory") {
      if (value != "0" && value != "1") return broken(error, "\"" + std::string(key) + "\" is neither 0 nor 1");
      (key == "available" ? r.available : r.mandatory) = value == "1";
      sawAvailable = sawAvailable || key == "available";
    } else if (key == "version") {
      if (value.size() > c_maxVersionSize) return broken(error, "the version name is too long");
      r.version = value;
    } else if (key == "fileId") {
      uint64_t v = 0;
      const bool negative = !value.empty() && value.front() == '-';
      if (!readUnsigned(negative ? value.substr(1) : value, negative ? 0x80000000ull : 0x7fffffffull, v))
        return broken(error, "the file id is no number");
      r.fileId = negative ? static_cast<int32_t>(-static_cast<int64_t>(v)) : static_cast<int32_t>(v);
    } else if (key == "url") {
      if (value.size() > c_maxUrlSize) return broken(error, "the download address is too long");
      r.url = value;
    }
  }
  if (!sawAvailable) return broken(error, "the reply does not say whether a patch is available");
  reply = std::move(r);
  return ReplyState::Complete;
}

// Chunks from pos; Incomplete until the last chunk and the empty line after its trailers.
ReplyState readChunked(std::string_view data, size_t pos, bool closed, std::string& body, std::string& error) {
  const ReplyState more = closed ? ReplyState::Broken : ReplyState::Incomplete;
  if (closed) error = "the reply ends inside a chunk";
  for (;;) {
    std::string_view line;
    if (!nextLine(data, pos, line)) return more;
    const size_t semicolon = line.find(';');
    uint64_t size = 0;
    if (!readHex(trim(line.substr(0, semicolon)), c_maxPatchReplySize, size) ||
        body.size() + size > c_maxPatchReplySize)
      return broken(error, "a chunk size is unreadable or too large");
    if (size == 0) {
      for (;;) {
        if (!nextLine(data, pos, line)) return more;
        if (line.empty()) return ReplyState::Complete;
      }
    }
    if (data.size() - pos < size + 1) return more;
    body.append(data.substr(pos, size));
    pos += size;
    if (data[pos] == '\r') ++pos;
    if (pos >= data.size()) return more;
    if (data[pos] != '\n') return broken(error, "a chunk is longer than its size");
    ++pos;
  }
}

std::string percentEncoded(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= '0' && u <= '9') || (lower(c) >= 'a' && lower(c) <= 'z') || c == '-' || c == '.' || c == '_' ||
        c == '~') {
      out += c;
    } else {
      out += '%';
      out += hex[u >> 4];
      out += hex[u & 15];
    }
  }
  return out;
}

}  // namespace

std::string patchCheckEndpoint() {
  std::string value;
  platform::KeyStore().getValue(c_patchCheckKey, c_patchCheckEndpointName, value);
  return std::string(trim(value));
}

bool parseHttpAddress(const std::string& text, HttpAddress& out) {
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f) return false;
  }
  const size_t colon = text.find("://");
  if (colon == std::string::npos) return false;
  std::string scheme = text.substr(0, colon);
  for (char& c : scheme) c = lower(c);
  if (scheme != "http" && scheme != "https") return false;
  const size_t hostStart = colon + 3;
  const size_t pathStart = text.find_first_of("/?#", hostStart);
  const std::string authority = text.substr(hostStart, pathStart - hostStart);
  if (authority.empty() || authority.find_first_of("@[]\\") != std::string::npos) return false;
  HttpAddress a;
  a.scheme = scheme;
  a.port = scheme == "https" ? 443 : 80;
  const size_t portColon = authority.find(':');
  a.host = authority.substr(0, portColon);
  if (portColon != std::string::npos) {
    uint64_t port = 0;
    if (!readUnsigned(std::string_view(authority).substr(portColon + 1), 65535, port) || port == 0) return false;
    a.port = static_cast<uint16_t>(port);
  }
  if (a.host.empty()) return false;
  for (char c : a.host)
    if (!((lower(c) >= 'a' && lower(c) <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-')) return false;
  a.path = pathStart == std::string::npos ? "/" : text.substr(pathStart);
  if (a.path.front() != '/') a.path = "/" + a.path;
  // A fragment is never sent.
  a.path = a.path.substr(0, a.path.find('#'));
  out = std::move(a);
  return true;
}

bool isAllowedDownload(const std::string& url, const HttpAddress& endpoint) {
  HttpAddress a;
  return parseHttpAddress(url, a) && equalsNoCase(a.host, endpoint.host);
}

ReplyState readPatchReply(std::string_view data, bool closed, PatchReply& reply, std::string& error) {
  const ReplyState more = closed ? ReplyState::Broken : ReplyState::Incomplete;
  size_t headerEnd = data.find("\r\n\r\n");
  size_t bodyStart = headerEnd == std::string_view::npos ? headerEnd : headerEnd + 4;
  const size_t bare = data.find("\n\n");
  if (bare != std::string_view::npos && (headerEnd == std::string_view::npos || bare < headerEnd)) {
    headerEnd = bare;
    bodyStart = bare + 2;
  }
  if (headerEnd == std::string_view::npos) {
    if (data.size() > c_maxHeaderSize) return broken(error, "the reply's header is too long");
    if (closed) error = "the reply ends inside its header";
    return more;
  }
  if (headerEnd > c_maxHeaderSize) return broken(error, "the reply's header is too long");

  size_t pos = 0;
  std::string_view line;
  nextLine(data, pos, line);
  if (line.size() < 12 || line.substr(0, 7) != "HTTP/1." || line[8] != ' ')
    return broken(error, "the reply is no HTTP/1 response");
  if (line.substr(9, 3) != "200") return broken(error, "the service answered " + std::string(line.substr(9, 3)));

  bool chunked = false, sized = false;
  uint64_t length = 0;
  while (pos < bodyStart && nextLine(data, pos, line) && !line.empty()) {
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) return broken(error, "a header line has no ':'");
    const std::string_view name = trim(line.substr(0, colon)), value = trim(line.substr(colon + 1));
    if (equalsNoCase(name, "Content-Length")) {
      uint64_t v = 0;
      if (!readUnsigned(value, c_maxPatchReplySize, v) || (sized && v != length))
        return broken(error, "the reply's length is unreadable or too large");
      sized = true;
      length = v;
    } else if (equalsNoCase(name, "Transfer-Encoding")) {
      if (!equalsNoCase(value, "chunked")) return broken(error, "the reply's transfer encoding is not chunked");
      chunked = true;
    }
  }
  if (chunked && sized) return broken(error, "the reply is both sized and chunked");

  std::string body;
  if (chunked) {
    const ReplyState state = readChunked(data, bodyStart, closed, body, error);
    if (state != ReplyState::Complete) return state;
  } else if (sized) {
    if (data.size() - bodyStart < length) {
      if (closed) error = "the reply is shorter than its length";
      return more;
    }
    body = data.substr(bodyStart, length);
  } else {
    if (!closed) return ReplyState::Incomplete;
    body = data.substr(bodyStart);
  }
  if (body.size() > c_maxPatchReplySize) return broken(error, "the reply is too long");
  return readBodyLines(body, reply, error);
}

PatchCheckClient::PatchCheckClient(std::string endpoint, int timeoutMs)
    : m_endpoint(std::move(endpoint)), m_timeoutMs(timeoutMs) {}

std::string PatchCheckClient::requestTarget(const std::string& path, int32_t productId, const std::string& versionTitle,
                                            int32_t distributionId) {
  return path + (path.find('?') == std::string::npos ? '?' : '&') + "product=" + std::to_string(productId) +
         "&version=" + percentEncoded(versionTitle) + "&distribution=" + std::to_string(distributionId);
}

PatchCheckClient::Result PatchCheckClient::check(int32_t productId, const std::string& versionTitle,
                                                 int32_t distributionId, PatchHandler handler, bool /*blocking*/,
                                                 void* user, std::string& message) {
  using Clock = std::chrono::steady_clock;
  message.clear();
  if (m_endpoint.empty()) {
    message = "No patch service is set";
    return Result::NotConfigured;
  }
  HttpAddress endpoint;
  if (!parseHttpAddress(m_endpoint, endpoint) || endpoint.scheme != "http") {
    message = "The patch service \"" + m_endpoint + "\" is no http address";
    return Result::Failed;
  }
  const auto deadline = Clock::now() + std::chrono::milliseconds(m_timeoutMs);
  const auto remaining = [&deadline] {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(left > 0 ? left : 0);
  };
  const auto fail = [&message](const std::string& reason) {
    message = "The patch service cannot be asked: " + reason;
    return Result::Failed;
  };

  uint32_t ip = 0;
  if (!platform::resolveHost(endpoint.host, ip)) return fail("unknown host " + endpoint.host);
  platform::Socket socket;
  if (!socket.create(platform::Socket::Kind::Tcp) || !socket.setNonBlocking(true) ||
      !socket.connect({ip, endpoint.port}))
    return fail("no connection");
  if (socket.waitWritable(remaining()) != platform::NetStatus::Ok || socket.pendingError() != 0)
    return fail("no connection");

  std::string host = endpoint.host;
  if (endpoint.port != 80) host += ':' + std::to_string(endpoint.port);
  const std::string request = "GET " + requestTarget(endpoint.path, productId, versionTitle, distributionId) +
                              " HTTP/1.1\r\nHost: " + host + "\r\nConnection: close\r\nAccept: text/plain\r\n\r\n";
  if (socket.sendAll(request.data(), request.size(), remaining()) != platform::NetStatus::Ok)
    return fail("the request could not be sent");

  std::string data;
  PatchReply reply;
  std::string error;
  ReplyState state = ReplyState::Incomplete;
  char buffer[4096];
  while (state == ReplyState::Incomplete) {
    if (remaining() == 0 || socket.waitReadable(remaining()) != platform::NetStatus::Ok)
      return fail("no answer in time");
    size_t got = 0;
    const platform::NetStatus status = socket.receive(buffer, sizeof buffer, got);
    if (status == platform::NetStatus::WouldBlock) continue;
    const bool closed = status != platform::NetStatus::Ok || got == 0;
    data.append(buffer, got);
    if (data.size() > c_maxPatchReplySize + c_maxHeaderSize) return fail("the reply is too long");
    state = readPatchReply(data, closed, reply, error);
    if (closed && state == ReplyState::Incomplete) state = ReplyState::Broken;
  }
  if (state != ReplyState::Complete) return fail(error);

  if (reply.available && !isAllowedDownload(reply.url, endpoint)) {
    message = "The download address \"" + reply.url + "\" is not on the patch service's host; no patch is taken";
    reply.available = false;
  }
  handler(reply.available, reply.mandatory, reply.version, reply.fileId, reply.url, user);
  return Result::Answered;
}

}  // namespace orka::ks
