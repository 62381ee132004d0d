// A file written whole or not at all: the old file stays as it was until the
// new one is complete on the disk, and nothing is left beside it, whichever
// step the writer stops at.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "temp_folder.h"
#include "win/file.h"

namespace {

using Names = std::vector<std::wstring>;

enum class Stop { AfterOpen, AfterWrite, AfterFlush, AfterCommit };

struct StopCase {
    const char* name;
    Stop stop;
    bool oldFile;
};

class ReplacingFileStops : public ::testing::TestWithParam<StopCase> {};

TEST_P(ReplacingFileStops, TheTargetIsOldOrNewAndNothingElseRemains) {
    const StopCase& stop = GetParam();
    TempFolder folder;
    std::wstring path = folder.Path(L"codes.txt");
    if (stop.oldFile)
        TempFolder::Write(path, "old codes");
    std::string codes(3 << 20, 'x');  // past one write chunk
    {
        CReplacingFile file;
        ASSERT_TRUE(file.Open(path)) << file.Error();
        if (stop.stop >= Stop::AfterWrite) {
            ASSERT_TRUE(file.Write(codes.data(), codes.size())) << file.Error();
        }
        if (stop.stop >= Stop::AfterFlush) {
            ASSERT_TRUE(file.Flush()) << file.Error();
        }
        if (stop.stop >= Stop::AfterCommit) {
            ASSERT_TRUE(file.Commit()) << file.Error();
        }
        // Until the commit, the old file is untouched, even while the new one is open.
        if (stop.stop < Stop::AfterCommit) {
            bool exists = false;
            EXPECT_EQ(TempFolder::Read(path, &exists), stop.oldFile ? "old codes" : "");
            EXPECT_EQ(exists, stop.oldFile);
        }
    }
    bool exists = false;
    std::string bytes = TempFolder::Read(path, &exists);
    if (stop.stop == Stop::AfterCommit) {
        EXPECT_TRUE(bytes == codes) << bytes.size() << " bytes";
        EXPECT_EQ(folder.Names(), Names{L"codes.txt"});
    } else if (stop.oldFile) {
        EXPECT_EQ(bytes, "old codes");
        EXPECT_EQ(folder.Names(), Names{L"codes.txt"});
    } else {
        EXPECT_FALSE(exists);
        EXPECT_EQ(folder.Names(), Names{});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplacingFileStops,
    ::testing::Values(StopCase{"OpenedOverAnOldFile", Stop::AfterOpen, true},
                      StopCase{"WrittenOverAnOldFile", Stop::AfterWrite, true},
                      StopCase{"FlushedOverAnOldFile", Stop::AfterFlush, true},
                      StopCase{"CommittedOverAnOldFile", Stop::AfterCommit, true},
                      StopCase{"WrittenWithoutAnOldFile", Stop::AfterWrite, false},
                      StopCase{"CommittedWithoutAnOldFile", Stop::AfterCommit, false}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return info.param.name; });

TEST(ReplacingFile, EmptyContentReplacesTheOldFileWithAnEmptyOne) {
    TempFolder folder;
    std::wstring path = folder.Path(L"codes.txt");
    TempFolder::Write(path, "old codes");
    CReplacingFile file;
    ASSERT_TRUE(file.Open(path));
    ASSERT_TRUE(file.Flush());
    ASSERT_TRUE(file.Commit());
    bool exists = false;
    EXPECT_EQ(TempFolder::Read(path, &exists), "");
    EXPECT_TRUE(exists);
    EXPECT_EQ(folder.Names(), Names{L"codes.txt"});
}

// A folder of the target's name cannot be replaced by a file: it stays, and
// the temporary file goes at once, while the caller still holds the object
// (and shows its message).
TEST(ReplacingFile, CommitOntoAFolderFailsAndKeepsTheFolder) {
    TempFolder folder;
    std::wstring path = folder.Folder(L"codes.txt");
    TempFolder::Write(path + L"\\inside.txt", "kept");
    CReplacingFile file;
    ASSERT_TRUE(file.Open(path));
    ASSERT_TRUE(file.Write("new", 3));
    ASSERT_TRUE(file.Flush());
    EXPECT_FALSE(file.Commit());
    EXPECT_NE(file.Error(), DWORD{ERROR_SUCCESS});
    // No file was there to replace: the new one could not be created.
    EXPECT_FALSE(file.ReplaceFailed());
    EXPECT_EQ(folder.Names(), Names{L"codes.txt"});
    EXPECT_EQ(TempFolder::Read(path + L"\\inside.txt"), "kept");
}

TEST(ReplacingFile, OpenInAMissingFolderFailsWithTheReason) {
    TempFolder folder;
    CReplacingFile file;
    EXPECT_FALSE(file.Open(folder.Path(L"missing\\codes.txt")));
    EXPECT_EQ(file.Error(), DWORD{ERROR_PATH_NOT_FOUND});
    EXPECT_FALSE(file.Write("x", 1));
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(folder.Names(), Names{});
}

// Two writers of one target at once, as two windows exporting side by side:
// each has its own temporary file, and the last commit wins whole.
TEST(ReplacingFile, TwoWritersOfOneTargetDoNotMix) {
    TempFolder folder;
    std::wstring path = folder.Path(L"codes.txt");
    CReplacingFile first, second;
    ASSERT_TRUE(first.Open(path));
    ASSERT_TRUE(second.Open(path));
    ASSERT_TRUE(first.Write("first", 5));
    ASSERT_TRUE(second.Write("second", 6));
    ASSERT_TRUE(first.Flush());
    ASSERT_TRUE(second.Flush());
    ASSERT_TRUE(first.Commit());
    EXPECT_EQ(TempFolder::Read(path), "first");
    ASSERT_TRUE(second.Commit());
    EXPECT_EQ(TempFolder::Read(path), "second");
    EXPECT_EQ(folder.Names(), Names{L"codes.txt"});
}

// Another program holds the old file open and lets no one delete it: the
// commit fails with the system's reason, says that it was the replace, and
// leaves the old file and nothing beside it, neither its own file nor one
// that the system's replace made.
TEST(ReplacingFile, CommitOntoAFileHeldOpenFailsAndLeavesNothing) {
    TempFolder folder;
    std::wstring path = folder.Path(L"codes.txt");
    TempFolder::Write(path, "old codes");
    HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    CReplacingFile file;
    ASSERT_TRUE(file.Open(path));
    ASSERT_TRUE(file.Write("new", 3));
    ASSERT_TRUE(file.Flush());
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(file.Error(), DWORD{ERROR_SHARING_VIOLATION});
    EXPECT_TRUE(file.ReplaceFailed());
    EXPECT_EQ(folder.Names(), Names{L"codes.txt"});
    CloseHandle(held);
    EXPECT_EQ(TempFolder::Read(path), "old codes");
}

}  // namespace
