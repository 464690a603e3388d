#pragma once
// The datagram socket calls of the version 1.1 socket interface that the
// game's UDP layer is written against, backed by BSD sockets. Handles are
// plain descriptors; failures answer SocketFailed (or InvalidSocket) and leave
// the reason, as one of the error numbers below, in the calling thread's last
// error. Nothing here takes a lock: a receive thread and the main thread may
// use one handle at the same time, as the kernel allows.
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace orka::platform::wsa {

using SocketHandle = int;
constexpr SocketHandle InvalidSocket = -1;
constexpr int SocketFailed = -1;

// Constants with the values the callers pass; mapped to the host's own inside.
constexpr int AfInet = 2;
constexpr int SockDgram = 2;
constexpr int IpProtoUdp = 17;
constexpr int SolSocket = 0xffff;
constexpr int SoReuseAddr = 0x0004;
constexpr int SoBroadcast = 0x0020;
constexpr uint32_t FionBio = 0x8004667eu;
constexpr int SetSize = 64;

// Error numbers, with the values the error texts of the callers are keyed by.
enum Error : int {
  Interrupted = 10004,
  BadHandle = 10009,
  AccessDenied = 10013,
  Fault = 10014,
  Invalid = 10022,
  TooManySockets = 10024,
  WouldBlock = 10035,
  InProgress = 10036,
  Already = 10037,
  NotSocket = 10038,
  DestinationRequired = 10039,
  MessageSize = 10040,
  WrongProtocol = 10041,
  NoProtocolOption = 10042,
  ProtocolNotSupported = 10043,
  SocketTypeNotSupported = 10044,
  OperationNotSupported = 10045,
  FamilyNotSupported = 10047,
  AddressInUse = 10048,
  AddressNotAvailable = 10049,
  NetworkDown = 10050,
  NetworkUnreachable = 10051,
  NetworkReset = 10052,
  ConnectionAborted = 10053,
  ConnectionReset = 10054,
  NoBuffers = 10055,
  IsConnected = 10056,
  NotConnected = 10057,
  Shutdown = 10058,
  TimedOut = 10060,
  ConnectionRefused = 10061,
  NameTooLong = 10063,
  HostDown = 10064,
  HostUnreachable = 10065,
  VersionNotSupported = 10092,
  NotInitialised = 10093,
};

// An IPv4 socket address as the callers lay it out: 16 bytes, the port and
// the address bytes in network order.
struct SockAddrIn {
  uint16_t family = 0;
  uint16_t port = 0;        // network order
  uint8_t address[4] = {};  // dotted order
  uint8_t zero[8] = {};
};
static_assert(sizeof(SockAddrIn) == 16);

constexpr uint16_t hostToNet16(uint16_t v) {
  if constexpr (std::endian::native == std::endian::big) return v;
  return static_cast<uint16_t>((v >> 8) | (v << 8));
}
constexpr uint16_t netToHost16(uint16_t v) { return hostToNet16(v); }

// The read set of a wait: at most SetSize distinct handles.
struct SocketSet {
  int count = 0;
  SocketHandle handles[SetSize] = {};
};
// Adds a handle; a handle already listed, or one beyond SetSize, is left out.
void setAdd(SocketSet& set, SocketHandle handle);
bool setContains(const SocketSet& set, SocketHandle handle);

struct TimeValue {
  long seconds = 0;
  long microseconds = 0;
};

struct StartInfo {
  uint16_t version = 0;      // low byte major, high byte minor
  uint16_t highVersion = 0;
};
constexpr uint16_t makeVersion(int major, int minor) {
  return static_cast<uint16_t>((major & 0xff) | ((minor & 0xff) << 8));
}

// Starts the layer for a requested version; 0 on success (counted: each
// success needs a cleanup), else an error number (VersionNotSupported).
int startup(uint16_t requestedVersion, StartInfo& info);
// Undoes one startup; SocketFailed with NotInitialised when none is left.
int cleanup();

int lastError();
void setLastError(int error);

// A new socket (only AfInet); InvalidSocket with TooManySockets when the
// process is out of descriptors, NotInitialised before startup.
SocketHandle openSocket(int family, int type, int protocol);
int bindSocket(SocketHandle handle, const SockAddrIn& address);
int closeSocket(SocketHandle handle);
// The local address a socket is bound to.
int getSocketName(SocketHandle handle, SockAddrIn& address);

// One datagram; a negative length is Invalid. Bytes sent or SocketFailed.
int sendTo(SocketHandle handle, const void* data, int length, int flags, const SockAddrIn& to);
// One datagram into the buffer; the sender goes to `from` when given. A
// datagram longer than the buffer fills it and fails with MessageSize; its
// rest is lost. An ICMP refusal on a datagram socket reads as ConnectionReset.
int receiveFrom(SocketHandle handle, void* buffer, int size, int flags, SockAddrIn* from);
int receive(SocketHandle handle, void* buffer, int size, int flags);

// SolSocket options SoBroadcast and SoReuseAddr; a value of 1 to 4 bytes,
// read as on (any byte not zero) or off.
int setSocketOption(SocketHandle handle, int level, int name, const void* value, int length);
// FionBio: *argument not 0 makes the socket non-blocking.
int controlSocket(SocketHandle handle, uint32_t command, uint32_t* argument);

// Waits until a handle of the set is readable (an error pending counts) or
// the timeout passes (null: no limit). The set is left holding the ready
// handles. Answers how many are ready, 0 on timeout, SocketFailed on error
// (an empty set or a bad timeout is Invalid). nfds is accepted and ignored.
int select(int nfds, SocketSet* readSet, const TimeValue* timeout);
// The same without waiting: the set keeps the handles readable right now.
// Answers their count, 0 when none, SocketFailed as select does.
int pollReadable(SocketSet* readSet);

// The host name into name (NUL-terminated); Fault when it does not fit.
int getHostName(char* name, int size);

// The dotted-address rules: one to four parts separated by '.', each decimal,
// octal (leading 0) or hexadecimal (0x); the last part fills the bytes left.
// The text ends at its end or at a space. False for anything else.
bool parseInetAddress(const char* text, uint32_t& networkOrder);

// IPv4 addresses (network order) of a host name, the empty name standing for
// this host; false when the name does not resolve.
bool lookupHost(const std::string& name, std::vector<uint32_t>& addresses);
// Tests replace the name lookup with their own; null restores the system's.
using HostLookup = bool (*)(const std::string& name, std::vector<uint32_t>& addresses);
HostLookup setHostLookup(HostLookup lookup);

// One IPv4 interface of this host that is up; addresses in network order.
struct InterfaceAddress {
  uint32_t address = 0;
  uint32_t broadcast = 0;  // 0 when the interface does not broadcast
  bool loopback = false;
};
// This host's IPv4 interfaces that are up; empty when none can be read.
std::vector<InterfaceAddress> listInterfaces();
// Tests replace the interface list with their own; null restores the system's.
using InterfaceLister = std::vector<InterfaceAddress> (*)();
InterfaceLister setInterfaceLister(InterfaceLister lister);

}  // namespace orka::platform::wsa
