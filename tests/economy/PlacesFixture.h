#pragma once
#include <string>

#include "bike/BikeController.h"
#include "economy/CoinSystem_Save.h"
#include "engine/loop/World.h"
#include "engine/scene/Ref.h"
#include "engine/text/Culture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Interface.h"
#include "game/MensagemUniversal.h"
#include "rider/PersonVitalidade.h"
#include "save/CloudVariables.h"

// A small game scene for the places that take money: the record, the registry with the popup, the
// wallet (saves always succeed), a motorcycle and the vitals, held still (switched off) so only
// the place under test changes them. `extra` adds the place's own objects.
class PlacesFixture {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    template <class Extra>
    void Build(Extra extra) {
        engine::Culture::SetCurrent(engine::Culture::FromLocaleName("pt_BR.UTF-8"));
        world.BuildScene("game", [this, &extra](engine::Scene& s) {
            sys = s.CreateObject("Sistemas");
            cv = sys->AddComponent<Save::CloudVariables>();
            ui = sys->AddComponent<Interface>();
            sys->AddComponent<MensagemUniversal>();
            engine::Object* popup = s.CreateObject("Popup");
            popupText = popup->AddComponent<engine::Text>();
            popup->SetActive(false);
            ui->msgUniversalUI.ObjetoMensagem = engine::Ref<engine::Object>(popup);
            ui->msgUniversalUI.TextoMensagem = engine::Ref<engine::Text>(popupText);
            notice = s.CreateObject("VombroCoinInsuficiente");
            notice->SetActive(false);
            ui->vombroCoinUI.VombroCoinInsuficiente = engine::Ref<engine::Object>(notice);
            wallet = sys->AddComponent<CoinSystem_Save>();
            wallet->save = [this] {
                ++saves;
                return true;
            };
            bike = s.CreateObject("Moto")->AddComponent<BikeController>();
            vitals = sys->AddComponent<PersonVitalidade>();
            vitals->SetEnabled(false);
            extra(s);
        });
        world.Frame(0.0f);
    }
    ~PlacesFixture() { engine::Culture::ResetCurrent(); }

    void RunFor(float seconds) {
        const float end = world.time.time() + seconds;
        while (world.time.time() < end - 1e-4f) world.Frame(kFrame);
    }
    float& balance() { return cv->dadosSaves.dadosPlayer.VombroCoin; }
    // The popup's text while it shows, else empty.
    std::string popup() const { return popupText->gameObject().activeSelf() ? popupText->text : ""; }

    engine::World world;
    engine::Object* sys = nullptr;
    Save::CloudVariables* cv = nullptr;
    Interface* ui = nullptr;
    engine::Text* popupText = nullptr;
    engine::Object* notice = nullptr;
    CoinSystem_Save* wallet = nullptr;
    BikeController* bike = nullptr;
    PersonVitalidade* vitals = nullptr;
    int saves = 0;
};
