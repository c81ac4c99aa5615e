/*
 * Drives SettingsStore against real files in a temporary directory. Most checks write through one
 * store and then open a second store on the same path, so a value counts as saved only if it comes
 * back from disk. Broken input is written by hand before the store is constructed, because loading
 * happens in the constructor and its outcome is read from loadMessage(). A FailingFileLayer stands
 * between store and disk for the write failure, and the world test reaches the store through
 * SettingsService and the static StoragePaths override.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <vector>

#include "FailingFileLayer.h"
#include "TempDir.h"
#include "engine/loop/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/SettingsService.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/StoragePaths.h"

using engine::SettingsStore;

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    SettingsStoreTest() {
        // The sink captures this and writes into log, so it must not outlive the fixture. The
        // destructor body puts the old sink back before the members, log among them, are
        // destroyed.
        previousSink = engine::Log::SetSink([this](std::string_view l) { log.emplace_back(l); });
    }
    ~SettingsStoreTest() override { engine::Log::SetSink(previousSink); }
    // Must stay declared before file, whose initialiser uses it; members are initialised in
    // declaration order.
    TempDir dir;
    std::filesystem::path file = dir / "settings.json";
    std::vector<std::string> log;
    engine::Log::Sink previousSink;
};

}  // namespace

TEST_F(SettingsStoreTest, valuesOfEveryKindSurviveARestart) {
    {
        SettingsStore store(file);
        EXPECT_TRUE(store.SetInt("IsFirstTime", 1));
        store.SetFloat("volume", 0.1f);
        // The accent and the quotes check that UTF-8 passes unchanged and that quotes are escaped
        // in the JSON.
        store.SetString("name", "Zé \"da\" Moto");
        store.SetInt("gone", 3);
        store.DeleteKey("gone");
    }
    SettingsStore again(file);
    EXPECT_TRUE(again.HasKey("IsFirstTime"));
    EXPECT_EQ(again.GetInt("IsFirstTime"), 1);
    // Exact equality is meant: 0.1 has no exact float form, so the text on disk must carry enough
    // digits to read back as the same float.
    EXPECT_EQ(again.GetFloat("volume"), 0.1f);
    EXPECT_EQ(again.GetString("name"), "Zé \"da\" Moto");
    EXPECT_FALSE(again.HasKey("gone"));
    EXPECT_TRUE(again.loadMessage().empty());
}

TEST_F(SettingsStoreTest, aKeyOfAnotherKindOrAbsentReadsAsTheDefault) {
    SettingsStore store(file);
    store.SetString("text", "1");
    store.SetFloat("half", 0.5f);
    store.SetInt("three", 3);
    // A string holding a digit is not parsed as a number, and below it 0.5 is not rounded to an
    // int. The one conversion accepted here is int to float, where nothing is lost for 3.
    EXPECT_EQ(store.GetInt("text", -1), -1);
    EXPECT_EQ(store.GetInt("half", -1), -1);
    EXPECT_EQ(store.GetFloat("three"), 3.0f);
    EXPECT_EQ(store.GetString("three", "none"), "none");
    EXPECT_EQ(store.GetInt("absent", 7), 7);
    // 4294967297 is 2^32 + 1, which cut to 32 bits would read as 1. Getting the default -1 shows
    // that a number out of int range is refused, not wrapped.
    WriteAll(file, R"({"huge": 4294967297, "low": -4294967297, "IsFirstTime": 0})");
    SettingsStore edited(file);
    EXPECT_EQ(edited.GetInt("huge", -1), -1);
    EXPECT_EQ(edited.GetInt("low", -1), -1);
    // A stored 0 must come back as 0 and not be mistaken for an absent key, hence the different
    // default.
    EXPECT_EQ(edited.GetInt("IsFirstTime", -1), 0);
}

TEST_F(SettingsStoreTest, aCorruptFileIsKeptAsideReportedAndTheStoreGoesOnWithDefaults) {
    WriteAll(file, "{\"IsFirstTime\": 0,");  // cut short
    SettingsStore store(file);
    EXPECT_FALSE(store.HasKey("IsFirstTime"));
    EXPECT_NE(store.loadMessage().find("kept it as"), std::string::npos) << store.loadMessage();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), store.loadMessage());
    int kept = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path)) {
        // rfind with position 0 is a prefix test. Only the start of the name is fixed, so the loop
        // finds the kept copy by prefix and checks that its bytes are the broken ones.
        if (e.path().filename().string().rfind("settings.json.corrupt-", 0) == 0) {
            ++kept;
            EXPECT_EQ(ReadAll(e.path()), "{\"IsFirstTime\": 0,");
        }
    }
    EXPECT_EQ(kept, 1);
    // Saving works again under the original name once the broken file has been moved out of the
    // way.
    EXPECT_TRUE(store.SetInt("IsFirstTime", 1));
    EXPECT_EQ(SettingsStore(file).GetInt("IsFirstTime"), 1);
}

TEST_F(SettingsStoreTest, aFailedWriteLeavesTheFileAsItWasAndSaysSo) {
    {
        SettingsStore store(file);
        store.SetInt("IsFirstTime", 1);
    }
    const std::string before = ReadAll(file);
    FailingFileLayer layer;
    SettingsStore store(file, layer);
    // Set after construction so that loading goes through undisturbed. It is not reset before
    // Save() below, which is expected to work, so the failure must apply to one write only.
    layer.failing = FailingFileLayer::Call::ShortWrite;
    EXPECT_FALSE(store.SetInt("IsFirstTime", 0));
    EXPECT_FALSE(store.lastError().empty());
    EXPECT_EQ(ReadAll(file), before);
    // One entry means that the failed write left no temporary file beside the settings.
    EXPECT_EQ(CountEntries(dir.path), 1);
    // The value is kept in memory and written by the next save that works.
    EXPECT_EQ(store.GetInt("IsFirstTime"), 0);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(SettingsStore(file).GetInt("IsFirstTime"), 0);
}

TEST_F(SettingsStoreTest, withoutWriteThroughNothingIsWrittenUntilSave) {
    SettingsStore store(file);
    store.SetWriteThrough(false);
    store.SetInt("a", 1);
    // The store neither creates the file when constructed nor on SetInt while write-through is
    // off.
    EXPECT_FALSE(std::filesystem::exists(file));
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(SettingsStore(file).GetInt("a"), 1);
}

TEST_F(SettingsStoreTest, eachWorldHasItsOwnStoreInTheConfigDirectory) {
    // Set before the world's SettingsService is first asked for, so that its store opens in this
    // directory.
    engine::StoragePaths::SetConfigDirOverride(dir / "config");
    engine::World world;
    world.System<engine::SettingsService>().store().SetInt("k", 5);
    EXPECT_EQ(world.System<engine::SettingsService>().store().file(), dir / "config" / "settings.json");
    // The world and its store are still alive here, so the value must already be on disk without
    // any shutdown or explicit save.
    EXPECT_EQ(SettingsStore(dir / "config" / "settings.json").GetInt("k"), 5);
    // Another world reads the file afresh instead of sharing the first one's memory.
    engine::StoragePaths::SetConfigDirOverride(dir / "other");
    engine::World second;
    EXPECT_FALSE(second.System<engine::SettingsService>().store().HasKey("k"));
    // The override is static and would otherwise carry over into later tests of the same process.
    engine::StoragePaths::SetConfigDirOverride({});
}

TEST_F(SettingsStoreTest, aReadOnlyStoreLeavesABrokenFileWhereItIsAndNeverWrites) {
    WriteAll(file, "{broken");
    SettingsStore store(file, engine::FileLayer::System(), SettingsStore::Access::ReadOnly);
    EXPECT_NE(store.loadMessage().find("is not a settings file"), std::string::npos);
    EXPECT_FALSE(store.SetInt("a", 1));
    // Unlike the writable store, which renames a broken file, this one must leave both the name
    // and the bytes alone.
    EXPECT_EQ(ReadAll(file), "{broken");
    EXPECT_EQ(CountEntries(dir.path), 1);
}

// Deep nesting would overflow the stack when the store writes itself back; a huge file would
// fill memory. Both count as no settings file.
TEST_F(SettingsStoreTest, aNestedOrHugeFileIsTakenForABrokenOne) {
    // The first text nests 100000 arrays. The second holds kMaxFileBytes letters plus 8 bytes of
    // JSON around them, so it is just over the limit.
    for (const std::string& text : {"{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}",
                                    "{\"a\":\"" + std::string(SettingsStore::kMaxFileBytes, 'x') + "\"}"}) {
        WriteAll(file, text);
        SettingsStore store(file);
        EXPECT_NE(store.loadMessage().find("is not a settings file"), std::string::npos);
        EXPECT_TRUE(store.SetInt("IsFirstTime", 0));
        EXPECT_EQ(SettingsStore(file).GetInt("IsFirstTime", 7), 0);
        // Clears away the copy kept aside in this round, so the next round starts with the
        // settings file alone.
        for (auto& e : std::filesystem::directory_iterator(dir.path)) {
            if (e.path() != file) std::filesystem::remove(e.path());
        }
    }
}

// Without the type check a settings file linked to /dev/zero fills memory and a FIFO blocks the start.
TEST_F(SettingsStoreTest, aDeviceOrFifoInPlaceOfTheFileIsReportedAndLeftAlone) {
    for (bool fifo : {false, true}) {
        // Does nothing in the first round. In the second it removes the symlink itself, not
        // /dev/zero, and mkfifo needs that because it fails on a name that exists.
        std::filesystem::remove(file);
        if (fifo) {
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        } else {
            std::filesystem::create_symlink("/dev/zero", file);
        }
        SettingsStore store(file);
        EXPECT_NE(store.loadMessage().find(fifo ? "it is a FIFO" : "it is a device"), std::string::npos)
            << store.loadMessage();
        EXPECT_EQ(CountEntries(dir.path), 1);
    }
}
