#pragma once
// The remote file protocol over one TCP connection. Every value is written
// with StreamUtil: codes and numbers as 32-bit little-endian values, flags as
// one byte, strings as a 32-bit length and the characters, times as 64 bits.
// The client sends a request and reads its whole reply before the next one.
//
//  code  request (after the code)                      reply
//  10000 major 4, minor 0                              major, minor
//  10002 path, subtree (byte), filter                  ok; watch id when ok
//  10003 watch id                                      none
//  10004 none                                          count, count watch ids
//  10005 path, creation, access, flags                 ok; handle when ok
//  10006 handle                                        none
//  10007 path                                          exists (byte)
//  10008 path                                          ok
//  10009 source, target                                ok
//  10010 source, target, fail-if-exists (byte)         ok
//  10011 path, maximum size                            ok; count, count bytes when ok
//  10012 path, overwrite (byte), size, size bytes      ok
//  10013 path, recursive (byte)                        count, count items
//  10014 path                                          ok; item when ok
//  10015 path                                          ok; full path when ok
//  10016 handle, n                                     count, count bytes
//  10017 handle, n, n bytes                            count written
//  10018 handle, n                                     ok
//  10019 handle                                        bytes left
//  10020 handle                                        can read (byte)
//  10021 handle                                        can write (byte)
//  10022 handle                                        size
//  10023 handle, origin, offset                        ok
//  10024 handle                                        position
// An item: name (string), directory (byte), size, creation, last access and
// last write time (64 bits each).
#include <cstdint>

namespace orka::tes2::io::remote {

constexpr int32_t c_versionMajor = 4;
constexpr int32_t c_versionMinor = 0;

enum Request : int32_t {
  RQVersion = 10000,
  RQWatch = 10002,
  RQUnwatch = 10003,
  RQChanges = 10004,
  RQOpen = 10005,
  RQClose = 10006,
  RQExists = 10007,
  RQDeleteFile = 10008,
  RQMoveFile = 10009,
  RQCopyFile = 10010,
  RQReadFile = 10011,
  RQWriteFile = 10012,
  RQListDirectory = 10013,
  RQGetFileInfo = 10014,
  RQGetFullPath = 10015,
  RQRead = 10016,
  RQWrite = 10017,
  RQSkip = 10018,
  RQBytesLeft = 10019,
  RQCanRead = 10020,
  RQCanWrite = 10021,
  RQGetSize = 10022,
  RQSeek = 10023,
  RQTell = 10024,
};

}  // namespace orka::tes2::io::remote
