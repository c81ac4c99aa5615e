#include <gtest/gtest.h>

#include "FailingFileLayer.h"
#include "TempDir.h"
#include "engine/platform/AtomicFile.h"

using engine::AtomicFile;
using Call = FailingFileLayer::Call;

namespace {

struct Fault {
    const char* name;
    Call call;
    int failAt;
};

class AtomicReplaceFault : public ::testing::TestWithParam<Fault> {
protected:
    TempDir dir;
    std::filesystem::path target = dir / "save.json";
    FailingFileLayer layer;
};

}  // namespace

TEST(AtomicFile, replacesTheWholeFileAndLeavesNoTemporaryFileBehind) {
    TempDir dir;
    WriteAll(dir / "f", "old old old old");
    AtomicFile::Result r = AtomicFile::Replace(dir / "f", "new");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.replaced);
    EXPECT_EQ(ReadAll(dir / "f"), "new");
    EXPECT_EQ(CountEntries(dir.path), 1);
}

TEST(AtomicFile, keepsThePreviousFileUnderTheGivenNameWhenAsked) {
    TempDir dir;
    WriteAll(dir / "f", "first");
    AtomicFile::Options options;
    options.keepPreviousAs = dir / "f.bak";
    ASSERT_TRUE(AtomicFile::Replace(dir / "f", "second", options).ok);
    ASSERT_TRUE(AtomicFile::Replace(dir / "f", "third", options).ok);
    EXPECT_EQ(ReadAll(dir / "f"), "third");
    EXPECT_EQ(ReadAll(dir / "f.bak"), "second");
    EXPECT_EQ(CountEntries(dir.path), 2);
}

TEST_P(AtomicReplaceFault, aFailureBeforeTheRenameLeavesTheOldFileByteForByte) {
    const std::string old = "the previous save, which must survive";
    WriteAll(target, old);
    layer.failing = GetParam().call;
    layer.failAt = GetParam().failAt;
    layer.error = ENOSPC;
    AtomicFile::Options options;
    options.keepPreviousAs = dir / "save.json.bak";
    WriteAll(options.keepPreviousAs, "older backup");

    AtomicFile::Result r = AtomicFile::Replace(target, std::string(100000, 'n'), options, layer);

    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.replaced);
    EXPECT_NE(r.error.find("No space left"), std::string::npos) << r.error;
    EXPECT_EQ(ReadAll(target), old);
    // The backup may already hold a copy of the target, never the new bytes.
    const std::string backup = ReadAll(options.keepPreviousAs);
    EXPECT_TRUE(backup == "older backup" || backup == old) << backup;
    EXPECT_EQ(CountEntries(dir.path), 2) << "a temporary file was left behind";
}

INSTANTIATE_TEST_SUITE_P(EachCall, AtomicReplaceFault,
                         ::testing::Values(Fault{"open", Call::Open, 1}, Fault{"write", Call::Write, 1},
                                           Fault{"shortWriteThenFull", Call::ShortWrite, 1},
                                           Fault{"fsync", Call::Fsync, 1}, Fault{"close", Call::Close, 1},
                                           Fault{"linkOfTheBackup", Call::Link, 1},
                                           Fault{"renameOfTheBackup", Call::Rename, 1},
                                           Fault{"renameOverTheTarget", Call::Rename, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AtomicFile, aFailedDirectorySyncIsReportedAlthoughTheFileWasReplaced) {
    TempDir dir;
    WriteAll(dir / "f", "old");
    FailingFileLayer layer;
    layer.failing = Call::Fsync;
    layer.failAt = 2;  // the first is the file's own
    AtomicFile::Result r = AtomicFile::Replace(dir / "f", "new", AtomicFile::Options{}, layer);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.replaced);
    EXPECT_NE(r.error.find("directory"), std::string::npos);
    EXPECT_EQ(ReadAll(dir / "f"), "new");
}

TEST(AtomicFile, aBackupIsCopiedWhereHardLinksAreNotSupported) {
    TempDir dir;
    WriteAll(dir / "f", "first");
    FailingFileLayer layer;
    layer.failing = Call::Link;
    layer.error = EPERM;
    AtomicFile::Options options;
    options.keepPreviousAs = dir / "f.bak";
    ASSERT_TRUE(AtomicFile::Replace(dir / "f", "second", options, layer).ok);
    EXPECT_EQ(ReadAll(dir / "f.bak"), "first");
    EXPECT_EQ(ReadAll(dir / "f"), "second");
}

TEST(AtomicFile, readTellsAMissingFileFromAnEmptyOne) {
    TempDir dir;
    EXPECT_EQ(AtomicFile::Read(dir / "none").status, AtomicFile::ReadResult::Status::Missing);
    WriteAll(dir / "empty", "");
    AtomicFile::ReadResult empty = AtomicFile::Read(dir / "empty");
    EXPECT_TRUE(empty.ok());
    EXPECT_EQ(empty.bytes, "");
    EXPECT_EQ(AtomicFile::Read(dir.path).status, AtomicFile::ReadResult::Status::Failed);  // a directory
}

TEST(AtomicFile, keepingAsideTwiceInTheSameSecondNeverOverwritesTheFirstKeptFile) {
    TempDir dir;
    std::filesystem::path first, second;
    WriteAll(dir / "f", "one");
    ASSERT_TRUE(AtomicFile::KeepAside(dir / "f", "unreadable", &first).ok);
    WriteAll(dir / "f", "two");
    ASSERT_TRUE(AtomicFile::KeepAside(dir / "f", "unreadable", &second).ok);
    EXPECT_NE(first, second);
    EXPECT_EQ(ReadAll(first), "one");
    EXPECT_EQ(ReadAll(second), "two");
    EXPECT_FALSE(std::filesystem::exists(dir / "f"));
    EXPECT_NE(first.filename().string().find("f.unreadable-"), std::string::npos);
}
