// Records what Windows' code-page conversions give, for the native build to be
// checked against. Run under Wine, one fixture per argument:
//   tools/wine-run build/windows/tests/render/gen_codepage_fixture.exe conversions
//   > tests/render/fixtures/cp936_conversions.txt
//   ... encode > tests/render/fixtures/utf16_to_cp936.txt
//   ... big5 > tests/render/fixtures/cp950_to_utf16.txt
// The files use plain line feeds, the same on every system.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

// A code page 936 character (a lead and a trail, or a lone lead): its first
// UTF-16 unit (0 when none) and the two bytes that the code page 950
// conversion of the zero-terminated result leaves in a two-byte area.
void RecordConversion(const unsigned char* bytes, int count) {
    wchar_t wide[4] = {};
    int length = MultiByteToWideChar(936, 0, reinterpret_cast<const char*>(bytes), count, wide, 3);
    wide[length > 0 ? length : 0] = 0;
    unsigned char area[2] = {};
    WideCharToMultiByte(950, 0, wide, -1, reinterpret_cast<char*>(area), 2, nullptr, nullptr);
    for (int i = 0; i < count; ++i) {
        std::printf("%02X", bytes[i]);
    }
    std::printf(" %04X %02X%02X\n", static_cast<unsigned>(wide[0]), area[0], area[1]);
}

void Conversions() {
    std::printf("# bytes unit big5 (Windows: code page 936 to UTF-16, then code page 950)\n");
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0; trail <= 0xFF; ++trail) {
            unsigned char bytes[2] = {static_cast<unsigned char>(lead),
                                      static_cast<unsigned char>(trail)};
            RecordConversion(bytes, 2);
        }
    }
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        unsigned char byte = static_cast<unsigned char>(lead);
        RecordConversion(&byte, 1);
    }
}

// Every BMP code unit on its own, as the command line converts its UTF-8
// input: the code page 936 bytes, or nothing when the default character
// would stand in for it.
void Encode() {
    std::printf(
        "# unit bytes (Windows: UTF-16 to code page 936, no best fit); a unit not listed has "
        "no code page 936 form\n");
    for (unsigned unit = 0; unit <= 0xFFFF; ++unit) {
        wchar_t wide = static_cast<wchar_t>(unit);
        char bytes[8] = {};
        BOOL usedDefault = FALSE;
        int length = WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, &wide, 1, bytes, sizeof bytes,
                                         nullptr, &usedDefault);
        if (length <= 0 || usedDefault) {
            continue;
        }
        std::printf("%04X ", unit);
        for (int i = 0; i < length; ++i) {
            std::printf("%02X", static_cast<unsigned char>(bytes[i]));
        }
        std::printf("\n");
    }
}

// Every pair that the BIG-5 code type can write: its first UTF-16 unit.
void Big5() {
    std::printf(
        "# bytes unit (Windows: code page 950 to UTF-16), lead A0..FE, trail 40..7E A1..FE\n");
    for (unsigned lead = 0xA0; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail > 0x7E && trail < 0xA1) {
                continue;
            }
            char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            wchar_t wide[4] = {};
            int length = MultiByteToWideChar(950, 0, bytes, 2, wide, 3);
            std::printf("%02X%02X %04X\n", lead, trail,
                        length > 0 ? static_cast<unsigned>(wide[0]) : 0u);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    _setmode(_fileno(stdout), _O_BINARY);
    const char* which = argc == 2 ? argv[1] : "";
    if (std::strcmp(which, "conversions") == 0) {
        Conversions();
    } else if (std::strcmp(which, "encode") == 0) {
        Encode();
    } else if (std::strcmp(which, "big5") == 0) {
        Big5();
    } else {
        std::fprintf(stderr, "usage: gen_codepage_fixture conversions|encode|big5\n");
        return 2;
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
