// ICU stand-in for the Windows conversions on other systems. ICU agrees with
// Windows on every character that code page 936 defines; for bytes it does not
// define, Windows gives U+003F and this does the same.

#include <unicode/ucnv.h>

#include <memory>
#include <mutex>
#include <stdexcept>

#include "render/codepage.h"

namespace codepage {
namespace {

constexpr char16_t kWindowsDefault = u'?';

struct CloseConverter {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, CloseConverter>;

Converter Open(const char* name) {
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(name, &status));
    if (U_FAILURE(status)) {
        throw std::runtime_error(std::string("ICU has no converter ") + name);
    }
    return converter;
}

// Leaves the conversion's error standing for every unit the code page lacks.
// ICU's own STOP callback lets default-ignorable characters (U+200B, U+00AD,
// U+FEFF and others) vanish without an error, where Windows reports them.
void StopAtEveryUnit(const void*, UConverterFromUnicodeArgs*, const UChar*, int32_t, UChar32,
                     UConverterCallbackReason, UErrorCode*) {}

// Fails on any byte sequence or unit the code page lacks, so the caller can
// apply the Windows rule itself.
Converter OpenStrict(const char* name) {
    Converter converter = Open(name);
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                        &status);
    ucnv_setFromUCallBack(converter.get(), StopAtEveryUnit, nullptr, nullptr, nullptr, &status);
    return converter;
}

// Windows code page 950 with its best-fit mappings and "?" as the default
// character.
Converter OpenBig5() {
    Converter converter = Open("windows-950");
    ucnv_setFallback(converter.get(), true);
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setSubstChars(converter.get(), "?", 1, &status);
    return converter;
}

// The converters keep state between calls, so each use takes the lock.
std::mutex& Lock() {
    static std::mutex mutex;
    return mutex;
}

UConverter* Gbk() {
    static Converter converter = OpenStrict("windows-936");
    return converter.get();
}

UConverter* Big5() {
    static Converter converter = OpenBig5();
    return converter.get();
}

UConverter* Big5Strict() {
    static Converter converter = OpenStrict("windows-950");
    return converter.get();
}

// The code page 950 area of a unit; the lock is held.
void Big5Locked(std::uint16_t unit, std::uint8_t big5[2]);

}  // namespace

Conversion ConvertCharacter(const unsigned char* bytes, std::size_t count) {
    std::lock_guard<std::mutex> guard(Lock());
    Conversion result{};
    UChar units[4];
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(Gbk());
    int32_t length = ucnv_toUChars(Gbk(), units, 4, reinterpret_cast<const char*>(bytes),
                                   static_cast<int32_t>(count), &status);
    result.unit = U_SUCCESS(status) && length == 1 ? units[0] : kWindowsDefault;
    Big5Locked(result.unit, result.big5);
    return result;
}

void UnitToBig5(std::uint16_t unit, std::uint8_t big5[2]) {
    std::lock_guard<std::mutex> guard(Lock());
    Big5Locked(unit, big5);
}

namespace {

void Big5Locked(std::uint16_t unit, std::uint8_t big5[2]) {
    // As on Windows, the closing zero unit is converted too and its byte lands
    // in the area when the character itself takes one byte.
    UChar source[2] = {unit, 0};
    char bytes950[8] = {};
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(Big5());
    ucnv_fromUChars(Big5(), bytes950, sizeof bytes950, source, 2, &status);
    big5[0] = static_cast<std::uint8_t>(bytes950[0]);
    big5[1] = static_cast<std::uint8_t>(bytes950[1]);
}

}  // namespace

zentab::Outcome Utf16ToCp936(const std::u16string& text, std::string& out) {
    std::lock_guard<std::mutex> guard(Lock());
    UConverter* converter = Gbk();
    ucnv_reset(converter);
    out.assign(text.size() * 2, '\0');
    const UChar* source = text.data();
    const UChar* sourceEnd = source + text.size();
    char* target = &out[0];
    UErrorCode status = U_ZERO_ERROR;
    ucnv_fromUnicode(converter, &target, target + out.size(), &source, sourceEnd, nullptr, true,
                     &status);
    if (U_FAILURE(status)) {
        UChar invalid[4];
        int8_t invalidLength = sizeof invalid / sizeof invalid[0];
        UErrorCode ignored = U_ZERO_ERROR;
        ucnv_getInvalidUChars(converter, invalid, &invalidLength, &ignored);
        return zentab::Stopped(zentab::Fault::NotInCodePage,
                               static_cast<std::size_t>(source - text.data()) - invalidLength);
    }
    out.resize(static_cast<std::size_t>(target - out.data()));
    return zentab::Done(out.size());
}

void Cp936ToUtf16(const std::string& text, std::u16string& out) {
    std::lock_guard<std::mutex> guard(Lock());
    UConverter* converter = Gbk();
    ucnv_reset(converter);
    // Every byte gives at most one unit.
    out.assign(text.size() + 1, u'\0');
    const char* source = text.data();
    const char* sourceEnd = source + text.size();
    UChar* target = &out[0];
    UChar* targetEnd = target + out.size();
    for (;;) {
        UErrorCode status = U_ZERO_ERROR;
        ucnv_toUnicode(converter, &target, targetEnd, &source, sourceEnd, nullptr, true, &status);
        if (U_SUCCESS(status) || status == U_BUFFER_OVERFLOW_ERROR || target == targetEnd) {
            break;
        }
        // Bytes that code page 936 lacks give the Windows default character;
        // the conversion goes on after them.
        ucnv_reset(converter);
        *target++ = kWindowsDefault;
    }
    out.resize(static_cast<std::size_t>(target - out.data()));
}

std::uint16_t Big5ToUnit(unsigned char lead, unsigned char trail) {
    std::lock_guard<std::mutex> guard(Lock());
    const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    UChar units[4];
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(Big5Strict());
    int32_t length = ucnv_toUChars(Big5Strict(), units, 4, bytes, 2, &status);
    return U_SUCCESS(status) && length >= 1 ? units[0] : kWindowsDefault;
}

}  // namespace codepage
