// Arbitrary text given to the details window's code field in every form: no
// crash and no read out of bounds, and what it decodes holds together. The
// characters come one per group and never hold a zero, which the characters
// box cannot hold; spelled again, each by its own group (or by its code point
// where a form has none, and in BIG-5, whose best-fit mappings let several
// characters share a group), they decode to the same characters; a fault is
// always named.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "details/code_field.h"
#include "render/lead_byte.h"
#include "render/text.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::size_t Groups(std::string_view field) {
    std::size_t groups = 0;
    for (std::size_t i = 0; i < field.size();) {
        while (i < field.size() && IsSpace(field[i])) {
            ++i;
        }
        if (i == field.size()) {
            break;
        }
        ++groups;
        while (i < field.size() && !IsSpace(field[i])) {
            ++i;
        }
    }
    return groups;
}

// The characters spelled again, one group each; false where one has no
// spelling that the field takes (a lone surrogate outside Unicode and UTF-16).
bool Respelled(const std::string& characters, zentab::Form form, std::string& field) {
    for (std::size_t i = 0; i < characters.size();) {
        const std::size_t length = CharacterLength(characters.data(), characters.size(), i);
        const std::string_view group = form.type == zentab::CodeType::Big5
                                           ? std::string_view()
                                           : CodeGroupOf(characters.data() + i, length, form);
        if (!group.empty()) {
            field.append(group.data(), group.size());
        } else {
            const char32_t scalar = zentab::ScalarOf(characters.data() + i, length);
            if (zentab::IsSurrogate(scalar)) {
                return false;
            }
            char spelled[16];
            std::snprintf(spelled, sizeof spelled, "U+%X", static_cast<unsigned>(scalar));
            field += spelled;
        }
        field += ' ';
        i += length;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const zentab::Form form{
        static_cast<zentab::CodeType>(data[0] % zentab::kCodeTypeCount),
        static_cast<zentab::Radix>(data[0] / zentab::kCodeTypeCount % zentab::kRadixCount)};
    const std::string_view field(reinterpret_cast<const char*>(data + 1), size - 1);
    const CodeFieldResult result = DecodeCodeField(field, form);
    const std::string message = CodeFieldMessage(field, form, result.outcome);
    Check(!CodeFieldCutMessage(field).empty());
    if (!result.outcome) {
        Check(result.characters.empty());
        Check(result.outcome.count < Groups(field));
        Check(!message.empty());
        return 0;
    }
    Check(message.empty());
    Check(result.outcome.count == Groups(field));
    std::size_t characters = 0;
    for (std::size_t i = 0; i < result.characters.size(); ++characters) {
        const std::size_t length =
            CharacterLength(result.characters.data(), result.characters.size(), i);
        Check(!(length == 1 && result.characters[i] == '\0'));
        i += length;
    }
    Check(characters == result.outcome.count);
    std::string again;
    if (Respelled(result.characters, form, again)) {
        const CodeFieldResult respelled = DecodeCodeField(again, form);
        Check(static_cast<bool>(respelled.outcome));
        Check(respelled.characters == result.characters);
    }
    return 0;
}
