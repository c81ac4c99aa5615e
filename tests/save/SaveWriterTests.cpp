/*
 * Checks saving in the background, first with SaveWriter alone and then through the
 * CloudSaveScript driver in a running world. A text is handed over with its path, written later,
 * and leaves an outcome to collect. The tests therefore wait before they look at the disk: by
 * Flush, by destroying the writer, or by a driver call that waits itself. A failed write becomes
 * known only after the hand-over, which shapes what the driver returns and when it tells the
 * player.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../platform/TempDir.h"
#include "engine/loop/World.h"
#include "engine/platform/SettingsStore.h"
#include "save/CloudSaveScript.h"
#include "save/CloudVariables.h"
#include "save/DadosSave.h"
#include "save/LocalSaveFile.h"
#include "save/SaveJson.h"
#include "save/SaveWriter.h"

namespace {

// The amount marks a save, so the tests can tell which one reached the disk.
std::string RecordWithMoney(float money) {
    Save::DadosSave r;
    r.dadosPlayer.VombroCoin = money;
    return Save::SaveJson::Write(r);
}

// Negative results stand for failures, as no test saves such an amount: -1 when there is no text
// to read, -2 when the text holds no record.
float MoneyOnDisk(const std::filesystem::path& file) {
    auto read = Save::LocalSaveFile(file).Peek();
    if (!read.hasText()) return -1.0f;
    auto record = Save::SaveJson::Read(read.json, nullptr);
    return record ? record->dadosPlayer.VombroCoin : -2.0f;
}

}  // namespace

TEST(SaveWriter, theTextHandedOverIsWrittenAsItWasWhateverTheCallerDoesAfterwards) {
    TempDir dir;
    const auto file = dir / "Quirandel.json";
    Save::SaveWriter writer;
    std::string json = RecordWithMoney(700);
    writer.Submit(file, json);
    // May run before the write has begun, so 700 on disk shows that the writer does not depend on
    // the caller's string.
    json = RecordWithMoney(1);  // the game's record changes on
    writer.Flush();
    EXPECT_FLOAT_EQ(MoneyOnDisk(file), 700.0f);
    EXPECT_TRUE(writer.lastWriteOk());
    auto outcomes = writer.TakeOutcomes();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].ok);
    // Taking the outcomes empties the list, so each is reported once.
    EXPECT_TRUE(writer.TakeOutcomes().empty());
}

TEST(SaveWriter, theLastSaveWinsAndWhatWaitsIsWrittenBeforeTheWriterStops) {
    TempDir dir;
    const auto file = dir / "Quirandel.json";
    {
        // The scope ends the writer before the file is read. There is no Flush, so its destructor
        // has to finish what still waits.
        Save::SaveWriter writer;
        for (int i = 1; i <= 50; ++i) writer.Submit(file, RecordWithMoney(static_cast<float>(i)));
    }
    EXPECT_FLOAT_EQ(MoneyOnDisk(file), 50.0f);
}

TEST(SaveWriter, aWriteThatFailsIsReportedAndLeavesTheFileAsItWas) {
    TempDir dir;
    const auto file = dir / "Quirandel.json";
    // A regular file where a folder is needed makes the write below it fail, even for a user whom
    // permissions would not stop.
    WriteAll(dir / "arquivo", "not a folder");
    Save::SaveWriter writer;
    writer.Submit(file, RecordWithMoney(10));
    writer.Submit(dir / "arquivo" / "Quirandel.json", RecordWithMoney(20));
    writer.Flush();
    EXPECT_FALSE(writer.lastWriteOk());
    auto outcomes = writer.TakeOutcomes();
    ASSERT_FALSE(outcomes.empty());
    // The failing save was submitted last, so its outcome is the last one.
    EXPECT_FALSE(outcomes.back().ok);
    EXPECT_FALSE(outcomes.back().error.empty());
    // A later write that succeeds clears the failed state.
    writer.Submit(file, RecordWithMoney(30));
    writer.Flush();
    EXPECT_TRUE(writer.lastWriteOk());
    EXPECT_FLOAT_EQ(MoneyOnDisk(file), 30.0f);
}

namespace {

// The save driver writing in the background, as the game runs it.
class BackgroundSaveTest : public ::testing::Test {
protected:
    BackgroundSaveTest() {
        settings.SetInt("IsFirstTime", 0);
        world.BuildScene("game", [this](engine::Scene& s) {
            engine::Object* o = s.CreateObject("save");
            holder = o->AddComponent<Save::CloudVariables>();
            driver = o->AddComponent<Save::CloudSaveScript>();
        });
        // Set before the first frame, so that frame already works with the temporary files.
        driver->settings = &settings;
        driver->saveFile = dir / "Quirandel.json";
        driver->writeInBackground = true;
        driver->tellPlayer = [this](const std::string& t) { told.push_back(t); };
        world.Frame(0.02f);
    }

    // Declared first because settings is built from it. Destruction runs in reverse, so the world
    // and its driver are gone before the directory is removed.
    TempDir dir;
    engine::SettingsStore settings{dir / "settings.json"};
    engine::World world;
    Save::CloudVariables* holder = nullptr;
    Save::CloudSaveScript* driver = nullptr;
    std::vector<std::string> told;
};

}  // namespace

TEST_F(BackgroundSaveTest, readingTheFileWaitsForTheSavesHandedOver) {
    holder->dadosSaves.dadosPlayer.VombroCoin = 321.0f;
    ASSERT_TRUE(driver->SaveLocal());
    holder->dadosSaves.dadosPlayer.VombroCoin = 5.0f;  // after the hand-over: not in that save
    // Memory now holds 5 and only the handed-over save holds 321, so the text must come from the
    // file after that write is done.
    std::optional<std::string> text = driver->GameDataToString();
    ASSERT_TRUE(text);
    auto record = Save::SaveJson::Read(*text, nullptr);
    ASSERT_TRUE(record);
    EXPECT_FLOAT_EQ(record->dadosPlayer.VombroCoin, 321.0f);
}

TEST_F(BackgroundSaveTest, aBackgroundWriteThatFailsIsToldToThePlayerAndTheNextSaveCountsAsFailed) {
    WriteAll(dir / "arquivo", "not a folder");
    driver->saveFile = dir / "arquivo" / "Quirandel.json";
    // SaveLocal only hands the text over here, so it cannot yet know that this write will fail.
    EXPECT_TRUE(driver->SaveLocal()) << "nothing has failed yet";
    world.Frame(0.02f);  // the driver's frame reports the writes that finished
    // Polls for at least a second in total (200 times 5 ms) and stops at the first message.
    for (int i = 0; i < 200 && told.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        world.Frame(0.02f);
    }
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], "Não foi possível salvar o jogo. O save anterior foi mantido.");
    EXPECT_FALSE(driver->SaveLocal());
    // The disk is back: once a write went through, saves count as saved again.
    driver->saveFile = dir / "Quirandel.json";
    // The result is not checked: the last known write may still be the failed one.
    driver->SaveLocal();
    // Called for its waiting: once it returns, the good write is done and the next SaveLocal can
    // report success.
    driver->GameDataToString();
    EXPECT_TRUE(driver->SaveLocal());
}
