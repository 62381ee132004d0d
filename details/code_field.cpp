#include "details/code_field.h"

#include <optional>
#include <string>

#include "details/details.h"
#include "render/decode.h"
#include "render/group_form.h"
#include "render/text.h"

namespace {

// What became of one group of the field: NotHeld is a character that the
// characters box cannot hold (a zero would end its text there).
enum class Decoded { Character, NotACode, NoCharacter, NotHeld };

// Any fault other than NoCharacter is reported as a group that is not a code.
Decoded Classify(zentab::Outcome outcome) {
    if (outcome) {
        return Decoded::Character;
    }
    return outcome.fault == zentab::Fault::NoCharacter ? Decoded::NoCharacter : Decoded::NotACode;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

Decoded DecodeCodePoint(std::string_view digits, std::string& character) {
    // Eight digits too, as in the escape \U0001F600.
    if (digits.empty() || digits.size() > 8) {
        return Decoded::NotACode;
    }
    unsigned long cp = 0;
    for (char c : digits) {
        if (!IsHexDigit(c)) {
            return Decoded::NotACode;
        }
        cp = cp * 16 + static_cast<unsigned long>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    // A lone surrogate is no character to type; the groups of a Unicode or
    // UTF-16 code give one where it is wanted.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return Decoded::NotACode;
    }
    char bytes[zentab::kMaxCharacterSize];
    character.assign(bytes, zentab::EncodeScalar(static_cast<char32_t>(cp), bytes));
    return Decoded::Character;
}

// The next group of the field from `at` on, which moves past it; empty at
// the end.
std::string_view GroupAt(std::string_view field, std::size_t& at) {
    while (at < field.size() && IsSpace(field[at])) {
        ++at;
    }
    const std::size_t start = at;
    while (at < field.size() && !IsSpace(field[at])) {
        ++at;
    }
    return field.substr(start, at - start);
}

// A bare "U+" is too short to count, and is read in the selected form instead.
bool IsCodePoint(const std::string& group) {
    return group.size() > 2 && (group[0] | 0x20) == 'u' && group[1] == '+';
}

Decoded DecodeSpelling(const std::string& group, zentab::Form form, std::string& character) {
    if (IsCodePoint(group)) {
        return DecodeCodePoint(std::string_view(group).substr(2), character);
    }
    Decoded result = Classify(DecodeCode(group.data(), group.size(), form, character));
    // The fields have fixed widths, so a group typed without its colons
    // reads the same with them put back.
    // A scalar typed without the leading zero of its first byte, as code
    // points are written (20BB7 for 020BB7).
    if (result == Decoded::NotACode && form.type == zentab::CodeType::Unicode &&
        form.radix == zentab::Radix::Hex && (group.size() == 3 || group.size() == 5)) {
        const std::string padded = "0" + group;
        result = Classify(DecodeCode(padded.data(), padded.size(), form, character));
    }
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

Decoded DecodeGroup(const std::string& group, zentab::Form form, std::string& character) {
    const Decoded result = DecodeSpelling(group, form, character);
    if (result == Decoded::Character && character == std::string(1, '\0')) {
        return Decoded::NotHeld;
    }
    return result;
}

}  // namespace

CodeFieldResult DecodeCodeField(std::string_view field, zentab::Form form) {
    CodeFieldResult result;
    std::size_t number = 0;
    for (std::size_t i = 0; i < field.size();) {
        const std::string_view group = GroupAt(field, i);
        // Only white space was left, which is no group and no fault.
        if (group.empty()) {
            break;
        }
        std::string character;
        const Decoded decoded = DecodeGroup(std::string(group), form, character);
        if (decoded != Decoded::Character) {
            // One bad group discards the characters of the groups before it, and its index from 0
            // is the number of groups that were good.
            result.characters.clear();
            // A character that the box cannot hold is none to insert.
            result.outcome = zentab::Stopped(
                decoded == Decoded::NotACode ? zentab::Fault::NotACode : zentab::Fault::NoCharacter,
                number);
            return result;
        }
        result.characters += character;
        ++number;
    }
    result.outcome = zentab::Done(number);
    return result;
}

std::string CodeFieldMessage(std::string_view field, std::optional<zentab::Form> form,
                             zentab::Outcome outcome) {
    if (!form) {
        return Cp936(u"没有选定编码类型和进制");
    }
    if (outcome) {
        return {};
    }
    std::string_view group;
    for (std::size_t i = 0, number = 0; number <= outcome.count; ++number) {
        group = GroupAt(field, i);
    }
    // A long paste is quoted by its start only.
    const std::string quoted =
        "\"" + (group.size() > 24 ? std::string(group.substr(0, 24)) + "..." : std::string(group)) +
        "\"";
    const std::string number = Cp936(u"第 ") + std::to_string(outcome.count + 1) + Cp936(u" 组 ");
    std::string character;
    if (outcome.fault == zentab::Fault::NoCharacter &&
        DecodeGroup(std::string(group), *form, character) == Decoded::NotHeld) {
        return number + quoted + Cp936(u" 是空字符 U+0000，字符框无法容纳");
    }
    const std::string named = IsCodePoint(std::string(group)) ? std::string("Unicode")
                                                              : CodeTypeLabel(form->type) + " (" +
                                                                    RadixLabel(form->radix) + ")";
    return number + quoted +
           (outcome.fault == zentab::Fault::NotACode
                ? Cp936(u" 不是") + named + Cp936(u"的编码")
                : Cp936(u": 没有") + named + Cp936(u"为此值的字符"));
}

std::string CodeFieldCutMessage(std::string_view field) {
    std::size_t groups = 0;
    for (std::size_t i = 0; !GroupAt(field, i).empty();) {
        ++groups;
    }
    // A cut inside a group leaves its start, which is no group typed.
    const bool split = !field.empty() && !IsSpace(field.back());
    const std::size_t first = split ? groups : groups + 1;
    return Cp936(u"粘贴的内容超过代码框的 ") + std::to_string(kCodeFieldLimit) +
           Cp936(u" 个字符，从第 ") + std::to_string(first) +
           Cp936(u" 组起被截掉，没有插入。请分几次粘贴");
}
