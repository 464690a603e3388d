#pragma once
// Libraries loaded at run time. Handles are opaque; a failed open or lookup
// answers null and leaves the reason for lastLibraryError.
#include <string>

namespace orka::platform {

using LibraryHandle = void*;

// Symbols are bound now and kept local to the library.
LibraryHandle openLibrary(const std::string& path);
void* findLibrarySymbol(LibraryHandle library, const char* name);
void closeLibrary(LibraryHandle library);
// The loader's text for the last failure on this thread; empty when none.
std::string lastLibraryError();

// The folder of the running program, without a trailing "/"; empty when it
// cannot be read.
std::string getExecutableFolder();

}  // namespace orka::platform
