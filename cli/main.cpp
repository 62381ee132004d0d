// zentab-codes: renders the character codes of GB 18030 text, tabulates
// them, or decodes codes back to characters, for scripts. Reads FILE or
// standard input and writes to standard output.

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "cli/io.h"
#include "cli/modes.h"
#include "details/unicode_data.h"
#include "version.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

// The names listed here are for the reader only: Parse matches against kCodeTypeNames and
// kRadixNames, so a new type or radix needs a change in both places. The same text serves --help
// on standard output and UsageError on standard error.
const char kUsage[] =
    "Usage: zentab-codes [--type T] [--radix R] [--utf8] [FILE]\n"
    "       zentab-codes --table [--radix R] [--utf8] [FILE]\n"
    "       zentab-codes --decode [--type T] [--radix R] [--utf8] [FILE]\n"
    "       zentab-codes --describe [--utf8] [FILE]\n"
    "Writes the character codes of GB 18030 text (code page 936 and four-byte\n"
    "codes), read from FILE or standard input, to standard output.\n"
    "  --type T   code type: ascii, quwei, gb2312, big5, gbk, unicode, utf8,\n"
    "             utf16 or gb18030 (default quwei)\n"
    "  --radix R  radix of the codes: bin, oct, dec or hex (default dec)\n"
    "  --table    one line per character with its codes of all nine types,\n"
    "             tab-separated, under a header line\n"
    "  --decode   read codes of type T in radix R, separated by spaces, tabs or\n"
    "             line breaks, and write their characters\n"
    "  --describe every code, the Unicode name and, for a Han character, the\n"
    "             reading, strokes, radical and definition of each character,\n"
    "             an empty line between characters\n"
    "  --utf8     read UTF-8 text and write UTF-8\n"
    "  --help     print this help\n"
    "  --version  print the version\n"
    "Exit status: 0 on success, 1 on bad input or a failed read or write, 2 on a\n"
    "bad command line.\n";

// The index of the exact, case-sensitive match in a name table, or -1. N is deduced from the
// array, so a table that grows needs no change here. Parse casts the index to CodeType or Radix,
// so each table must keep the order of its enumerators.
template <std::size_t N>
int IndexOf(const char* const (&names)[N], const std::string& name) {
    for (std::size_t i = 0; i < N; ++i) {
        if (name == names[i]) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Returns 2 for a bad command line, apart from the 1 that Fail returns for bad input or failed
// reads and writes.
int UsageError(const std::string& message) {
    std::fprintf(stderr, "zentab-codes: %s\n%s", message.c_str(), kUsage);
    return 2;
}

// Writes the whole of `text` to standard output; the exit code.
int Print(const char* text) {
    errno = 0;
    // The flush is part of the check: a short text may only reach the buffer in fputs, and a full
    // disk would show up later, unreported.
    if (std::fputs(text, stdout) == EOF || std::fflush(stdout) != 0) {
        return Fail(stderr, "cannot write: " + SystemError(stdout));
    }
    return 0;
}

// Returns -1 to go on, or the exit code.
int Parse(int argc, char** argv, Options& options) {
    // The form starts out with valid defaults, so it cannot tell whether an option was given;
    // these flags can, for the checks after the loop.
    bool typeGiven = false, radixGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Acts at once: arguments after --help or --version are never looked at, but a mistake
        // before them is still reported.
        if (arg == "--help") {
            return Print(kUsage);
        }
        if (arg == "--version") {
            return Print(("zentab-codes " ZENTAB_VERSION_TEXT "\nUnicode data " +
                          std::string(UnicodeDataVersion()) + "\n")
                             .c_str());
        }
        if (arg == "--utf8") {
            options.utf8 = true;
            continue;
        }
        if (arg == "--table" || arg == "--decode" || arg == "--describe") {
            Mode mode = arg == "--table"    ? Mode::Table
                        : arg == "--decode" ? Mode::Decode
                                            : Mode::Describe;
            // Render stands for no mode chosen yet, so repeating the same mode option is accepted
            // and only two different ones clash.
            if (options.mode != Mode::Render && options.mode != mode) {
                return UsageError("--table, --decode and --describe exclude each other");
            }
            options.mode = mode;
            continue;
        }
        // Lets through a lone "-", the two options with a value and their "=" forms; "--types" or
        // "-x" stops here. After this, whatever starts with a dash and is longer than "-" is
        // --type or --radix.
        if (arg.size() > 1 && arg[0] == '-' && arg != "--type" && arg != "--radix" &&
            arg.compare(0, 7, "--type=") != 0 && arg.compare(0, 8, "--radix=") != 0) {
            return UsageError("unknown option " + arg);
        }
        // "-" counts as the one FILE, so "- a.txt" is refused too.
        if (arg[0] != '-' || arg == "-") {
            if (options.file) {
                return UsageError("more than one FILE: " + arg);
            }
            options.file = argv[i];
            continue;
        }
        // Splits at the first "=": "--radix=hex" gives "--radix" and "hex". Without one, the next
        // argument is the value whatever it looks like, so "--type --utf8" fails as an unknown
        // value.
        std::string name = arg.substr(0, arg.find('='));
        std::string value;
        if (arg.find('=') != std::string::npos) {
            value = arg.substr(arg.find('=') + 1);
        } else if (i + 1 < argc) {
            value = argv[++i];
        } else {
            return UsageError(name + " needs a value");
        }
        const bool type = name == "--type";
        const int index =
            type ? IndexOf(zentab::kCodeTypeNames, value) : IndexOf(zentab::kRadixNames, value);
        if (index < 0) {
            return UsageError("unknown value for " + name + ": " + value);
        }
        if (type) {
            options.form.type = static_cast<zentab::CodeType>(index);
        } else {
            options.form.radix = static_cast<zentab::Radix>(index);
        }
        typeGiven = typeGiven || name == "--type";
        radixGiven = radixGiven || name == "--radix";
    }
    // Checked after the loop because options may come in any order.
    if (options.mode == Mode::Table && typeGiven) {
        return UsageError("--table shows every code type; --type does not apply");
    }
    if (options.mode == Mode::Describe && (typeGiven || radixGiven)) {
        return UsageError(
            "--describe shows every code type and radix; --type and --radix do not apply");
    }
    return -1;
}

// Asks about the open stream, not a path, so standard input redirected from a file counts as well.
// A failed fstat counts as not regular, and the input is then streamed.
bool IsRegularFile(std::FILE* file) {
    struct stat status;
    return fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode);
}

