#pragma once
// The console tests' file manager: files from memory, else from a disk root.
#include "tests/common/MemoryFileManager.h"

namespace orka::tes2::io {

using ConsoleTestFiles = orka::test::MemoryFileManager;

}  // namespace orka::tes2::io
