#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/loop/World.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/Interface.h"
#include "game/TelaDeMensagem.h"
#include "jobs/Trabalhos.h"
#include "save/CloudSaveBackend.h"
#include "save/CloudSaveScript.h"
#include "save/CloudVariables.h"
#include "save/LocalSaveFile.h"
#include "save/SaveJson.h"

namespace cloudtest {

inline Save::DadosSave Record(int nivel, int day, float minutes) {
    Save::DadosSave r;
    r.dadosPlayer.Nivel = nivel;
    r.dadosGame.DiaAtual = day;
    r.dadosGame.MinutosAtual = minutes;
    return r;
}

// One copy of the game on this machine: its own data and config folders, its start screen with
// the save driver, and a cloud backend. One device runs at a time (the driver is a single instance).
class Device {
public:
    Device(const std::filesystem::path& root, std::unique_ptr<Save::CloudSaveBackend> backend)
        : root_(root), settings_(root / "config" / "settings.json") {
        std::filesystem::create_directories(root / "data");
        world_.BuildScene("start", [&](engine::Scene& s) {
            engine::Object* o = s.CreateObject("save");
            // The record holder and the save driver outlive the start scene, as in the game.
            s.world().DontDestroyOnLoad(o);
            holder = o->AddComponent<Save::CloudVariables>();
            driver = o->AddComponent<Save::CloudSaveScript>();
            tela = s.CreateObject("tela")->AddComponent<TelaDeMensagem>();
            tela->txtMsg = s.CreateObject("txtMsg")->AddComponent<engine::Text>();
        });
        driver->settings = &settings_;
        driver->saveFile = saveFile();
        driver->requestNextScene = [this] { ++nextScene; };
        driver->tellPlayer = [this](const std::string& t) { told.push_back(t); };
        driver->UseCloud(std::move(backend));
    }

    engine::SettingsStore& settings() { return settings_; }
    std::filesystem::path saveFile() const { return root_ / "data" / "Quirandel.json"; }
    engine::World& world() { return world_; }

    // A device that has played before, with `local` in its file.
    void PlayedBefore(const Save::DadosSave& local) {
        settings_.SetInt("IsFirstTime", 0);
        ASSERT_TRUE(Save::LocalSaveFile(saveFile()).Write(Save::SaveJson::Write(local)));
    }
    // The first frame: the start-up steps and the sign-in are sent.
    void Start() { world_.Frame(0.02f); }
    // Frames until every cloud request has completed (bounded, so a lost completion fails the test).
    void Settle() {
        for (int i = 0; i < 1000; ++i) {
            world_.Frame(0.02f);
            if (driver->cloud->Pending() == 0) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ADD_FAILURE() << "cloud requests never completed";
    }
    // The game scene with a food job's places (a restaurant and two drops on one street) in place
    // of the start screen; each job is taken, collected and finished by the job controller, whose
    // finish posts the delivery count; then the game is saved, as the wallet does after an income,
    // and the cloud requests are let complete.
    void FinishFoodJobs(int jobs) {
        if (!Trabalhos::Instance || Trabalhos::Instance->destroyed()) {
            world_.BuildScene("game", [](engine::Scene& s) {
                auto* ui = s.CreateObject("Interface")->AddComponent<Interface>();
                s.CreateObject("Trabalhos")->AddComponent<Trabalhos>();
                auto point = [&s](const char* name, float x) {
                    engine::Object* o = s.CreateObject(name);
                    o->transform().SetPosition({x, 0, 0});
                    return engine::Ref<engine::Transform>(&o->transform());
                };
                ui->componentes.player = point("Player", 0);
                ui->targetGPS.restaurantes = {point("Lanchonete", 60)};
                ui->targetGPS.pontosDeEntregas = {point("Entrega A", 300), point("Entrega B", 600)};
                for (auto* o : {&ui->targetGPS.comida, &ui->targetGPS.local_Entrega}) {
                    *o = engine::Ref<engine::Object>(s.CreateObject("volume"));
                    (*o)->SetActive(false);
                }
            });
            world_.Frame(0.02f);
        }
        for (int i = 0; i < jobs; ++i) {
            ASSERT_GT(Trabalhos::Instance->getTrabalho(Trabalhos::Eats), 0.0f);
            Trabalhos::Instance->Coletar();
            Trabalhos::Instance->Finalizar();
            ASSERT_FALSE(Interface::Instance->targetGPS.entregando);
            Settle();
        }
        EXPECT_TRUE(driver->SaveData());
        Settle();
    }
    std::string LocalJson() const {
        Save::LocalSaveFile::ReadOutcome read = Save::LocalSaveFile(saveFile()).Read();
        return read.json;
    }
    std::string Status() const { return tela->txtMsg->text; }

    Save::CloudVariables* holder = nullptr;
    Save::CloudSaveScript* driver = nullptr;
    TelaDeMensagem* tela = nullptr;
    int nextScene = 0;
    std::vector<std::string> told;

private:
    std::filesystem::path root_;
    engine::SettingsStore settings_;
    engine::World world_;
};

}  // namespace cloudtest