int Main(int argc, char** argv) {
    Options options;
    int status = Parse(argc, argv, options);
    if (status >= 0) {
        return status;
    }
#ifdef _WIN32
    // Text is bytes: no line-break translation either way.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    Streams streams{stdin, "standard input", stdout, stderr};
    if (options.file && std::strcmp(options.file, "-") != 0) {
        streams.name = options.file;
        streams.in = std::fopen(options.file, "rb");
        if (!streams.in) {
            // Windows' C library refuses a folder as a denied permission;
            // the reason that other systems give when it is read is the one
            // that helps.
            struct stat file;
            if (stat(options.file, &file) == 0 && S_ISDIR(file.st_mode)) {
                errno = EISDIR;
            }
            return Fail(stderr, CannotRead(options.file));
        }
    }
    // Its own output would grow under the reader until the disk is full.
    if (SameRegularFile(streams.in, stdout)) {
        // The status of 1 skips both passes below, yet still reaches the closing of the input.
        status = Fail(stderr, std::string(streams.name) + ": input file is output file");
    }
    // A file is checked whole before anything is written; a pipe streams and
    // stops at the first error. The input starts where it stands, which for
    // standard input need not be the file's start.
    std::fpos_t start;
    if (status < 0 && MayFail(options) && IsRegularFile(streams.in) &&
        std::fgetpos(streams.in, &start) == 0) {
        Streams check = streams;
        // With no output stream, the first pass only looks for faults and reports them.
        check.out = nullptr;
        status = Run(options, check);
        errno = 0;
        // Going back also clears the end-of-file mark that the first pass left, so the second pass
        // can read again.
        if (status == 0 && std::fsetpos(streams.in, &start) != 0) {
            status = Fail(stderr, CannotRead(streams.name));
        }
    }
    // Here -1 means that no check was made and 0 that it passed; 1 means that a message is already
    // out.
    if (status <= 0) {
        status = Run(options, streams);
    }
    if (streams.in != stdin) {
        std::fclose(streams.in);
    }
    errno = 0;
    // A run that already failed has given its message, so a failed flush adds no second one and
    // the status stands.
    if (std::fflush(stdout) != 0 && status == 0) {
        return Fail(stderr, "cannot write: " + SystemError(stdout));
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Main(argc, argv);
    } catch (const std::bad_alloc&) {
        // A fixed text, since building a message could need the memory that has just run out.
        std::fputs("zentab-codes: out of memory\n", stderr);
        return 1;
    }
}
