#pragma once
// What both start-up programs of this folder report at their main window's
// first paint, in the same words, so that compare.py reads them alike:
//   paint_ms  milliseconds from DRAVIK_BENCH_T0 (the driver's clock, in ns
//             since the epoch, read just before it started the process)
//   hwm_kib   the process's peak resident memory so far (VmHWM)
//   libmpv    1 when libmpv is mapped into the process, else 0
//   speech    1 when espeak-ng is mapped, else 0
//   charts    1 when Qt Charts is mapped, else 0
// Header-only and Qt-free, so that the bare program links nothing of ours.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace benchpoint {

inline double MsSinceDriverStart() {
  const char* t0 = std::getenv("DRAVIK_BENCH_T0");
  if (!t0) return -1;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const long long ns = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
  return (ns - std::atoll(t0)) / 1e6;
}

inline long PeakKib() {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long kib = -1;
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, "VmHWM:", 6) == 0) kib = std::atol(line + 6);
  std::fclose(f);
  return kib;
}

inline bool Mapped(const char* name) {
  FILE* f = std::fopen("/proc/self/maps", "r");
  if (!f) return false;
  char line[1024];
  bool found = false;
  while (!found && std::fgets(line, sizeof line, f)) found = std::strstr(line, name) != nullptr;
  std::fclose(f);
  return found;
}

// Prints the figures (and extra "key value" pairs) on one line.
inline void Report(const std::string& extra = {}) {
  std::printf("paint_ms %.1f hwm_kib %ld libmpv %d speech %d charts %d%s%s\n", MsSinceDriverStart(),
              PeakKib(), Mapped("libmpv.so") ? 1 : 0, Mapped("libespeak-ng.so") ? 1 : 0,
              Mapped("libQt6Charts.so") ? 1 : 0, extra.empty() ? "" : " ", extra.c_str());
  std::fflush(stdout);
}

}  // namespace benchpoint
