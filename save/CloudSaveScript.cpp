#include "save/CloudSaveScript.h"

#include <tuple>

#include "engine/loop/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/SettingsService.h"
#include "engine/platform/SettingsStore.h"
#include "game/MensagemUniversal.h"
#include "game/TelaDeMensagem.h"
#include "save/CloudSaveBackend.h"
#include "save/CloudVariables.h"
#include "save/Encryption.h"
#include "save/SaveJson.h"
#include "save/SaveWriter.h"

namespace Save {

namespace {

constexpr float kProblemSeconds = 5.0f;

}  // namespace

engine::SettingsStore& CloudSaveScript::Settings() {
    return settings ? *settings : world().System<engine::SettingsService>().store();
}

LocalSaveFile CloudSaveScript::File() {
    LocalSaveFile file(saveFile.empty() ? LocalSaveFile::PathFor(SAVE_NAME) : saveFile);
    file.SetKnownGood(&world().System<KnownGoodSaves>());
    return file;
}

void CloudSaveScript::Start() {
    engine::SettingsStore& store = Settings();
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
            ReportProblem("Um save anterior foi guardado à parte como " + emptied.keptAside.filename().string() + ".",
                          "save: a save found on a first start was kept as " + emptied.keptAside.string());
        }
    }
    LoadLocal();
    SignIn();
}

CloudSaveScript::CloudSaveScript() = default;
CloudSaveScript::~CloudSaveScript() = default;  // the writer finishes what it was given

void CloudSaveScript::Update() { ReportBackgroundWrites(); }

bool CloudSaveScript::FlushWrites() {
    if (!writer_) return true;
    writer_->Flush();
    ReportBackgroundWrites();
    return writer_->lastWriteOk();
}

bool CloudSaveScript::SaveLocal() {
    if (!CloudVariables::Instance) {
        engine::Log::Line("save: no record holder in the scene; nothing to save");
        return false;
    }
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

void CloudSaveScript::ReportWrite(const LocalSaveFile::WriteOutcome& written) {
    ReportNotices(written.notices);
    if (!written && written.replaced) {
        // Only the directory sync failed: the new save is there, but a power cut could lose it.
        ReportProblem("O jogo foi salvo, mas o disco não confirmou a gravação.", "save: " + written.error);
    } else if (!written) {
        ReportProblem("Não foi possível salvar o jogo. O save anterior foi mantido.", "save: " + written.error);
    }
}

void CloudSaveScript::ReportBackgroundWrites() {
    if (!writer_) return;
    for (const LocalSaveFile::WriteOutcome& written : writer_->TakeOutcomes()) ReportWrite(written);
}

std::optional<std::string> CloudSaveScript::GameDataToString() {
    if (writer_) {
        writer_->Flush();
        ReportBackgroundWrites();
    }
    LocalSaveFile::ReadOutcome read = File().Read();
    ReportNotices(read.notices);
    if (!read.keptAside.empty()) {
        ReportProblem("O save não pôde ser lido e foi guardado à parte como " + read.keptAside.filename().string() +
                          (read.fromBackup ? ". O save anterior foi recuperado." : "."),
                      "save: the unreadable save was kept as " + read.keptAside.string());
    } else if (read.status == LocalSaveFile::ReadOutcome::Status::Unreadable) {
        ReportProblem("O save não pôde ser lido.", "save: the save can't be read and could not be kept aside");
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

void CloudSaveScript::MakeLive(const DadosSave& record) {
    if (CloudVariables::Instance) CloudVariables::Instance->dadosSaves = record;
    if (recordReplaced) recordReplaced();
}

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

bool CloudSaveScript::IsLater(const DadosSave& a, const DadosSave& b) {
    const DadosGame& x = a.dadosGame;
    const DadosGame& y = b.dadosGame;
    return std::tie(x.AnoAtual, x.MesAtual, x.DiaAtual, x.HoraAtual, x.MinutosAtual) >
           std::tie(y.AnoAtual, y.MesAtual, y.DiaAtual, y.HoraAtual, y.MinutosAtual);
}

void CloudSaveScript::StringToGameData(const std::string& cloudData, const std::optional<std::string>& localData) {
    ShowStatus("Comparando dados...");
    const std::string local = localData.value_or(std::string());
    std::string error;

    if (cloudData.empty()) {
        ShowStatus("Atribuindo dados locais...");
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
        if (IsLater(*cloudRecord, *localRecord)) {
            MakeLive(*cloudRecord);
            SaveLocal();
            ShowStatus("Aguarde, Piloto novo...");
        }
    } else {
        ShowStatus("Piloto antigo...");
        if (IsLater(*localRecord, *cloudRecord)) {
            MakeLive(*localRecord);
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

void CloudSaveScript::SignIn() {
    ShowStatus("Autenticando...");
    if (cloud) {
        cloud->SignIn(*this);
        return;
    }
    LoadData();
}

void CloudSaveScript::LoadData() {
    if (cloud && cloud->IsAuthenticated()) {
        ShowStatus("Piloto Autenticado com sucesso!");
        isSaving = false;
        cloud->ReadCloudCopy(*this);
    } else {
        ShowStatus("Piloto não Autenticado!");
        LoadLocal();
    }
    if (requestNextScene) {
        requestNextScene();
    } else {
        engine::Log::Line("save: no next-scene step was given to the save driver; staying on the start screen");
    }
}

bool CloudSaveScript::SaveData() {
    if (!isCloudDataLoaded || !cloud || !cloud->IsAuthenticated()) return SaveLocal();
    isSaving = true;
    cloud->WriteCloudCopy(*this);
    return true;
}

void CloudSaveScript::ShowStatus(const std::string& text) {
    if (!TelaDeMensagem::Instance) return;
    TelaDeMensagem::Instance->SetMensagem(problem_.empty() ? text : text + "\n" + problem_);
}

void CloudSaveScript::ReportNotices(const std::vector<std::string>& notices) {
    for (const std::string& line : notices) engine::Log::Line("save: " + line);
}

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
