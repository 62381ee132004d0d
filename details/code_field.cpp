#include "details/code_field.h"

#include <optional>

#include "details/details.h"
#include "render/codepage.h"
#include "render/decode.h"
#include "render/group_form.h"

namespace {

// What became of one group of the field.
enum class Decoded { Character, NotACode, NoCharacter };

Decoded Classify(zentab::Outcome outcome) {
    if (outcome)
        return Decoded::Character;
    return outcome.fault == zentab::Fault::NoCharacter ? Decoded::NoCharacter : Decoded::NotACode;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

Decoded DecodeCodePoint(std::string_view digits, std::string& character) {
    if (digits.empty() || digits.size() > 6) {
        return Decoded::NotACode;
    }
    unsigned long cp = 0;
    for (char c : digits) {
        if (!IsHexDigit(c)) {
            return Decoded::NotACode;
        }
        cp = cp * 16 + static_cast<unsigned long>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return Decoded::NotACode;
    }
    // Code page 936 holds no character beyond the first plane.
    if (cp > 0xFFFF ||
        !codepage::Utf16ToCp936(std::u16string(1, static_cast<char16_t>(cp)), character)) {
        return Decoded::NoCharacter;
    }
    return Decoded::Character;
}

bool IsCodePoint(const std::string& group) {
    return group.size() > 2 && (group[0] | 0x20) == 'u' && group[1] == '+';
}

Decoded DecodeGroup(const std::string& group, zentab::Form form, std::string& character) {
    if (IsCodePoint(group)) {
        return DecodeCodePoint(std::string_view(group).substr(2), character);
    }
    Decoded result = Classify(DecodeCode(group.data(), group.size(), form, character));
    // The fields have fixed widths, so a group typed without its colons
    // reads the same with them put back.
    if (result == Decoded::NotACode && SeparatesFields(form) &&
        group.find(':') == std::string::npos) {
        const std::size_t width = static_cast<std::size_t>(FieldWidth(form));
        if (group.size() > width && group.size() % width == 0) {
            std::string spelled;
            for (std::size_t i = 0; i < group.size(); i += width) {
                spelled += (i ? ":" : "") + group.substr(i, width);
            }
            result = Classify(DecodeCode(spelled.data(), spelled.size(), form, character));
        }
    }
    return result;
}

}  // namespace

CodeFieldResult DecodeCodeField(std::string_view field, int codeType, int radix) {
    CodeFieldResult result;
    const std::optional<zentab::Form> form = zentab::MakeForm(codeType, radix);
    if (!form) {
        result.ok = false;
        result.error = Cp936(u"没有选定编码类型和进制");
        return result;
    }
    std::size_t number = 0;
    for (std::size_t i = 0; i < field.size();) {
        if (IsSpace(field[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < field.size() && !IsSpace(field[end])) {
            ++end;
        }
        const std::string group(field.substr(i, end - i));
        i = end;
        ++number;
        std::string character;
        const Decoded decoded = DecodeGroup(group, *form, character);
        if (decoded == Decoded::Character) {
            result.characters += character;
            continue;
        }
        const bool unicode = IsCodePoint(group);
        const std::string form =
            unicode ? "Unicode" : CodeTypeLabel(codeType) + " (" + RadixLabel(radix) + ")";
        // A long paste is quoted by its start only.
        const std::string quoted =
            "\"" + (group.size() > 24 ? group.substr(0, 24) + "..." : group) + "\"";
        result.ok = false;
        result.error = Cp936(u"第 ") + std::to_string(number) + Cp936(u" 组 ") + quoted +
                       (decoded == Decoded::NotACode
                            ? Cp936(u" 不是") + form + Cp936(u"的编码")
                            : Cp936(u": 代码页 936 中没有") + form + Cp936(u"为此值的字符"));
        result.characters.clear();
        return result;
    }
    return result;
}
