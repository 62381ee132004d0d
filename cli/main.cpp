// zentab-codes: renders the character codes of code page 936 text, for
// scripts. Reads FILE or standard input, writes the code text to standard
// output.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/utf8.h"
#include "render/codepage.h"
#include "render/codes.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

const char kUsage[] =
    "Usage: zentab-codes [--type ascii|quwei|gb2312|big5|gbk|unicode|utf8|utf16]\n"
    "                    [--radix bin|oct|dec|hex] [--utf8] [FILE]\n"
    "Writes the character codes of code page 936 text, read from FILE or standard\n"
    "input, to standard output.\n"
    "  --type   code type (default quwei)\n"
    "  --radix  radix of the codes (default dec)\n"
    "  --utf8   read UTF-8 text and write the codes as UTF-8\n"
    "  --help   print this help\n";

const char* const kTypes[] = {"ascii", "quwei",   "gb2312", "big5",
                              "gbk",   "unicode", "utf8",   "utf16"};
const char* const kRadices[] = {"bin", "oct", "dec", "hex"};

struct Options {
    int type = QuWei;
    int radix = Decimal;
    bool utf8 = false;
    const char* file = nullptr;
};

template <std::size_t N>
int IndexOf(const char* const (&names)[N], const std::string& name) {
    for (std::size_t i = 0; i < N; ++i) {
        if (name == names[i]) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int UsageError(const std::string& message) {
    std::fprintf(stderr, "zentab-codes: %s\n%s", message.c_str(), kUsage);
    return 2;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "zentab-codes: %s\n", message.c_str());
    return 1;
}

// Returns -1 to go on, or the exit code.
int Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--utf8") {
            options.utf8 = true;
            continue;
        }
        if (arg.size() > 1 && arg[0] == '-' && arg != "--type" && arg != "--radix" &&
            arg.compare(0, 7, "--type=") != 0 && arg.compare(0, 8, "--radix=") != 0) {
            return UsageError("unknown option " + arg);
        }
        if (arg[0] != '-' || arg == "-") {
            if (options.file) {
                return UsageError("more than one FILE: " + arg);
            }
            options.file = argv[i];
            continue;
        }
        std::string name = arg.substr(0, arg.find('='));
        std::string value;
        if (arg.find('=') != std::string::npos) {
            value = arg.substr(arg.find('=') + 1);
        } else if (i + 1 < argc) {
            value = argv[++i];
        } else {
            return UsageError(name + " needs a value");
        }
        int index = name == "--type" ? IndexOf(kTypes, value) : IndexOf(kRadices, value);
        if (index < 0) {
            return UsageError("unknown value for " + name + ": " + value);
        }
        (name == "--type" ? options.type : options.radix) = index;
    }
    return -1;
}

bool IsLead(unsigned char byte) {
    return byte >= 0x81 && byte <= 0xFE;
}

class Output {
public:
    // Writes `codes` as the continuation of the code text written so far,
    // with the separator that rendering the whole text would put at the join.
    bool Continue(const std::string& text, const std::string& codes) {
        if (codes.empty()) {
            return true;
        }
        if (open_ && IsLead(static_cast<unsigned char>(text[0])) &&
            std::fputc(' ', stdout) == EOF) {
            return false;
        }
        open_ = codes.back() != ' ';
        return Write(codes);
    }
    static bool Write(const std::string& bytes) {
        return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
    }

private:
    bool open_ = false;
};

// Renders raw code page 936 bytes piece by piece, so any size of input runs in
// bounded memory; each piece ends on a character boundary.
int RenderStream(std::FILE* in, const char* name, const Options& options) {
    const std::size_t kPiece = 1 << 20;
    std::string text, codes;
    std::string carry;  // a lead byte whose trail is in the next piece
    Output output;
    for (;;) {
        text.assign(carry);
        text.resize(carry.size() + kPiece);
        std::size_t got = std::fread(&text[carry.size()], 1, kPiece, in);
        if (std::ferror(in)) {
            return Fail(std::string("cannot read ") + name + ": " + std::strerror(errno));
        }
        text.resize(carry.size() + got);
        carry.clear();
        bool last = got < kPiece;
        if (!last) {
            std::size_t i = 0;
            while (i < text.size()) {
                i += IsLead(static_cast<unsigned char>(text[i])) ? 2 : 1;
            }
            if (i > text.size()) {
                carry.assign(1, text.back());
                text.pop_back();
            }
        }
        RenderCodes(text, codes, options.type, options.radix);
        if (!output.Continue(text, codes)) {
            return Fail(std::string("cannot write: ") + std::strerror(errno));
        }
        if (last) {
            return 0;
        }
    }
}

bool ReadAll(std::FILE* in, std::string& text) {
    char buffer[1 << 16];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        text.append(buffer, got);
    }
    return !std::ferror(in);
}

std::string Position(const std::string& text, std::size_t offset) {
    std::size_t line, column;
    LineAndColumn(text, offset, line, column);
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// UTF-8 in and out: the whole text is checked before anything is written.
int RenderUtf8(std::FILE* in, const char* name, const Options& options) {
    std::string input;
    if (!ReadAll(in, input)) {
        return Fail(std::string("cannot read ") + name + ": " + std::strerror(errno));
    }
    std::u16string wide;
    std::size_t bad;
    if (!Utf8ToUtf16(input, wide, bad)) {
        return Fail(std::string(name) + ": " + Position(input, bad) + ": invalid UTF-8");
    }
    // A byte-order mark is not part of the text.
    if (!wide.empty() && wide[0] == 0xFEFF) {
        wide.erase(0, 1);
        input.erase(0, 3);
    }
    std::string text;
    if (!codepage::Utf16ToCp936(wide, text, bad)) {
        return Fail(std::string(name) + ": " + Position(input, Utf8OffsetOfUnit(input, bad)) +
                    ": character not in code page 936");
    }
    std::string codes, result;
    RenderCodes(text, codes, options.type, options.radix);
    codepage::Cp936ToUtf16(codes, wide);
    Utf16ToUtf8(wide, result);
    if (!Output::Write(result)) {
        return Fail(std::string("cannot write: ") + std::strerror(errno));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    int status = Parse(argc, argv, options);
    if (status >= 0) {
        return status;
    }
#ifdef _WIN32
    // Code text is bytes: no line-break translation either way.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    std::FILE* in = stdin;
    const char* name = "standard input";
    if (options.file && std::strcmp(options.file, "-") != 0) {
        name = options.file;
        in = std::fopen(name, "rb");
        if (!in) {
            return Fail(std::string("cannot read ") + name + ": " + std::strerror(errno));
        }
    }
    status = options.utf8 ? RenderUtf8(in, name, options) : RenderStream(in, name, options);
    if (in != stdin) {
        std::fclose(in);
    }
    if (status == 0 && std::fflush(stdout) != 0) {
        return Fail(std::string("cannot write: ") + std::strerror(errno));
    }
    return status;
}
