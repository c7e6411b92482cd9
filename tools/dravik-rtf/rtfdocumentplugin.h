#pragma once
// What dravik-rtf and its document plugin (document.cpp) share: the
// plugin's file and its entry, which runs one of the document modes
// (argv[1]) on the file's bytes, prints the result and returns the exit
// status.
#define DRAVIK_RTF_DOCUMENT_PLUGIN "libdravik-rtf-document.so"

extern "C" int dravik_rtf_document_main(int argc, char** argv, const char* data, long long size);
using DravikRtfDocumentMain = decltype(&dravik_rtf_document_main);
inline constexpr const char* kDravikRtfDocumentMainSymbol = "dravik_rtf_document_main";
