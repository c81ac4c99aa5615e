/*
 * Drives saving and loading of the game record between the live copy in CloudVariables, the local
 * file and an optional cloud. Start loads the local file and then signs in; the cloud copy is
 * opened, read and merged by callbacks that arrive through Poll in Update. Until a merge sets
 * isCloudDataLoaded, SaveData writes only the local file, so an unmerged cloud copy isn't
 * overwritten. After that, each save opens the cloud game, writes locally and commits. isSaving
 * tells the shared open callback whether to load or save.
 */
#include "save/CloudSaveScript.h"

#include <algorithm>
#include <tuple>

#include "engine/loop/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/SettingsService.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "game/GameManager.h"
#include "game/MensagemUniversal.h"
#include "game/TelaDeMensagem.h"
#include "save/CloudConnection.h"
#include "save/CloudSaveBackend.h"
#include "save/CloudVariables.h"
#include "save/Encryption.h"
#include "save/SaveJson.h"
#include "save/SaveWriter.h"

namespace Save {

namespace {

constexpr float kProblemSeconds = 5.0f;
constexpr float kLeaderboardSeconds = 8.0f;

}  // namespace

// A store set on the script takes precedence over the world's own.
engine::SettingsStore& CloudSaveScript::Settings() {
    return settings ? *settings : world().System<engine::SettingsService>().store();
}

// A fresh object for each use, so a changed path counts at once; the known-good saves are kept in
// the world system and shared by them all.
LocalSaveFile CloudSaveScript::File() {
    LocalSaveFile file(saveFile.empty() ? LocalSaveFile::PathFor(SAVE_NAME) : saveFile);
    file.SetKnownGood(&world().System<KnownGoodSaves>());
    return file;
}

void CloudSaveScript::Start() {
    engine::SettingsStore& store = Settings();
    // Applied before the save file is first touched, so every read and write below runs under this
    // setting.
    Encryption::UsePassphraseSetting(store);
    if (!store.HasKey(kIsFirstTime)) {
        // Settings that were there but could not be read mean this device has played: when its
        // save is good, carry on with it instead of starting a new rider over it.
        const bool settingsLost = !store.loadMessage().empty();
        store.SetInt(kIsFirstTime, settingsLost && File().Peek().hasText() ? 0 : 1);
    }
    if (store.GetInt(kIsFirstTime) == 1) {
        LocalSaveFile::WriteOutcome emptied = File().EmptyForFirstStart();
        ReportNotices(emptied.notices);
        if (!emptied) {
            ReportProblem("Não foi possível preparar o arquivo de save.", "save: " + emptied.error);
        } else if (!emptied.keptAside.empty()) {
            ReportProblem(
                "Um save anterior foi guardado à parte como " + emptied.keptAside.filename().string() + ".",
                "save: a save found on a first start was kept as " + emptied.keptAside.string());
        }
    }
    // The local record goes live before sign-in, so the game has something to play with while the
    // cloud answers, or if it never does.
    LoadLocal();
    SignIn();
}

CloudSaveScript::CloudSaveScript() = default;
CloudSaveScript::~CloudSaveScript() = default;  // the writer finishes what it was given

void CloudSaveScript::Update() {
    // Results of the writer are picked up here and not where they arise, so the messages to the
    // player come from the main loop.
    ReportBackgroundWrites();
    if (cloud) cloud->Poll();
}

// Waits for the submitted writes and reports them before giving the last one's result. With no
// writer yet there is nothing to wait for, which counts as success.
bool CloudSaveScript::FlushWrites() {
    if (!writer_) return true;
    writer_->Flush();
    ReportBackgroundWrites();
    return writer_->lastWriteOk();
}

// In the foreground the result is that of this very write. In the background it is that of the
// last write finished, since the one just submitted may still be running.
bool CloudSaveScript::SaveLocal() {
    if (!CloudVariables::Instance) {
        engine::Log::Line("save: no record holder in the scene; nothing to save");
        return false;
    }
    // The record is turned into text here, so the game may go on changing it while the writer
    // works.
    std::string json = SaveJson::Write(CloudVariables::Instance->dadosSaves);
    if (writeInBackground) {
        if (!writer_) writer_ = std::make_unique<SaveWriter>();
        ReportBackgroundWrites();
        writer_->Submit(File().path(), std::move(json));
        // A write that failed last time makes this one count as failed too, so callers try again.
        return writer_->lastWriteOk();
    }
    LocalSaveFile::WriteOutcome written = File().Write(json);
    ReportWrite(written);
    return written.ok;
}

// Two kinds of failure are told apart by `replaced`: either the new save is in place but not
// confirmed, or the old one is still there. The player is told which.
void CloudSaveScript::ReportWrite(const LocalSaveFile::WriteOutcome& written) {
    ReportNotices(written.notices);
    if (!written && written.replaced) {
        // Only the directory sync failed: the new save is there, but a power cut could lose it.
        ReportProblem("O jogo foi salvo, mas o disco não confirmou a gravação.", "save: " + written.error);
    } else if (!written) {
        ReportProblem("Não foi possível salvar o jogo. O save anterior foi mantido.",
                      "save: " + written.error);
    }
}

void CloudSaveScript::ReportBackgroundWrites() {
    if (!writer_) return;
    for (const LocalSaveFile::WriteOutcome& written : writer_->TakeOutcomes()) ReportWrite(written);
}

// The result keeps two cases apart: no value means there is no save file, while an empty string
// means a file that is empty or can't be read. Text recovered from a backup comes back as ordinary
// text.
std::optional<std::string> CloudSaveScript::GameDataToString() {
    if (writer_) {
        // Submitted writes must reach the disk first, or the read would return an older save than
        // the last one made.
        writer_->Flush();
        ReportBackgroundWrites();
    }
    LocalSaveFile::ReadOutcome read = File().Read();
    ReportNotices(read.notices);
    if (!read.keptAside.empty()) {
        ReportProblem("O save não pôde ser lido e foi guardado à parte como " +
                          read.keptAside.filename().string() +
                          (read.fromBackup ? ". O save anterior foi recuperado." : "."),
                      "save: the unreadable save was kept as " + read.keptAside.string());
    } else if (read.status == LocalSaveFile::ReadOutcome::Status::Unreadable) {
        ReportProblem("O save não pôde ser lido.",
                      "save: the save can't be read and could not be kept aside");
    }
    switch (read.status) {
        case LocalSaveFile::ReadOutcome::Status::Missing: return std::nullopt;
        case LocalSaveFile::ReadOutcome::Status::Text: return read.json;
        case LocalSaveFile::ReadOutcome::Status::Empty:
        case LocalSaveFile::ReadOutcome::Status::Unreadable: return std::string();
    }
    return std::nullopt;
}

void CloudSaveScript::LoadLocal() { StringToGameData(GameDataToString()); }

// The one place where a loaded record replaces the live one. The hook runs after the copy, so its
// listener finds the new values in CloudVariables.
void CloudSaveScript::MakeLive(const DadosSave& record) {
    if (CloudVariables::Instance) CloudVariables::Instance->dadosSaves = record;
    if (recordReplaced) recordReplaced();
}

// The form for local data alone. Missing, empty or unreadable text leaves the live record
// untouched.
void CloudSaveScript::StringToGameData(const std::optional<std::string>& localData) {
    if (!localData || localData->empty()) return;
    std::string error;
    std::optional<DadosSave> record = SaveJson::Read(*localData, &error);
    if (!record) {
        engine::Log::Line("save: the local record can't be read: " + error);
        return;
    }
    MakeLive(*record);
}

// Compares year, month, day, hour and minute in that order, the first difference deciding: 10:05
// is later than 9:59 on the same day, as 10 beats 9 before the minutes are looked at. Equal times
// are not later either way round, so each caller settles a tie by which record it puts first.
bool CloudSaveScript::IsLater(const DadosSave& a, const DadosSave& b) {
    const DadosGame& x = a.dadosGame;
    const DadosGame& y = b.dadosGame;
    return std::tie(x.AnoAtual, x.MesAtual, x.DiaAtual, x.HoraAtual, x.MinutosAtual) >
           std::tie(y.AnoAtual, y.MesAtual, y.DiaAtual, y.HoraAtual, y.MinutosAtual);
}

// Merges the cloud copy with the local one before the game scene runs. With one side empty the
// other is used; with both present, the first-start flag and the record times decide. Each return
// on an unreadable record leaves isCloudDataLoaded false, so later saves stay local and don't
// write over a cloud copy that was never understood.
void CloudSaveScript::StringToGameData(const std::string& cloudData,
                                       const std::optional<std::string>& localData) {
    ShowStatus("Comparando dados...");
    const std::string local = localData.value_or(std::string());
    std::string error;

    if (cloudData.empty()) {
        ShowStatus("Atribuindo dados locais...");
        // Checked before the flag is set below: an unreadable local record must not open the way
        // to the cloud.
        if (!local.empty() && !SaveJson::Read(local, &error)) {
            engine::Log::Line("save: merge stopped, the local record can't be read: " + error);
            return;
        }
        StringToGameData(localData);
        isCloudDataLoaded = true;
        return;
    }
    std::optional<DadosSave> cloudRecord = SaveJson::Read(cloudData, &error);
    if (!cloudRecord) {
        engine::Log::Line("save: merge stopped, the cloud record can't be read: " + error);
        return;
    }
    if (local.empty()) {
        ShowStatus("Atribuindo dados da nuvem...");
        MakeLive(*cloudRecord);
        // Brings the local file level with the cloud copy just made live.
        SaveLocal();
        isCloudDataLoaded = true;
        return;
    }
    std::optional<DadosSave> localRecord = SaveJson::Read(local, &error);
    if (!localRecord) {
        engine::Log::Line("save: merge stopped, the local record can't be read: " + error);
        return;
    }
    engine::SettingsStore& store = Settings();
    if (store.GetInt(kIsFirstTime) == 1) {
        ShowStatus("Bem-vindo, Piloto novo...");
        store.SetInt(kIsFirstTime, 0);
        // On a first start the cloud record goes live at the end in either case; this test decides
        // whether it is also written to the local file at once.
        if (IsLater(*cloudRecord, *localRecord)) {
            MakeLive(*cloudRecord);
            SaveLocal();
            ShowStatus("Aguarde, Piloto novo...");
        }
    } else {
        ShowStatus("Piloto antigo...");
        // Only a strictly later local record wins; on equal times the cloud record is taken below.
        if (IsLater(*localRecord, *cloudRecord)) {
            MakeLive(*localRecord);
            // Set before SaveData, which would otherwise write only the local file and leave the
            // older copy in the cloud.
            isCloudDataLoaded = true;
            SaveData();
            ShowStatus("Aguarde, Piloto antigo...");
            return;
        }
    }
    ShowStatus("Aguarde, Dados do piloto atualizados...");
    MakeLive(*cloudRecord);
    isCloudDataLoaded = true;
}

// The two lines belong together: replacing the owner destroys the former backend, and `cloud` must
// then point to the new one. A null backend switches the cloud off.
void CloudSaveScript::UseCloud(std::unique_ptr<CloudSaveBackend> backend) {
    ownedCloud_ = std::move(backend);
    cloud = ownedCloud_.get();
}

bool CloudSaveScript::GameSceneRunning() { return GameManager::Instance != nullptr; }

void CloudSaveScript::SignIn() {
    ShowStatus("Autenticando...");
    if (cloud) {
        // The outcome is ignored because LoadData asks IsAuthenticated itself, and a refused
        // sign-in must still lead on to the next scene.
        cloud->Authenticate([this](bool) { LoadData(); });
        return;
    }
    LoadData();
}

// Callers make sure `cloud` is set, and set isSaving first, since the answer is handled by that
// flag. The callbacks hold a bare `this`, so the script has to outlive the requests it starts.
void CloudSaveScript::OpenSavedGame() {
    cloud->Open(
        SAVE_NAME,
        [this](ConflictResolver& resolver, const SavedGame& original,
               const std::optional<std::string>& originalData, const SavedGame& unmerged,
               const std::optional<std::string>& unmergedData) {
            ResolveConflict(resolver, original, originalData, unmerged, unmergedData);
        },
        [this](CloudStatus status, const SavedGame& game) { OnSavedGameOpened(status, game); });
}

void CloudSaveScript::LoadData() {
    if (cloud && cloud->IsAuthenticated()) {
        ShowStatus("Piloto Autenticado com sucesso!");
        isSaving = false;
        // Marked before the request goes out; each end of the load clears it, whether the copy
        // came or not.
        cloudStepPending_ = true;
        OpenSavedGame();
    } else {
        ShowStatus("Piloto não Autenticado!");
        LoadLocal();
    }
    // The scene is asked for at once, without waiting for the cloud copy. That is why the later
    // steps check GameSceneRunning before they touch the record.
    if (requestNextScene) {
        requestNextScene();
    } else {
        engine::Log::Line(
            "save: no next-scene step was given to the save driver; staying on the start screen");
    }
}

// Goes to the cloud only when a merge has been done and the player is signed in; otherwise the
// result is that of the local write.
bool CloudSaveScript::SaveData() {
    if (!isCloudDataLoaded || !cloud || !cloud->IsAuthenticated()) return SaveLocal();
    isSaving = true;
    OpenSavedGame();
    // The local file is written before the cloud commit; a cloud write counts once handed over.
    return true;
}

// Both loading and saving end up here, and isSaving is read when the answer comes, not when it was
// asked for. SaveData stays local until isCloudDataLoaded is set, which keeps it from turning a
// first load still on its way into a save.
void CloudSaveScript::OnSavedGameOpened(CloudStatus status, const SavedGame& game) {
    ShowStatus("Verificando conexão com à internet...");
    if (status == CloudStatus::Success) {
        if (isSaving) {
            SaveGame(game);
        } else {
            LoadGame(game);
        }
        return;
    }
    ShowStatus("Sem conexão com à internet...");
    if (TelaDeMensagem::Instance && TelaDeMensagem::Instance->btnJogar)
        TelaDeMensagem::Instance->btnJogar->gameObject().SetActive(true);
    if (isSaving) {
        // The local file hasn't been written yet on this path, as SaveGame never ran. The player
        // hears "saved only here" when that write succeeds; a failed one has its own message from
        // ReportWrite.
        if (SaveLocal()) TellPlayerLocalOnly();
        return;
    }
    cloudStepPending_ = false;
    // In the middle of a game the live record is ahead of the local file: reading it back would
    // undo what the player did since the game scene started.
    if (!GameSceneRunning()) LoadLocal();
}

void CloudSaveScript::LoadGame(const SavedGame& game) {
    ShowStatus("Carregando dados da nuvem...");
    cloud->Read(game,
                [this](CloudStatus status, const std::string& bytes) { OnSavedGameDataRead(status, bytes); });
}

void CloudSaveScript::OnSavedGameDataRead(CloudStatus status, const std::string& bytes) {
    if (status != CloudStatus::Success) {
        // isCloudDataLoaded stays false, so saves go to the local file alone from here on.
        cloudStepPending_ = false;
        return;
    }
    std::string cloudData;
    // Empty content is not a failure: it means nothing has been saved in the cloud yet, and the
    // merge goes on with an empty string.
    if (!bytes.empty()) {
        ShowStatus("Dados carregados com sucesso...");
        cloudData = bytes;
    } else {
        ShowStatus("Sem dados para carregar...");
    }
    cloudStepPending_ = false;
    if (GameSceneRunning()) {
        MergeInGame(cloudData);
        return;
    }
    std::optional<std::string> localData = GameDataToString();
    ShowStatus("Comparando dados...");
    StringToGameData(cloudData, localData);
}

// The cloud copy arrived after the game scene put the record in play. Replacing the record now
// would move the player under his feet: a cloud copy that would win is left in the cloud for the
// next start (saves stay local until then); otherwise the record in play goes up to the cloud.
void CloudSaveScript::MergeInGame(const std::string& cloudData) {
    if (!CloudVariables::Instance) return;
    const DadosSave& live = CloudVariables::Instance->dadosSaves;
    std::string error;
    std::optional<DadosSave> cloudRecord =
        cloudData.empty() ? std::nullopt : SaveJson::Read(cloudData, &error);
    if (!cloudData.empty() && !cloudRecord) {
        engine::Log::Line("save: merge stopped, the cloud record can't be read: " + error);
        return;
    }
    // On equal times the cloud copy also stays where it is, as the live record must be strictly
    // later to replace it. With no cloud record at all this test is passed and the live one goes
    // up.
    if (cloudRecord && !IsLater(live, *cloudRecord)) {
        engine::Log::Line("save: the cloud copy came after the game started; it is kept for the next start");
        return;
    }
    // Opens the way for SaveData to reach the cloud, in this call and the ones after it.
    isCloudDataLoaded = true;
    SaveData();
}

void CloudSaveScript::SaveGame(const SavedGame& game) {
    // Local first, so the progress is on this computer, or with the writer, before the cloud is
    // tried. Its result doesn't stop the commit: a full disk is no reason to withhold the cloud
    // copy.
    SaveLocal();
    if (!CloudVariables::Instance) return;
    const std::string text = SaveJson::Write(CloudVariables::Instance->dadosSaves);
    cloud->Commit(game, text,
                  [this](CloudStatus status, const SavedGame& g) { OnSavedGameDataWritten(status, g); });
}

void CloudSaveScript::OnSavedGameDataWritten(CloudStatus status, const SavedGame&) {
    // The local file was written before the commit; the next save tries the cloud again.
    if (status != CloudStatus::Success) TellPlayerLocalOnly();
}

void CloudSaveScript::TellPlayerLocalOnly() {
    ReportProblem("Sem conexão: o jogo foi salvo só neste computador.",
                  "save: the cloud copy was not updated");
}

// Every path chooses exactly one version, which the conflict step requires. A version without data
// loses to the other; when both lack it, the first test gives the unmerged one.
void CloudSaveScript::ResolveConflict(ConflictResolver& resolver, const SavedGame& original,
                                      const std::optional<std::string>& originalData,
                                      const SavedGame& unmerged,
                                      const std::optional<std::string>& unmergedData) {
    if (!originalData || originalData->empty()) return resolver.ChooseMetadata(unmerged);
    if (!unmergedData || unmergedData->empty()) return resolver.ChooseMetadata(original);
    // Parsed without an error text. Of the two, the unmerged version is taken only when it can be
    // read and the original can't, or below when it is later.
    std::optional<DadosSave> o = SaveJson::Read(*originalData);
    std::optional<DadosSave> u = SaveJson::Read(*unmergedData);
    // A version that can't be read loses; when neither can, the original stays.
    if (!o || !u) return resolver.ChooseMetadata(o || !u ? original : unmerged);
    // Equal times keep the original.
    resolver.ChooseMetadata(IsLater(*u, *o) ? unmerged : original);
}

// Does nothing when not signed in: the score isn't queued for later. No completion is passed, as
// nothing here depends on the outcome.
void CloudSaveScript::AddScoreToLeaderboard(const std::string& leaderboardId, int64_t score) {
    if (!Instance || !Instance->cloud || !Instance->cloud->IsAuthenticated()) return;
    Instance->cloud->ReportScore(score, leaderboardId, nullptr);
}

// Posts the level the record has now, not a gain since the last post, so calling it again is
// harmless to the figure sent.
void CloudSaveScript::PostarNivel() {
    if (!Instance || !CloudVariables::Instance) return;
    AddScoreToLeaderboard(CloudConnection::LevelBoard(Instance->Settings()),
                          CloudVariables::Instance->dadosSaves.dadosPlayer.Nivel);
}

void CloudSaveScript::PostarEntregas() {
    if (!Instance || !CloudVariables::Instance) return;
    AddScoreToLeaderboard(CloudConnection::DeliveriesBoard(Instance->Settings()),
                          CloudVariables::Instance->dadosSaves.dadosPlayer.QuantidadeEntregas);
}

void CloudSaveScript::ShowLeaderboardsUI(const std::string& leaderboardId) {
    if (!Instance || !Instance->cloud || !Instance->cloud->IsAuthenticated()) {
        if (MensagemUniversal::Instance)
            MensagemUniversal::Instance->Mensagem("Piloto não Autenticado!", 3.0f);
        return;
    }
    // The answer comes later, from Poll, so the message box is looked up again. The callback
    // captures nothing and doesn't need the script.
    Instance->cloud->LoadScores(leaderboardId, [](const LeaderboardPage& page) {
        if (!MensagemUniversal::Instance) return;
        MensagemUniversal::Instance->Mensagem(LeaderboardText(page), kLeaderboardSeconds);
    });
}

std::string CloudSaveScript::LeaderboardText(const LeaderboardPage& page) {
    if (!page.ok) return "Ranking indisponível.";
    std::string text = "Ranking";
    // At most ten rows, so that the list fits in a message. The rank printed is the service's own
    // and not the row's position.
    const size_t shown = std::min<size_t>(page.entries.size(), 10);
    for (size_t i = 0; i < shown; ++i) {
        const LeaderboardEntry& e = page.entries[i];
        text += "\n" + std::to_string(e.rank) + ". " + e.name + "  " + std::to_string(e.score);
    }
    if (page.own)
        text += "\nVocê: " + std::to_string(page.own->rank) + "º  " + std::to_string(page.own->score);
    return text;
}

// A problem kept by ReportProblem is repeated under each new status, which would otherwise wipe it
// off the screen before the player could read it.
void CloudSaveScript::ShowStatus(const std::string& text) {
    if (!TelaDeMensagem::Instance) return;
    TelaDeMensagem::Instance->SetMensagem(problem_.empty() ? text : text + "\n" + problem_);
}

void CloudSaveScript::ReportNotices(const std::vector<std::string>& notices) {
    for (const std::string& line : notices) engine::Log::Line("save: " + line);
}

// The log gets its line every time; the player is told by the first channel available: the hook,
// the message box, then the start screen. Only the start screen needs the text kept in problem_,
// as the status lines share its space.
void CloudSaveScript::ReportProblem(const std::string& forPlayer, const std::string& forLog) {
    engine::Log::Line(forLog);
    if (tellPlayer) {
        tellPlayer(forPlayer);
    } else if (MensagemUniversal::Instance) {
        MensagemUniversal::Instance->Mensagem(forPlayer, kProblemSeconds);
    } else if (TelaDeMensagem::Instance) {
        problem_ = forPlayer;
        TelaDeMensagem::Instance->SetMensagem(forPlayer);
    }
}

}  // namespace Save
