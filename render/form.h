#pragma once
// The form of a code text: one of nine code types and one of four radices.
// Raw numbers (a radio button's index, a stored setting, an option) become a
// Form once, where they enter; everything past that point takes a valid Form.

#include <array>
#include <optional>

namespace zentab {

// The order of the code-type radio buttons; stored as the setting "type".
enum class CodeType : int {
    Ascii = 0,
    QuWei = 1,
    Gb2312 = 2,
    Big5 = 3,
    Gbk = 4,
    Unicode = 5,
    Utf8 = 6,
    Utf16 = 7,
    Gb18030 = 8,
};

// The order of the radix radio buttons; stored as the setting "sys".
enum class Radix : int {
    Binary = 0,
    Octal = 1,
    Decimal = 2,
    Hex = 3,
};

constexpr int kCodeTypeCount = 9;
constexpr int kRadixCount = 4;
constexpr int kFormCount = kCodeTypeCount * kRadixCount;

struct Form {
    CodeType type;
    Radix radix;
};

constexpr bool operator==(Form a, Form b) {
    return a.type == b.type && a.radix == b.radix;
}
constexpr bool operator!=(Form a, Form b) {
    return !(a == b);
}

// The form of two raw values; none when either is out of range.
constexpr std::optional<Form> MakeForm(int type, int radix) {
    if (type < 0 || type >= kCodeTypeCount || radix < 0 || radix >= kRadixCount) {
        return std::nullopt;
    }
    return Form{static_cast<CodeType>(type), static_cast<Radix>(radix)};
}

// Forms numbered 0..kFormCount-1, type by type, radix by radix: for tables of
// all forms and for loops over them.
constexpr int FormIndex(Form form) {
    return static_cast<int>(form.type) * kRadixCount + static_cast<int>(form.radix);
}
constexpr Form FormAt(int index) {
    return {static_cast<CodeType>(index / kRadixCount), static_cast<Radix>(index % kRadixCount)};
}

// Every form, in the order of FormIndex.
constexpr std::array<Form, kFormCount> AllForms() {
    std::array<Form, kFormCount> forms{};
    for (int i = 0; i < kFormCount; ++i) {
        forms[static_cast<std::size_t>(i)] = FormAt(i);
    }
    return forms;
}

// The names of the code types and radices on the command line, in its
// messages and in test and benchmark names, in the order of the enums.
inline constexpr const char* kCodeTypeNames[kCodeTypeCount] = {
    "ascii", "quwei", "gb2312", "big5", "gbk", "unicode", "utf8", "utf16", "gb18030"};
inline constexpr const char* kRadixNames[kRadixCount] = {"bin", "oct", "dec", "hex"};

constexpr const char* NameOf(CodeType type) {
    return kCodeTypeNames[static_cast<int>(type)];
}
constexpr const char* NameOf(Radix radix) {
    return kRadixNames[static_cast<int>(radix)];
}

}  // namespace zentab
