#pragma once
// The patch-check client: one blocking HTTP/1.1 GET to the patch service named
// by the key store's setting, asking with the product id, the version title
// and the distribution id, answered by "key=value" lines:
//   available=0|1  mandatory=0|1  version=<text>  fileId=<int>  url=<address>
// Every line ends in a line feed (a carriage return before it is dropped);
// unknown keys are skipped. There is no built-in service: with the setting
// empty nothing is sent. Only plain http endpoints are asked.
#include <cstdint>
#include <string>
#include <string_view>

namespace orka::ks {

// The setting: the value "endpoint" of this key, e.g. "http://patch.example/check".
inline constexpr const char* c_patchCheckKey = "SOFTWARE\\Fraymark\\PatchCheck";
inline constexpr const char* c_patchCheckEndpointName = "endpoint";
// "" when none is set.
std::string patchCheckEndpoint();

struct HttpAddress {
  std::string scheme;  // lower case: "http" or "https"
  std::string host;
  uint16_t port = 0;
  std::string path;  // from the first '/', "/" when none
};
// http or https addresses of printable characters without blanks, user part
// or bracketed host; false for anything else.
bool parseHttpAddress(const std::string& text, HttpAddress& out);
// A download address is used only with the scheme https or http and the
// host (in any case) of the endpoint.
bool isAllowedDownload(const std::string& url, const HttpAddress& endpoint);

struct PatchReply {
  bool available = false;
  bool mandatory = false;
  std::string version;
  int32_t fileId = 0;
  std::string url;
};

inline constexpr size_t c_maxPatchReplySize = 64 * 1024;
enum class ReplyState { Complete, Incomplete, Broken };
// Reads a whole HTTP response (status 200; a body sized by Content-Length,
// chunked, or ended by the connection's close) and its lines. Incomplete
// while more may come (closed: never); Broken, with the reason in error, for
// anything else, a last line without its line feed included.
ReplyState readPatchReply(std::string_view data, bool closed, PatchReply& reply, std::string& error);

// The answer handler: available, mandatory, version name, file id, download address, user value.
using PatchHandler = void (*)(bool, bool, const std::string&, int32_t, const std::string&, void*);

class PatchCheckClient {
 public:
  enum class Result { NotConfigured, Failed, Answered };
  explicit PatchCheckClient(std::string endpoint, int timeoutMs = 10000);

  // Asks once and calls the handler before it returns (the request is always
  // blocking, whatever the flag says). No handler runs when the endpoint is
  // empty or unusable, the service cannot be reached, does not answer within
  // the time limit or answers with anything but a whole reply. A download
  // address that is not allowed counts as no patch. message says what went wrong.
  Result check(int32_t productId, const std::string& versionTitle, int32_t distributionId, PatchHandler handler,
               bool blocking, void* user, std::string& message);

  // The request line's target for the endpoint's path.
  static std::string requestTarget(const std::string& path, int32_t productId, const std::string& versionTitle,
                                   int32_t distributionId);

 private:
  std::string m_endpoint;
  int m_timeoutMs;
};

}  // namespace orka::ks
