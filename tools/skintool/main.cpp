// skintool: the skin author's command-line companion.
#include "Tool.h"

#include <cstdio>
#include <exception>
#include <string>

namespace {

// Printed to stderr whenever the arguments match no command.
void Usage() {
    std::fputs("usage:\n"
               "  skintool pack DIR OUT.skin       archive the folder's bitmaps and description\n"
               "  skintool unpack IN.skin DIR      write every file of a skin into DIR\n"
               "  skintool list IN.skin            version, names and sizes\n"
               "  skintool check IN.skin           build every skin object and report;\n"
               "                                   exit status 1 when it lists problems\n"
               "  skintool lzh-encode IN OUT       raw LZHUF file format\n"
               "  skintool lzh-decode IN OUT\n"
               "  skintool preview IN.skin OUT.bmp render sample frames and buttons\n",
               stderr);
}

} // namespace

// Exit status 2 means a usage error, 1 a failed or refused command, and 0 success.
int main(int argc, char** argv) {
    if (argc < 3) {
        Usage();
        return 2;
    }
    const std::string cmd = argv[1];
    try {
        // list and check take exactly one argument. Every other command takes exactly two, so any
        // other count falls through to Usage.
        if (cmd == "list" && argc == 3)
            return skintool::List(argv[2]);
        if (cmd == "check" && argc == 3)
            return skintool::Check(argv[2]);
        if (argc == 4) {
            if (cmd == "pack")
                return skintool::Pack(argv[2], argv[3]);
            if (cmd == "unpack")
                return skintool::Unpack(argv[2], argv[3]);
            if (cmd == "lzh-encode")
                return skintool::LzhEncodeFile(argv[2], argv[3]);
            if (cmd == "lzh-decode")
                return skintool::LzhDecodeFile(argv[2], argv[3]);
            if (cmd == "preview")
                return skintool::Preview(argv[2], argv[3]);
        }
    } catch (const std::exception& e) {
        // Exceptions thrown by file reads, writes or directory calls become a one-line message and
        // exit status 1.
        std::fprintf(stderr, "skintool: %s\n", e.what());
        return 1;
    }
    Usage();
    return 2;
}
