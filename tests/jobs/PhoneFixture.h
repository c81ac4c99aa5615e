/*
 * Provides the shared ground for phone tests: a small hand-built scene in which outside effects
 * are replaced by values and lists the test controls. A test calls Build first, since it fills the
 * raw pointers that the other helpers dereference. It then sets up state through the record or the
 * public members, moves time on with RunFor, and reads results back from the same objects. Battery
 * level, job price and opened pages pass through callbacks bound to the fixture, so a test can
 * change the inputs between frames and inspect the requests afterwards.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "bike/BikeController.h"
#include "bike/ControlHub.h"
#include "economy/CoinSystem_Save.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/loop/World.h"
#include "engine/scene/Ref.h"
#include "engine/text/Culture.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/Interface.h"
#include "game/MensagemUniversal.h"
#include "jobs/CelularBehaviour.h"
#include "save/CloudVariables.h"
#include "world/GPS.h"

// A game scene with what the phone touches: the record, the registry with the phone's texts, the
// popup, the wallet, the riding input, a GPS without a graph, the rider at the origin, the
// motorcycle and its tow point, and the phone itself with a fixed battery and a job seam.
class PhoneFixture : public ::testing::Test {
protected:
    using Place = engine::Ref<engine::Transform>;

    // The current culture is static state shared by the whole process, so the destructor resets
    // it; otherwise the Brazilian setting would carry over into tests that run later.
    PhoneFixture() { engine::Culture::SetCurrent(engine::Culture::FromLocaleName("pt_BR.UTF-8")); }
    ~PhoneFixture() override { engine::Culture::ResetCurrent(); }

    // Builds the scene; `prepare` may change the record before anything starts.
    void Build(const std::function<void(Save::DadosSave&)>& prepare = {}) {
        world.BuildScene("game", [&](engine::Scene& s) {
            engine::Object* sys = s.CreateObject("Sistemas");
            cv = sys->AddComponent<Save::CloudVariables>();
            // Runs while the record is the only component added, so the components created after
            // it meet the changed values. An empty function tests false, and then the record keeps
            // its defaults.
            if (prepare) prepare(cv->dadosSaves);
            ui = sys->AddComponent<Interface>();
            sys->AddComponent<MensagemUniversal>();
            engine::Object* popup = s.CreateObject("Popup");
            ui->msgUniversalUI.ObjetoMensagem = engine::Ref<engine::Object>(popup);
            message = s.CreateObject("Texto", &popup->transform())->AddComponent<engine::Text>();
            ui->msgUniversalUI.TextoMensagem = engine::Ref<engine::Text>(message);
            wallet = sys->AddComponent<CoinSystem_Save>();
            // Reports success without writing anything, so wallet changes stay in memory.
            wallet->save = [] { return true; };
            hub = sys->AddComponent<ControlHub>();
            gps = s.CreateObject("GPS")->AddComponent<GPS>();

            player = &s.CreateObject("Player")->transform();
            ui->componentes.player = Place(player);
            engine::Object* moto = s.CreateObject("Moto");
            bike = moto->AddComponent<BikeController>();
            motoRoot = &moto->transform();
            // The motorcycle stands 40 units from the rider and the tow point about 301 (300 along
            // x, 20 along z), so distances to the two are easy to tell apart.
            motoRoot->SetPosition({40, 0, 0});
            ui->componentes.moto = Place(motoRoot);
            towPoint = &s.CreateObject("Reboque")->transform();
            towPoint->SetPosition({-300, 0, 20});
            ui->componentes.pontoDoReboque = Place(towPoint);

            Classes::Celular& c = ui->celular;
            // The list holds the addresses of the fields, so the assignment fills the fields
            // themselves. Each one gets a Text of its own, and a write to one can't show up in
            // another.
            for (auto* field :
                 {&c.txt_porcentagemBateria, &c._creditostxt, &c.txtLucro, &c.nome, &c.valorDoEmprestimo,
                  &c.devendoEmprestimo, &c.valorEats, &c.mensagemEats, &c.valorCedex, &c.mensagemCedex,
                  &c.valorIMotoTaxi, &c.mensagemIMotoTaxi, &c.txtValorUB})
                *field = engine::Ref<engine::Text>(s.CreateObject("texto")->AddComponent<engine::Text>());
            c.img_bateria =
                engine::Ref<engine::Image>(s.CreateObject("bateria")->AddComponent<engine::Image>());
            c.roleta = engine::Ref<engine::RectTransform>(
                s.CreateObject("roleta")->AddComponent<engine::RectTransform>());
            auto* sound = s.CreateObject("som")->AddComponent<engine::AudioSource>();
            // 4410 samples at 44100 per second last 0.1 s; with looping on, the sound doesn't end
            // by itself after that time.
            sound->clip = engine::AudioClip::Create("roleta", std::vector<float>(4410, 0.1f), 44100);
            sound->loop = true;
            c.somRoleta = engine::Ref<engine::AudioSource>(sound);
            // Panels start inactive, so one found active later was opened by the code under test.
            for (auto* field : {&c.buttonAceitar, &c.primeiraTela, &c.segundaTela, &c.terceiraTela,
                                &c.panelEmprestimo, &c.panelCobrancaUB, &c.buttonAssistirVideo})
                *field = Hidden(s, "painel");
            Classes::Controles& k = ui->controles;
            for (auto* field : {&k.controlesSetas, &k.controlesGuidao, &k.controlesInclinacao})
                *field = Hidden(s, "controles");
            for (auto* field :
                 {&k.toggleSetas, &k.toggleGuidao, &k.toggleInclinacao, &ui->qualidades.toggleBaixa,
                  &ui->qualidades.toggleMedia, &ui->qualidades.toggleAlta})
                *field =
                    engine::Ref<engine::Toggle>(s.CreateObject("toggle")->AddComponent<engine::Toggle>());

            phone = sys->AddComponent<CelularBehaviour>();
            // Reads the member at each call, so a new value assigned by a test counts from the
            // next call on.
            phone->bateria = [this] { return battery; };
            phone->pedirTrabalho = [this](Trabalhos::Works kind) {
                jobsAsked.push_back(kind);
                return jobPrice;
            };
            phone->abrirPagina = [this](const std::string& url) { opened.push_back(url); };
        });
        // A frame of zero length lets the components run once before the test body without moving
        // the clock forward.
        world.Frame(0.0f);
    }

    engine::Ref<engine::Object> Hidden(engine::Scene& s, const char* name) {
        engine::Object* o = s.CreateObject(name);
        o->SetActive(false);
        return engine::Ref<engine::Object>(o);
    }

    // A place of a GPS list at `at`.
    Place AddPlace(std::vector<Place>& list, const std::string& name, engine::Vector3 at) {
        engine::Object* o = world.scene().CreateObject(name);
        o->transform().SetPosition(at);
        list.push_back(Place(&o->transform()));
        // Returned by value, so the caller's copy outlives a reallocation of the list by a later
        // push_back.
        return list.back();
    }

    void RunFor(float seconds, float dt = 0.02f) {
        // Whole frames only, so the end can be overshot: 0.05 s at 0.02 takes three frames, 0.06
        // s. The slack of 1e-4 stops a rounding error in the summed time from adding an extra
        // frame. With a positive duration, dt must be above zero or the loop doesn't end.
        const float end = world.time.time() + seconds;
        while (world.time.time() < end - 1e-4f) world.Frame(dt);
    }

    bool MessageShown() const { return ui->msgUniversalUI.ObjetoMensagem->activeSelf(); }
    float money() const { return cv->dadosSaves.dadosPlayer.VombroCoin; }
    // A reference into the live record: writing through it changes what the game components read.
    Save::DadosPlayer& record() { return cv->dadosSaves.dadosPlayer; }

    engine::World world;
    // These pointers don't own anything: the objects belong to the scene in the world and are null
    // until Build has run.
    Save::CloudVariables* cv = nullptr;
    Interface* ui = nullptr;
    engine::Text* message = nullptr;
    CoinSystem_Save* wallet = nullptr;
    ControlHub* hub = nullptr;
    GPS* gps = nullptr;
    BikeController* bike = nullptr;
    engine::Transform* player = nullptr;
    engine::Transform* motoRoot = nullptr;
    engine::Transform* towPoint = nullptr;
    CelularBehaviour* phone = nullptr;

    float battery = 0.8f;
    float jobPrice = 0.0f;
    // Kept in call order with repeats, so both the number and the sequence of requests can be
    // checked.
    std::vector<Trabalhos::Works> jobsAsked;
    std::vector<std::string> opened;
};
