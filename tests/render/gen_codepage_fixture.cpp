// Records what Windows' code-page conversions give for every code page 936
// character, for the native build to be checked against. Run under Wine:
//   tools/wine-run build/windows/tests/render/gen_codepage_fixture.exe
//   > tests/render/fixtures/cp936_conversions.txt
// Each line is the character's bytes (a lead and a trail, or a lone lead), its
// first UTF-16 unit (0 when none) and the two bytes that the code page 950
// conversion of the zero-terminated result leaves in a two-byte area.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

namespace {

void Record(const unsigned char* bytes, int count) {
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

}  // namespace

int main() {
    // Plain line feeds, the same file on every system.
    _setmode(_fileno(stdout), _O_BINARY);
    std::printf("# bytes unit big5 (Windows: code page 936 to UTF-16, then code page 950)\n");
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0; trail <= 0xFF; ++trail) {
            unsigned char bytes[2] = {static_cast<unsigned char>(lead),
                                      static_cast<unsigned char>(trail)};
            Record(bytes, 2);
        }
    }
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        unsigned char byte = static_cast<unsigned char>(lead);
        Record(&byte, 1);
    }
    return 0;
}
