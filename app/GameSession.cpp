#include "app/GameSession.h"
#include "app/DataLocation.h"

#include "ads/AdsOperations.h"
#include "app/automation/InputRecording.h"
#include "bike/BikeOperations.h"
#include "bike/RabetaOperations.h"
#include "bike/WorkshopOperations.h"
#include "content/GameScene.h"
#include "content/scenes/StartScreens.h"
#include "economy/DealerOperations.h"
#include "economy/EconomyOperations.h"
#include "economy/PlaceOperations.h"
#include "economy/PostodeGasolina.h"
#include "economy/StoreOperations.h"
#include "engine/automation/Operations.h"
#include "engine/platform/StoragePaths.h"
#include "game/GameManager.h"
#include "game/GameOperations.h"
#include "jobs/JobOperations.h"
#include "jobs/PhoneOperations.h"
#include "rider/RiderOperations.h"
#include "save/CloudSaveScript.h"
#include "world/WorldOperations.h"

namespace quirandel::app {

namespace {

// Each subsystem registers the operations its buttons call.
void RegisterOperations(engine::Operations& ops) {
    RegisterBikeOperations(ops);
    RegisterGameOperations(ops);
    RegisterRiderOperations(ops);
    RegisterWorldOperations(ops);
    RegisterEconomyOperations(ops);
    RegisterJobOperations(ops);
    RegisterPhoneOperations(ops);
    RegisterPlaceOperations(ops);
    RegisterAdsOperations(ops);
    RegisterRabetaOperations(ops);
    RegisterDealerOperations(ops);
    RegisterWorkshopOperations(ops);
    RegisterStoreOperations(ops);
}

}  // namespace

GameSession::GameSession(const Options& opts)
    : contentDir_(opts.contentDir.empty() ? DataLocation::Default() : opts.contentDir),
      seed_(opts.seed.value_or(kDefaultSeed)) {
    world.random.Seed(seed_);
    // The overrides must be set before the file lists below are read, or those would describe the
    // default directories.
    if (!opts.dataDir.empty()) engine::StoragePaths::SetDataDirOverride(opts.dataDir);
    if (!opts.configDir.empty()) engine::StoragePaths::SetConfigDirOverride(opts.configDir);
    startFiles_ = {{"data", InputRecording::DirectoryFiles(engine::StoragePaths::DataDir())},
                   {"config", InputRecording::DirectoryFiles(engine::StoragePaths::ConfigDir())}};
    RegisterOperations(world.System<engine::Operations>());
}

std::string GameSession::Start(const std::string& start) {
    // Kept for RecordingHeader, so a replay can start the same way.
    start_ = start;
    if (start != kStartInGame) return LoadStartScreen(true);
    // Straight into the game with the current save: the start screen's record holder and save driver
    // read the save in their start steps (one frame), without asking for the next screen.
    std::string errors = LoadStartScreen(false);
    world.Frame(0.0f);
    // Problems from both scenes are returned together, the start screen's first.
    return errors + Load();
}

std::string GameSession::LoadStartScreen(bool thenNextScreen) {
    content::RegisterScenes(world, contentDir_);
    content::RegisterStartScreens(world, contentDir_);
    std::string errors;
    world.BuildScene(content::kStartSceneName, [&](engine::Scene& s) {
        content::BuildStartScene(s, contentDir_, &errors, thenNextScreen);
    });
    return errors;
}

// Registers the scenes itself, so it doesn't depend on the start screen having been built.
std::string GameSession::Load() {
    content::RegisterScenes(world, contentDir_);
    content::RegisterStartScreens(world, contentDir_);
    std::string errors;
    // The builder writes to a local by reference, so it has to run before BuildScene returns.
    world.BuildScene(content::kGameSceneName,
                     [&](engine::Scene& s) { content::BuildGameScene(s, contentDir_, &errors); });
    return errors;
}

bool GameSession::SaveOnQuit() {
    GameManager* gm = GameManager::Instance;
    if (!gm || gm->destroyed()) return false;
    // A pump still running charges for the fuel already in the tank, so both reach the file.
    if (PostodeGasolina* pump = PostodeGasolina::Instance; pump && pump->abastecer) pump->Limpar();
    const bool handedOver = gm->Save();
    // The writer thread may still hold the save: wait for it before the scene and its driver go.
    Save::CloudSaveScript* driver = Save::CloudSaveScript::Instance;
    const bool written = !driver || driver->destroyed() || driver->FlushWrites();
    return handedOver && written;
}

// The start files are those noted at construction, not what the directories hold now; the content
// fingerprint is taken at the time of the call.
nlohmann::json GameSession::RecordingHeader() const {
    return {{"quirandel_recording", InputRecording::kFormat},
            {"version", QUIRANDEL_VERSION},
            {"content", InputRecording::ContentFingerprint(contentDir_)},
            {"seed", seed_},
            {"start", start_},
            {"start_files", startFiles_}};
}

}  // namespace quirandel::app
