// The code type and radix kept in the registry, through the real main window.
#include <cstring>

#include "res/resource.h"
#include "tests/win/harness.h"

namespace {

const int kTypeButtons[] = {IDC_TYPE_ASCII, IDC_TYPE_QUWEI, IDC_TYPE_GB2312,
                            IDC_TYPE_BIG5,  IDC_TYPE_GBK,   IDC_TYPE_UNICODE,
                            IDC_TYPE_UTF8,  IDC_TYPE_UTF16, IDC_TYPE_GB18030};
const int kRadixButtons[] = {IDC_RADIX_BINARY, IDC_RADIX_OCTAL, IDC_RADIX_DECIMAL, IDC_RADIX_HEX};

void WriteDword(const wchar_t* name, DWORD value) {
    WriteSetting(name, REG_DWORD, &value, sizeof(value));
}

class Settings : public MainWindowTest {
protected:
    Settings() { m_createInSetUp = false; }

    // The index of the checked button among `buttons`, -1 when none is.
    template <size_t N>
    int CheckedIndex(const int (&buttons)[N]) {
        int checked = -1;
        for (size_t i = 0; i < N; ++i) {
            if (IsChecked(buttons[i])) {
                EXPECT_EQ(checked, -1) << "two buttons of one group are checked";
                checked = static_cast<int>(i);
            }
        }
        return checked;
    }

    // The stored value: present, REG_DWORD, exactly four bytes.
    DWORD StoredDword(const wchar_t* name) {
        DWORD type = 0;
        std::vector<BYTE> data;
        EXPECT_TRUE(ReadSetting(name, type, data)) << "missing value";
        EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
        EXPECT_EQ(data.size(), 4u);
        DWORD value = 0;
        if (data.size() == 4)
            memcpy(&value, data.data(), 4);
        return value;
    }
};

TEST_F(Settings, FirstStartCreatesTheEmptyKeyAndShowsTheDefaults) {
    ASSERT_FALSE(SettingsKeyExists());
    CreateMainWindow();
    EXPECT_TRUE(SettingsKeyExists());
    DWORD type = 0;
    std::vector<BYTE> data;
    EXPECT_FALSE(ReadSetting(L"type", type, data));
    EXPECT_FALSE(ReadSetting(L"sys", type, data));
    EXPECT_EQ(Text(kTypeButtons[CheckedIndex(kTypeButtons)]), Cp936("区位码"));
    EXPECT_EQ(Text(kRadixButtons[CheckedIndex(kRadixButtons)]), Cp936("十进制"));

    CloseMainWindow();
    EXPECT_EQ(StoredDword(L"type"), 1u);
    EXPECT_EQ(StoredDword(L"sys"), 2u);
}

TEST_F(Settings, StoredValuesCheckTheirButtonsAndCloseWritesTheChoice) {
    WriteDword(L"type", 0);
    WriteDword(L"sys", 3);
    CreateMainWindow();
    EXPECT_EQ(Text(kTypeButtons[CheckedIndex(kTypeButtons)]), Cp936("ASCII 码"));
    EXPECT_EQ(Text(kRadixButtons[CheckedIndex(kRadixButtons)]), Cp936("十六进制"));

    Click(IDC_TYPE_UTF16);
    Click(IDC_RADIX_BINARY);
    CloseMainWindow();
    EXPECT_EQ(StoredDword(L"type"), 7u);
    EXPECT_EQ(StoredDword(L"sys"), 0u);

    CreateMainWindow();
    EXPECT_EQ(CheckedIndex(kTypeButtons), 7);
    EXPECT_EQ(CheckedIndex(kRadixButtons), 0);
}

// The ninth type, whose button came after the others, is stored as 8, so the
// values of the first eight keep their meaning.
TEST_F(Settings, TheGb18030TypeIsStoredAsEight) {
    WriteDword(L"type", 8);
    WriteDword(L"sys", 3);
    CreateMainWindow();
    EXPECT_EQ(CheckedIndex(kTypeButtons), 8);
    EXPECT_EQ(Text(IDC_TYPE_GB18030), Cp936("GB18030 码"));
    TypeText(Control(IDC_CHARACTERS), "中€");
    PumpMessages();
    EXPECT_EQ(Text(IDC_CODES), "D6D0 A2E3 ");

    Click(IDC_TYPE_UTF8);
    Click(IDC_TYPE_GB18030);
    CloseMainWindow();
    EXPECT_EQ(StoredDword(L"type"), 8u);
}

// An out-of-range type checks no button; the engine then renders nothing, and
// the -1 of the empty group is what is stored, so the next start is the same.
TEST_F(Settings, OutOfRangeTypeChecksNothingRendersEmptyAndStoresMinusOne) {
    WriteDword(L"type", 9);
    CreateMainWindow();
    EXPECT_EQ(CheckedIndex(kTypeButtons), -1);
    EXPECT_EQ(CheckedIndex(kRadixButtons), 2);
    TypeText(Control(IDC_CHARACTERS), "A中");
    PumpMessages();
    EXPECT_EQ(Text(IDC_CHARACTERS), Cp936("A中"));
    EXPECT_EQ(Text(IDC_CODES), "");
    EXPECT_EQ(Inside().CodeType(), -1);

    CloseMainWindow();
    DWORD type = 0;
    std::vector<BYTE> data;
    ASSERT_TRUE(ReadSetting(L"type", type, data));
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(data, (std::vector<BYTE>{0xFF, 0xFF, 0xFF, 0xFF}));

    CreateMainWindow();
    EXPECT_EQ(CheckedIndex(kTypeButtons), -1);
    Click(IDC_TYPE_GBK);
    TypeText(Control(IDC_CHARACTERS), "A");
    PumpMessages();
    EXPECT_EQ(Text(IDC_CODES), "A");
}

// A value of another registry type or size: at most four bytes are taken,
// whatever the type; a longer value leaves the default.
struct OddValue {
    const char* name;
    DWORD registryType;
    std::vector<BYTE> data;
    int checkedType;  // index in the type group, -1 for none
};

class OddSettings : public Settings, public ::testing::WithParamInterface<OddValue> {};

TEST_P(OddSettings, StartAndCloseWithoutHarm) {
    const OddValue& odd = GetParam();
    WriteSetting(L"type", odd.registryType, odd.data.data(), static_cast<DWORD>(odd.data.size()));
    CreateMainWindow();
    EXPECT_EQ(CheckedIndex(kTypeButtons), odd.checkedType);
    TypeText(Control(IDC_CHARACTERS), "中");
    PumpMessages();
    CloseMainWindow();
    EXPECT_EQ(StoredDword(L"type"), static_cast<DWORD>(odd.checkedType));
}

INSTANTIATE_TEST_SUITE_P(
    Values, OddSettings,
    ::testing::Values(OddValue{"TwoByteBinary", REG_BINARY, {3, 0}, 3},
                      OddValue{"OneByteBinary", REG_BINARY, {4}, 4},
                      OddValue{"EmptyDword", REG_DWORD, {}, 0},
                      OddValue{"EightByteQword", REG_QWORD, {5, 0, 0, 0, 0, 0, 0, 0}, 1},
                      OddValue{"BigEndianDword", REG_DWORD_BIG_ENDIAN, {0, 0, 0, 6}, -1},
                      OddValue{"StringOfADigit", REG_SZ, {'6', 0, 0, 0}, -1},
                      OddValue{"LongString", REG_SZ, {'6', 0, '6', 0, '6', 0, 0, 0}, 1}),
    [](const ::testing::TestParamInfo<OddValue>& info) { return info.param.name; });

}  // namespace
