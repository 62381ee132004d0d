// Arbitrary bytes given to the command line's modes, each with the input read
// as bytes or as UTF-8: nothing may crash or read out of bounds (the input is read through stdio
// from a heap block of exactly its size). Decoding that succeeds must give characters that render
// to groups which decode to them again, except in BIG-5 where best-fit mappings let several
// characters share a group.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "cli/modes.h"
#include "render/decode.h"
#include "render/lead_byte.h"

namespace {

std::FILE* Null() {
    static std::FILE* null = std::fopen("/dev/null", "w");
    return null;
}

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Each decoded character's own group decodes to that character.
void CheckRoundTrip(const std::string& characters, zentab::Form form) {
    for (std::size_t i = 0; i < characters.size();) {
        const std::size_t length = CharacterLength(characters.data(), characters.size(), i);
        const std::string character = characters.substr(i, length);
        std::string codes, again;
        RenderCodes(character, codes, form);
        Check(!codes.empty() && codes.back() == ' ');
        Check(static_cast<bool>(DecodeCode(codes.data(), codes.size() - 1, form, again)));
        Check(again == character);
        i += length;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    Options options;
    const unsigned mode = data[0] % 8;
    options.mode = mode < 5    ? Mode::Decode
                   : mode == 5 ? Mode::Describe
                   : mode == 6 ? Mode::Table
                               : Mode::Render;
    options.utf8 = (data[0] & 0x80) != 0;
    options.form = {static_cast<zentab::CodeType>(data[1] % zentab::kCodeTypeCount),
                    static_cast<zentab::Radix>(data[1] / 8 % zentab::kRadixCount)};
    const std::size_t length = size - 2;
    std::unique_ptr<char[]> bytes(new char[length + 1]);
    std::memcpy(bytes.get(), data + 2, length);
    std::FILE* in = fmemopen(length > 0 ? bytes.get() : nullptr, length, "rb");
    char* written = nullptr;
    std::size_t writtenSize = 0;
    std::FILE* out = open_memstream(&written, &writtenSize);
    Check(in && out);
    const int status = Run(options, {in, "input", out, Null()});
    std::fclose(in);
    std::fclose(out);
    Check(status == 0 || status == 1);
    if (status == 0 && options.mode == Mode::Decode && !options.utf8 &&
        options.form.type != zentab::CodeType::Big5) {
        CheckRoundTrip(std::string(written, writtenSize), options.form);
    }
    std::free(written);
    return 0;
}
