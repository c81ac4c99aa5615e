/*
 * Checks LocalSaveFile against real files in a temporary directory. The tests put bytes at the
 * save's path, through Write or raw with WriteAll, and then compare the returned outcome with what
 * is on disk: the save, its backup, the copies kept aside and the number of directory entries.
 * Where a system call has to fail, a second LocalSaveFile is built on the same path with a
 * FailingFileLayer, while the fixture's own object stays on the ordinary layer. Encryption::hash
 * is state shared by the whole process, so a test that changes it has to put it back before it
 * goes on.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "save/Encryption.h"
#include "save/LocalSaveFile.h"
#include "save/SaveJson.h"
#include "tests/platform/FailingFileLayer.h"
#include "tests/platform/TempDir.h"

using Save::DadosSave;
using Save::Encryption;
using Save::LocalSaveFile;
using Status = LocalSaveFile::ReadOutcome::Status;

namespace {

// Gives the JSON of a default record in which just Nivel is set, so the number tells in later
// comparisons which of several saves a text came from.
std::string RecordText(int nivel) {
    DadosSave r;
    r.dadosPlayer.Nivel = nivel;
    return Save::SaveJson::Write(r);
}

// Lists the entries whose file name starts with the prefix; rfind with position 0 tries a match at
// the start and nowhere else. A directory iterator promises no order, so index the result only
// after checking that it holds a single entry.
std::vector<std::filesystem::path> Named(const TempDir& dir, const std::string& prefix) {
    std::vector<std::filesystem::path> out;
    for (auto& e : std::filesystem::directory_iterator(dir.path)) {
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    }
    return out;
}

// The members are initialised in the order they are declared: path is built from dir, and file
// from path. Moving one above the member it needs would read an object that is not constructed
// yet.
class LocalSaveFileTest : public ::testing::Test {
protected:
    TempDir dir;
    std::filesystem::path path = dir / "Quirandel.json";
    LocalSaveFile file{path};
};

}  // namespace

TEST_F(LocalSaveFileTest, aSavedRecordReadsBackAndTheFileIsOneLineOfBase64) {
    ASSERT_TRUE(file.Write(RecordText(3)));
    const std::string bytes = ReadAll(path);
    // Decrypt skips white space in the Base64, so the check below it would pass on wrapped lines
    // too. This one alone notices a line break.
    EXPECT_EQ(bytes.find('\n'), std::string::npos);
    EXPECT_EQ(Encryption::Decrypt(bytes).value_or(""), RecordText(3));
    LocalSaveFile::ReadOutcome read = file.Read();
    EXPECT_EQ(read.status, Status::Text);
    EXPECT_EQ(read.json, RecordText(3));
}

TEST_F(LocalSaveFileTest, anEmptyTextLeavesAnEmptyFileThatReadsAsEmptyNotMissing) {
    // Must come before the first Write: it shows that a file that is not there and a file of zero
    // bytes give different statuses.
    EXPECT_EQ(file.Read().status, Status::Missing);
    ASSERT_TRUE(file.Write(""));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    EXPECT_EQ(file.Read().status, Status::Empty);
}

TEST_F(LocalSaveFileTest, aByteOrderMarkBeforeTheTextIsSkipped) {
    // The three bytes of a UTF-8 byte order mark are not Base64 characters, so the text deciphers
    // only if the reader drops them first.
    WriteAll(path, "\xEF\xBB\xBF" + *Encryption::Encrypt(RecordText(4)));
    EXPECT_EQ(file.Read().json, RecordText(4));
}

TEST_F(LocalSaveFileTest, thePreviousGoodSaveIsKeptAsTheBackupAndReadWhenTheFileIsDamaged) {
    ASSERT_TRUE(file.Write(RecordText(1)));
    ASSERT_TRUE(file.Write(RecordText(2)));
    // Each good save pushes the one before it into the backup: after writing 1 and then 2, the
    // save holds 2 and the backup 1. Damage to the save therefore costs one step, and the read
    // below gives 1.
    EXPECT_EQ(Encryption::Decrypt(ReadAll(file.backupPath())).value_or(""), RecordText(1));

    WriteAll(path, "garbage that is not base64");
    LocalSaveFile::ReadOutcome read = file.Read();
    EXPECT_EQ(read.status, Status::Text);
    EXPECT_TRUE(read.fromBackup);
    EXPECT_EQ(read.json, RecordText(1));
    // An ASSERT, because the next line indexes the list and would read past its end if nothing had
    // been kept aside.
    ASSERT_EQ(Named(dir, "Quirandel.json.unreadable-").size(), 1u);
    EXPECT_EQ(read.keptAside, Named(dir, "Quirandel.json.unreadable-")[0]);
    EXPECT_EQ(ReadAll(read.keptAside), "garbage that is not base64");

    // The backup is the save again: a later start finds it even if nothing was saved meanwhile.
    LocalSaveFile::ReadOutcome later = LocalSaveFile(path).Read();
    EXPECT_EQ(later.status, Status::Text);
    // The first Read has put the backup's content at the save's path, so this one finds a good
    // save there and has no need to fall back.
    EXPECT_FALSE(later.fromBackup);
    EXPECT_EQ(later.json, RecordText(1));
}

TEST_F(LocalSaveFileTest, everyKindOfUnreadableFileIsKeptAsideBeforeItIsReplaced) {
    std::string otherPassphrase;
    {
        // The other passphrase is in force for this one Encrypt call only. It has to be restored
        // before the cases are built and written, or they would all be enciphered with it.
        std::string saved = Encryption::hash;
        Encryption::hash = "not the one in use";
        otherPassphrase = *Encryption::Encrypt(RecordText(5));
        Encryption::hash = saved;
    }
    const std::string cases[] = {
        "%%%%",                                  // not Base64
        otherPassphrase,                         // another passphrase: bad padding, or no record
        *Encryption::Encrypt("[1,2,3]"),         // JSON, but not a record
        *Encryption::Encrypt("{\"dadosGame\""),  // cut short
    };
    for (const std::string& bytes : cases) {
        // A fresh directory for each case, so that the count of files kept aside is 1 every time
        // and the backup check is not met by a file from the case before.
        TempDir d;
        LocalSaveFile f(d / "Quirandel.json");
        WriteAll(d / "Quirandel.json", bytes);
        LocalSaveFile::WriteOutcome w = f.Write(RecordText(6));
        ASSERT_TRUE(w) << w.error;
        ASSERT_EQ(Named(d, "Quirandel.json.unreadable-").size(), 1u) << bytes;
        EXPECT_EQ(ReadAll(Named(d, "Quirandel.json.unreadable-")[0]), bytes);
        EXPECT_FALSE(std::filesystem::exists(f.backupPath())) << "an unreadable file is no good save";
        EXPECT_EQ(f.Read().json, RecordText(6));
    }
}

TEST_F(LocalSaveFileTest, aFirstStartKeepsAFileThatHoldsAnythingBeforeEmptyingIt) {
    ASSERT_TRUE(file.Write(RecordText(7)));
    const std::string before = ReadAll(path);
    // Unlike Write, this keeps a copy even of a save that reads well: the file holds level 7 and
    // is still kept under a name of its own before it is emptied.
    LocalSaveFile::WriteOutcome emptied = file.EmptyForFirstStart();
    ASSERT_TRUE(emptied) << emptied.error;
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    ASSERT_EQ(Named(dir, "Quirandel.json.before-first-start-").size(), 1u);
    EXPECT_EQ(ReadAll(emptied.keptAside), before);

    // An empty or missing file has nothing to keep.
    ASSERT_TRUE(file.EmptyForFirstStart());
    // The file already has zero bytes from the first call, so the second adds no copy and the
    // count stays at 1.
    EXPECT_EQ(Named(dir, "Quirandel.json.before-first-start-").size(), 1u);
}

TEST_F(LocalSaveFileTest, aSaveThatFailsAnywhereLeavesTheSaveAndItsBackupAsTheyWere) {
    ASSERT_TRUE(file.Write(RecordText(1)));
    ASSERT_TRUE(file.Write(RecordText(2)));
    const std::string save = ReadAll(path);
    using Call = FailingFileLayer::Call;
    // Each round starts from save 2 and backup 1 and tries to write 3. ShortWrite lets half of the
    // bytes through and then fails the following write, so a writer that carries on after a short
    // count still meets an error. As no round may change anything, the rounds share one directory.
    for (Call call : {Call::Open, Call::Write, Call::ShortWrite, Call::Fsync, Call::Close, Call::Rename}) {
        FailingFileLayer layer;
        layer.failing = call;
        layer.failAt = 1;  // a failing rename is the one over the save: the backup turns over after it
        LocalSaveFile f(path, layer);
        LocalSaveFile::WriteOutcome w = f.Write(RecordText(3));
        EXPECT_FALSE(w.ok) << static_cast<int>(call);
        EXPECT_FALSE(w.error.empty());
        EXPECT_EQ(ReadAll(path), save) << static_cast<int>(call);
        // The layer fails a single call, and Write has used that failure up, so this read through
        // the same object is not disturbed.
        EXPECT_EQ(f.Read().json, RecordText(2));
        // Opens the backup as if it were a save itself, which shows that it still deciphers to a
        // record and not merely that it exists.
        EXPECT_EQ(LocalSaveFile(file.backupPath()).Peek().json, RecordText(1)) << static_cast<int>(call);
    }
    // The save and its backup. A temporary file left behind by one of the six failed attempts
    // would raise the count.
    EXPECT_EQ(CountEntries(dir.path), 2);
}

TEST_F(LocalSaveFileTest, aFileWrittenUnderAnotherPassphraseIsKeptAsideNotTakenForTheBackup) {
    const std::string saved = Encryption::hash;
    Encryption::hash = "the passphrase of an older version";
    ASSERT_TRUE(file.Write(RecordText(1)));
    const std::string older = ReadAll(path);
    // Has to happen before the next Write. Under the older passphrase the first file would still
    // read as a good save and would become the backup, not a file kept aside.
    Encryption::hash = saved;
    ASSERT_TRUE(file.Write(RecordText(2)));
    EXPECT_FALSE(std::filesystem::exists(file.backupPath()));
    ASSERT_EQ(Named(dir, "Quirandel.json.unreadable-").size(), 1u);
    EXPECT_EQ(ReadAll(Named(dir, "Quirandel.json.unreadable-")[0]), older);
}

TEST_F(LocalSaveFileTest, anUnreadableFileThatCannotBeKeptAsideIsNeverOverwritten) {
    WriteAll(path, "damaged, but maybe someone can still rescue it");
    FailingFileLayer layer;
    // Keeping a file aside goes through Link, so failing the first link stops that step. Write
    // then has to give up, because replacing the file would destroy its only copy.
    layer.failing = FailingFileLayer::Call::Link;
    layer.error = EIO;
    LocalSaveFile f(path, layer);
    LocalSaveFile::WriteOutcome w = f.Write(RecordText(9));
    EXPECT_FALSE(w.ok);
    EXPECT_FALSE(w.error.empty());
    EXPECT_EQ(ReadAll(path), "damaged, but maybe someone can still rescue it");
    // Just the damaged file: no backup, no copy and no temporary remains from the refused save.
    EXPECT_EQ(CountEntries(dir.path), 1);
}

// Only a regular file whose content is no save may be moved aside; anything else at the path is
// the user's and refuses the save, changing nothing.
TEST_F(LocalSaveFileTest, aDirectoryAFifoOrADeviceAtThePathRefusesTheSaveAndIsLeftAlone) {
    struct Case {
        const char* name;
        // The set-up differs by case and has to run after the path is cleared, so it is stored as
        // a function. An ASSERT inside such a lambda ends the lambda, not the test.
        std::function<void()> make;
        const char* says;
    };
    const Case cases[] = {
        {"directory",
         [&] {
             std::filesystem::create_directory(path);
             WriteAll(path / "letter.txt", "the user's own file");
         },
         "it is a directory"},
        {"fifo", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "it is a FIFO"},
        {"device", [&] { std::filesystem::create_symlink("/dev/zero", path); }, "it is a device"},
    };
    for (const Case& c : cases) {
        // Clears what the case before left, including a directory with content. For a symbolic
        // link it removes the link and does not follow it to the device.
        std::filesystem::remove_all(path);
        c.make();
        LocalSaveFile::WriteOutcome w = file.Write(RecordText(4));
        EXPECT_FALSE(w.ok) << c.name;
        EXPECT_FALSE(w.replaced) << c.name;
        EXPECT_NE(w.error.find(c.says), std::string::npos) << c.name << ": " << w.error;
        EXPECT_TRUE(w.keptAside.empty()) << c.name;
        // The dot at the end of the prefix leaves out the save itself and matches whatever may be
        // made beside it: a temporary, a backup or a file kept aside.
        EXPECT_TRUE(Named(dir, "Quirandel.json.").empty()) << c.name;
        // Reading can move files aside as well, so it is held to the same rule, and the listing is
        // checked again after it.
        EXPECT_EQ(file.Read().keptAside, std::filesystem::path()) << c.name;
        EXPECT_TRUE(Named(dir, "Quirandel.json.").empty()) << c.name;
        if (std::string(c.name) == "directory") {
            EXPECT_EQ(ReadAll(path / "letter.txt"), "the user's own file");
        }
    }
}

TEST_F(LocalSaveFileTest, aSaveThatCannotBeOpenedIsNeverTakenForAnUnreadableOne) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads a file of mode 000";
    ASSERT_TRUE(file.Write(RecordText(5)));
    const std::string before = ReadAll(path);
    std::filesystem::permissions(path, std::filesystem::perms::none);
    LocalSaveFile::WriteOutcome w = file.Write(RecordText(6));
    // The permissions come back before the checks, since ReadAll below could not open the file
    // otherwise.
    std::filesystem::permissions(path,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_FALSE(w.ok);
    EXPECT_NE(w.error.find("Permission denied"), std::string::npos) << w.error;
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_TRUE(Named(dir, "Quirandel.json.unreadable-").empty());
}

TEST_F(LocalSaveFileTest, aSaveSweepsTheTemporariesThatKilledWritersLeftBehind) {
    ASSERT_TRUE(file.Write(RecordText(1)));
    WriteAll(dir / "Quirandel.json.tmp-4242-0-17", "half a save");
    // A second name for the save's own data. Sweeping it away removes that name alone, and the
    // save must survive it.
    std::filesystem::create_hard_link(path, dir / "Quirandel.json.bak.tmp-4242-1-17");
    WriteAll(dir / "settings.json.tmp-4242-0-17", "not ours");
    ASSERT_TRUE(file.Write(RecordText(2)));
    EXPECT_TRUE(Named(dir, "Quirandel.json.tmp-").empty());
    EXPECT_TRUE(Named(dir, "Quirandel.json.bak.tmp-").empty());
    // Starts with another file's name, so the sweep has to match the save's full name and not just
    // the .tmp- part.
    EXPECT_EQ(Named(dir, "settings.json.tmp-").size(), 1u);
    EXPECT_EQ(file.Read().json, RecordText(2));
}

// After the rename the save is the new one, whatever fails later: the outcome must say so, and
// the older backup must still be there when the new one could not take its place.
TEST_F(LocalSaveFileTest, aFailureAfterTheNewSaveIsInPlaceIsToldAsSuch) {
    ASSERT_TRUE(file.Write(RecordText(1)));
    ASSERT_TRUE(file.Write(RecordText(2)));
    using Call = FailingFileLayer::Call;
    {
        FailingFileLayer layer;
        layer.failing = Call::Fsync;
        layer.failAt = 2;  // the directory's, after the file's own
        LocalSaveFile::WriteOutcome w = LocalSaveFile(path, layer).Write(RecordText(3));
        EXPECT_FALSE(w.ok);
        // ok and replaced answer different questions: the save as a whole failed because the
        // directory was not synced, yet the new content is already at the path, as the Peek below
        // confirms.
        EXPECT_TRUE(w.replaced);
        EXPECT_NE(w.error.find("replaced, but cannot sync the directory"), std::string::npos) << w.error;
        EXPECT_EQ(file.Peek().json, RecordText(3));
    }
    {
        FailingFileLayer layer;
        layer.failing = Call::Rename;
        layer.failAt = 2;  // the backup's, after the save's
        LocalSaveFile::WriteOutcome w = LocalSaveFile(path, layer).Write(RecordText(4));
        // Still a success, because the new save is in place and synced; the backup that was not
        // turned over is reported as a notice.
        EXPECT_TRUE(w.ok);
        ASSERT_EQ(w.notices.size(), 1u);
        EXPECT_NE(w.notices[0].find("could not be kept as"), std::string::npos) << w.notices[0];
        EXPECT_EQ(file.Peek().json, RecordText(4));
        // The block above left save 3 with backup 2. Writing 4 should have moved 3 into the
        // backup, but that rename failed, so 2 is still there.
        EXPECT_EQ(LocalSaveFile(file.backupPath()).Peek().json, RecordText(2));
    }
    EXPECT_EQ(CountEntries(dir.path), 2);
}

TEST_F(LocalSaveFileTest, readingGivesTheBackupButNeverOverwritesAFileItCouldNotKeepAside) {
    ASSERT_TRUE(file.Write(RecordText(1)));
    ASSERT_TRUE(file.Write(RecordText(2)));
    WriteAll(path, "damaged, but maybe someone can still rescue it");
    FailingFileLayer layer;
    layer.failing = FailingFileLayer::Call::Link;
    layer.error = EIO;
    // The caller still gets the record from the backup, level 1, but the backup is not put at the
    // save's path: that would overwrite the damaged file, which the failed link left without a
    // copy.
    LocalSaveFile::ReadOutcome r = LocalSaveFile(path, layer).Read();
    EXPECT_EQ(r.json, RecordText(1));
    EXPECT_TRUE(r.fromBackup);
    EXPECT_EQ(ReadAll(path), "damaged, but maybe someone can still rescue it");
}
