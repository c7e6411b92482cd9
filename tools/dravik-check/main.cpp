// dravik-check: checks for teachers and scripts, one subcommand each.
//   dravik-check SUBCOMMAND ARGUMENTS...
// The subcommands are listed in subcommands.def.
#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstring>

#include "subcommand.h"

// Runs the subcommand named by the first argument and returns its exit code. The list is included
// twice under different SUBCOMMAND macros: first to declare a Run_ function per entry, then to
// build the table that dispatch and both usage messages read.
#define SUBCOMMAND(name, arguments, summary) int Run_##name(const QStringList& args);
#include "subcommands.def"
#undef SUBCOMMAND

namespace {

struct Subcommand {
  const char* name;
  const char* arguments;
  const char* summary;
  int (*run)(const QStringList& args);
};

const Subcommand kSubcommands[] = {
#define SUBCOMMAND(name, arguments, summary) {#name, arguments, summary, &Run_##name},
#include "subcommands.def"
#undef SUBCOMMAND
};

int Usage(FILE* out) {
  std::fputs("usage: dravik-check SUBCOMMAND ARGUMENTS...\n\nsubcommands:\n", out);
  for (const Subcommand& s : kSubcommands)
    std::fprintf(out, "  %s %s\n      %s\n", s.name, s.arguments, s.summary);
  // Help that was asked for goes to stdout and succeeds; on stderr the usage follows a wrong call.
  return out == stdout ? 0 : 2;
}

}  // namespace

namespace check {

// A name absent from the table prints nothing, but the result is still 2.
int UsageError(const char* subcommand) {
  for (const Subcommand& s : kSubcommands)
    if (std::strcmp(s.name, subcommand) == 0)
      std::fprintf(stderr, "usage: dravik-check %s %s\n", s.name, s.arguments);
  return 2;
}

}  // namespace check

int main(int argc, char** argv) {
  if (argc < 2) return Usage(stderr);
  if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) return Usage(stdout);
  QStringList args;
  // From 2 on, so "dravik-check x a b" passes only a and b.
  for (int i = 2; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  for (const Subcommand& s : kSubcommands)
    if (std::strcmp(s.name, argv[1]) == 0) return s.run(args);
  std::fprintf(stderr, "dravik-check: no subcommand %s\n", argv[1]);
  return Usage(stderr);
}
