#pragma once

#include "bike/BikeController.h"
#include "bike/Modificacoes_Bike.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/Classes.h"

namespace engine {
class Collider;
}

// The trigger volume on a motorcycle's tail. While the tail drags on asphalt at speed with the
// rider on, every physics step wears the tail and adds to the scrape's earnings, shown as a running
// total and paid through the wallet when the tail leaves the road. A tail worn out breaks: the
// broken tail is fitted in its place and the lost one must be bought again.
class RabetaColision : public engine::Component {
public:
    static constexpr float kMinSpeed = 5.0f;     // km/h; at or below it nothing pays
    static constexpr float kPayPerStep = 0.15f;  // per physics step and asphalt body
    static constexpr float kBrokenPanelSeconds = 4.0f;

    engine::Ref<BikeController> scriptBike;
    engine::Ref<Modificacoes_Bike> modificacoes_Bike;
    engine::Ref<engine::AudioSource> SomArrastandoRabeta;  // looping
    engine::Ref<engine::AudioSource> SomRabetaQuebrando;

    // The volume only takes part in the physics while a rider sits on its motorcycle: without one
    // no step can scrape, and a tail lying on the road after a fall is paid when the rider comes
    // off, as if it had left the road.
    void FixedUpdate() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    // A tail that goes away (the motorcycle destroyed or put away) in the middle of a scrape gets
    // its exit step: the scrape is paid and the panel hidden, as if it had left the road. The
    // physics reports no exit for a volume that no longer exists.
    void OnDisable() override;
    void OnDestroy() override;

    // One step of scraping against one body; bodies not tagged "Asfalto" do nothing.
    void Arrastar(const engine::Object& body);
    // The tail left a body (any body): stop the sound and pay the scrape.
    void Sair();
    void AcabouRabeta();
    void QuebrouRabeta();
    void PagarVombroCoinRabeta();

    // The scraping record: the registry's, or this tail's own without a registry.
    Classes::SistemaArrastarRabeta& Registro();
    // Whether the tail touched asphalt since it last left a body.
    bool arrastando() const { return arrastando_; }

private:
    bool TailBroken() const;
    bool PanelShown();
    void ShowPanel(bool shown);
    void ResumeScrapeSound();
    engine::Collider* Volume();

    Classes::SistemaArrastarRabeta own_;  // without a registry (tests, tools)
    bool ownPanelShown_ = false;
    bool arrastando_ = false;
};
