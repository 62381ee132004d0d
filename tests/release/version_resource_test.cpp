// The version resource of both programs, as Windows reads it for a file's
// properties: version.dll on the built executables.

#include <gtest/gtest.h>
#include <windows.h>

#include <ostream>
#include <string>
#include <vector>

#include "product.h"
#include "version.h"

namespace {

// Converts in two calls: the first has no buffer and only returns the length, which counts the
// closing null because the input length is -1. The string is made one shorter, so "A" gives length
// 2 and a string of one unit. An empty input (length 1) and a failed conversion (length 0) both
// give an empty string.
std::wstring Wide(const char* utf8) {
    int length = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    std::wstring wide(length > 0 ? length - 1 : 0, L'\0');
    if (length > 1)
        MultiByteToWideChar(CP_UTF8, 0, utf8, -1, &wide[0], length);
    return wide;
}

struct Program {
    const char* name;
    const char* path;
    const char* description;
};

// GoogleTest finds this overload through the argument's namespace and prints the path for a
// parameter.
void PrintTo(const Program& program, std::ostream* out) {
    *out << program.path;
}

const Program kPrograms[] = {
    {"Viewer", ZENTAB_EXE, PRODUCT_DISPLAY_NAME},
    {"CommandLine", ZENTAB_CODES_EXE, PRODUCT_DISPLAY_NAME "：命令行版"},
};

class VersionResource : public testing::TestWithParam<Program> {
protected:
    // Loads the whole version block, which the tests then query in place. The pointers
    // VerQueryValueW returns point into m_block, so it must not be resized while they are in use.
    // A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        std::wstring path = Wide(GetParam().path);
        DWORD ignored = 0;
        DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
        ASSERT_GT(size, 0u) << GetParam().path << " has no version resource";
        m_block.resize(size);
        ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, m_block.data()));
    }

    // Looks a string up in the table for language 0804 and code page 04B0, which is 1200 in
    // decimal, the same pair the translation test expects. An absent key gives a marker text, so
    // the comparison fails readably instead of reading through a null pointer.
    std::wstring String(const wchar_t* key) {
        std::wstring query = std::wstring(L"\\StringFileInfo\\080404B0\\") + key;
        void* value = nullptr;
        UINT length = 0;
        if (!VerQueryValueW(m_block.data(), query.c_str(), &value, &length) || !value)
            return L"(missing)";
        return static_cast<const wchar_t*>(value);
    }

    std::vector<unsigned char> m_block;
};

TEST_P(VersionResource, FixedPartHoldsTheReleaseVersion) {
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(m_block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // MAKELONG takes the low word first, so version 1.2 would be 0x00010002 here, and a patch
    // number of 3 would be 0x00030000 in the low half.
    EXPECT_EQ(fixed->dwFileVersionMS, DWORD(MAKELONG(ZENTAB_VERSION_MINOR, ZENTAB_VERSION_MAJOR)));
    EXPECT_EQ(fixed->dwFileVersionLS, DWORD(MAKELONG(0, ZENTAB_VERSION_PATCH)));
    EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
    EXPECT_EQ(fixed->dwFileType, DWORD(VFT_APP));
    EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u) << "a release is no debug build";
}

TEST_P(VersionResource, TranslationIsSimplifiedChineseInUnicode) {
    WORD* translation = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(m_block.data(), L"\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &length));
    // One translation is two 16-bit words, language and then code page; a second pair would make
    // the length 8.
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(translation[0], 0x0804);
    EXPECT_EQ(translation[1], 1200);
}

TEST_P(VersionResource, StringsNameTheProductItsMakerAndTheFile) {
    // Keeps what follows the last separator of either kind. Without any separator, npos + 1 wraps
    // to 0 and the whole path stays.
    const std::string file =
        std::string(GetParam().path).substr(std::string(GetParam().path).find_last_of("/\\") + 1);
    EXPECT_EQ(String(L"CompanyName"), Wide(MAKER_NAME));
    EXPECT_EQ(String(L"ProductName"), Wide(PRODUCT_DISPLAY_NAME));
    EXPECT_EQ(String(L"FileDescription"), Wide(GetParam().description));
    EXPECT_EQ(String(L"LegalCopyright"), Wide(MAKER_COPYRIGHT));
    EXPECT_EQ(String(L"FileVersion"), Wide(ZENTAB_VERSION_TEXT));
    EXPECT_EQ(String(L"ProductVersion"), Wide(ZENTAB_VERSION_TEXT));
    EXPECT_EQ(String(L"OriginalFilename"), Wide(file.c_str()));
}

INSTANTIATE_TEST_SUITE_P(Programs, VersionResource, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<Program>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
