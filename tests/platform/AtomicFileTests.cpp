/*
 * Tests replacing, reading, sweeping and setting aside files on a real temporary directory. Where
 * a system call has to fail, a FailingFileLayer is handed to Replace and told which kind of call
 * fails, at which occurrence and with what error. The tests then look at the disk as well as the
 * result: contents show which version survived, and the number of directory entries shows whether
 * a temporary file was left. The result's ok and replaced are separate answers, and one test has
 * them differ.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>

#include "FailingFileLayer.h"
#include "TempDir.h"
#include "engine/platform/AtomicFile.h"

using engine::AtomicFile;
using Call = FailingFileLayer::Call;

namespace {

// One failure to inject. failAt counts calls of that kind from 1, so the same call can be made to
// fail at different stages of a replace.
struct Fault {
    const char* name;
    Call call;
    int failAt;
};

class AtomicReplaceFault : public ::testing::TestWithParam<Fault> {
protected:
    // Must stay above target, whose initialiser uses it: members are initialised in the order of
    // declaration.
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
    // Only f itself may remain; a leftover temporary file would make it 2.
    EXPECT_EQ(CountEntries(dir.path), 1);
}

TEST(AtomicFile, keepsThePreviousFileUnderTheGivenNameWhenAsked) {
    TempDir dir;
    WriteAll(dir / "f", "first");
    AtomicFile::Options options;
    options.keepPreviousAs = dir / "f.bak";
    ASSERT_TRUE(AtomicFile::Replace(dir / "f", "second", options).ok);
    // The first replace left "first" as the backup, so this one also has to displace an existing
    // backup. One generation is kept: "first" is gone afterwards.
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
    // The system's text for this code is what the test looks for in the error, so the cause has to
    // reach the caller.
    layer.error = ENOSPC;
    AtomicFile::Options options;
    options.keepPreviousAs = dir / "save.json.bak";
    WriteAll(options.keepPreviousAs, "older backup");

    // The new content is far longer than the old, so even a part of it written into the target
    // would show in the comparison.
    AtomicFile::Result r = AtomicFile::Replace(target, std::string(100000, 'n'), options, layer);

    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.replaced);
    EXPECT_NE(r.error.find("No space left"), std::string::npos) << r.error;
    EXPECT_EQ(ReadAll(target), old);
    // The backup turns over only once the new file is in place.
    EXPECT_EQ(ReadAll(options.keepPreviousAs), "older backup");
    EXPECT_EQ(CountEntries(dir.path), 2) << "a temporary file was left behind";
}

// Each kind of call fails at its first occurrence, which for Rename is the one that puts the new
// file in place. The names become test names, which googletest limits to letters, digits and
// underscores, hence the camel case.
INSTANTIATE_TEST_SUITE_P(EachCall, AtomicReplaceFault,
                         ::testing::Values(Fault{"open", Call::Open, 1}, Fault{"write", Call::Write, 1},
                                           Fault{"shortWriteThenFull", Call::ShortWrite, 1},
                                           Fault{"fsync", Call::Fsync, 1}, Fault{"close", Call::Close, 1},
                                           Fault{"linkOfTheBackup", Call::Link, 1},
                                           Fault{"renameOverTheTarget", Call::Rename, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AtomicFile, aFailedDirectorySyncIsReportedAlthoughTheFileWasReplaced) {
    TempDir dir;
    WriteAll(dir / "f", "old");
    FailingFileLayer layer;
    layer.failing = Call::Fsync;
    // The second sync is that of the directory and comes after the rename. The new content is then
    // already visible, so a caller that sees ok false must look at replaced before assuming that
    // the old file is still there.
    layer.failAt = 2;  // the first is the file's own
    AtomicFile::Result r = AtomicFile::Replace(dir / "f", "new", AtomicFile::Options{}, layer);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.replaced);
    EXPECT_NE(r.error.find("directory"), std::string::npos);
    EXPECT_EQ(ReadAll(dir / "f"), "new");
}

TEST(AtomicFile, aBackupThatCannotTurnOverAfterTheReplaceIsSaidAndTheOlderBackupStays) {
    TempDir dir;
    WriteAll(dir / "f", "old");
    WriteAll(dir / "f.bak", "older");
    FailingFileLayer layer;
    layer.failing = Call::Rename;
    layer.failAt = 2;  // the first puts the new file in place
    AtomicFile::Options options;
    options.keepPreviousAs = dir / "f.bak";
    AtomicFile::Result r = AtomicFile::Replace(dir / "f", "new", options, layer);
    // The new file is in place and only the backup is out of date, so this counts as a success and
    // the trouble goes into notice, not error.
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.replaced);
    EXPECT_NE(r.notice.find("could not be kept as"), std::string::npos) << r.notice;
    EXPECT_EQ(ReadAll(dir / "f"), "new");
    EXPECT_EQ(ReadAll(dir / "f.bak"), "older");
    EXPECT_EQ(CountEntries(dir.path), 2) << "the held previous file was left behind";
}

TEST(AtomicFile, sweepingRemovesOnlyTheTemporariesOfTheNamedFile) {
    TempDir dir;
    for (const char* name :
         {"s.json", "s.json.tmp-1-2-3", "s.json.bak.tmp-4-5-6", "other.tmp-1", "s.json.bak"}) {
        WriteAll(dir / name, "x");
    }
    // Has the prefix of a temporary but is a directory, so the sweep must pass it over and not
    // count it.
    std::filesystem::create_directory(dir / "s.json.tmp-dir");
    // Only s.json.tmp-1-2-3 matches. The temporary of s.json.bak also begins with "s.json", but it
    // belongs to the backup and goes when that name is swept.
    EXPECT_EQ(AtomicFile::SweepTemporaries(dir / "s.json"), 1);
    EXPECT_EQ(AtomicFile::SweepTemporaries(dir / "s.json.bak"), 1);
    std::set<std::string> left;
    for (auto& e : std::filesystem::directory_iterator(dir.path)) left.insert(e.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"s.json", "other.tmp-1", "s.json.bak", "s.json.tmp-dir"}));
}

TEST(AtomicFile, aBackupIsCopiedWhereHardLinksAreNotSupported) {
    TempDir dir;
    WriteAll(dir / "f", "first");
    FailingFileLayer layer;
    layer.failing = Call::Link;
    // With this error a failed link falls back to a copy and the replace succeeds; with ENOSPC, as
    // in the fault cases above, the failed link ends the replace.
    layer.error = EPERM;
    AtomicFile::Options options;
    options.keepPreviousAs = dir / "f.bak";
    ASSERT_TRUE(AtomicFile::Replace(dir / "f", "second", options, layer).ok);
    EXPECT_EQ(ReadAll(dir / "f.bak"), "first");
    EXPECT_EQ(ReadAll(dir / "f"), "second");
}

// A missing file has a status of its own, while an empty one is a success with no bytes. Testing
// bytes alone could not tell them apart.
TEST(AtomicFile, readTellsAMissingFileFromAnEmptyOne) {
    TempDir dir;
    EXPECT_EQ(AtomicFile::Read(dir / "none").status, AtomicFile::ReadResult::Status::Missing);
    WriteAll(dir / "empty", "");
    AtomicFile::ReadResult empty = AtomicFile::Read(dir / "empty");
    EXPECT_TRUE(empty.ok());
    EXPECT_EQ(empty.bytes, "");
}

// Without the type check a FIFO blocks the reader for ever and /dev/zero fills memory.
TEST(AtomicFile, readRefusesWhatIsNoRegularFileWithoutBlockingAndStopsAtTheSizeCap) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    // Links are followed and judged by what they lead to: this one is refused as a device, and
    // link-to-big for the size of its target.
    std::filesystem::create_symlink("/dev/zero", dir / "zero");
    WriteAll(dir / "big", std::string(101, 'x'));
    std::filesystem::create_symlink(dir / "big", dir / "link-to-big");
    struct Case {
        const char* name;
        std::filesystem::path path;
        const char* says;
    };
    const Case cases[] = {
        {"directory", dir.path, "it is a directory"},
        {"fifo", dir / "fifo", "it is a FIFO"},
        {"device", dir / "zero", "it is a device"},
        {"tooLarge", dir / "big", "larger than the 100 bytes"},
        {"symlinkTooLarge", dir / "link-to-big", "larger than the 100 bytes"},
    };
    for (const Case& c : cases) {
        AtomicFile::ReadResult r = AtomicFile::Read(c.path, 100);
        EXPECT_EQ(r.status, AtomicFile::ReadResult::Status::Refused) << c.name;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << c.name << ": " << r.error;
        // A refused read hands out nothing, not even the part that would fit under the cap.
        EXPECT_TRUE(r.bytes.empty()) << c.name;
    }
    // The cap is inclusive: 101 bytes pass a cap of 101 and fail one of 100.
    EXPECT_EQ(AtomicFile::Read(dir / "big", 101).bytes.size(), 101u);
}

TEST(AtomicFile, keepingAsideTwiceInTheSameSecondNeverOverwritesTheFirstKeptFile) {
    TempDir dir;
    std::filesystem::path first, second;
    WriteAll(dir / "f", "one");
    ASSERT_TRUE(AtomicFile::KeepAside(dir / "f", "unreadable", &first).ok);
    // The first call moved f away, so it has to be written again. Both calls use the same label
    // and normally fall within one second, so the label and the time alone would give the same
    // name twice.
    WriteAll(dir / "f", "two");
    ASSERT_TRUE(AtomicFile::KeepAside(dir / "f", "unreadable", &second).ok);
    EXPECT_NE(first, second);
    EXPECT_EQ(ReadAll(first), "one");
    EXPECT_EQ(ReadAll(second), "two");
    EXPECT_FALSE(std::filesystem::exists(dir / "f"));
    EXPECT_NE(first.filename().string().find("f.unreadable-"), std::string::npos);
}
