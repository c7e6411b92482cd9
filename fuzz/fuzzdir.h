#pragma once
// Fuzz targets that read through the program's file layer work in a fresh
// folder on a memory file system, made the working directory (the library
// root) once per process.
#include <cstdlib>
#include <string>
#include <unistd.h>

inline void EnterFuzzFolder() {
  static const bool entered = [] {
    std::string tmpl =
        (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + std::string("/dravik-fuzz-XXXXXX");
    if (!mkdtemp(tmpl.data()) || chdir(tmpl.c_str()) != 0) std::abort();
    return true;
  }();
  (void)entered;
}

// Writes bytes to a native file name in the working directory, bypassing
// the program's saves (which flush to disk).
inline void PutFile(const char* name, const char* data, size_t size) {
  FILE* f = std::fopen(name, "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}
