#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Material;
class MeshRenderer;
class Object;
}  // namespace engine

// The lamps of a motorcycle model: headlight (beam, glowing glass, colour from the bulb of the worn
// front), blinkers, hazard, brake light and the dashboard's indicator lamps. A lamp glows when its
// material's emission is on; the lamp objects themselves stay shown. The switch flags outlive the
// engine being switched off: the blinkers pause with it and the headlight comes back when it runs.
class Luzes : public engine::SingleInstance<Luzes> {
public:
    using MaterialPtr = std::shared_ptr<engine::Material>;

    int32_t Tempo = 40;                                             // blinker period in physics steps
    std::vector<MaterialPtr> LuzPiscaEsq;                           // left blinker lamps
    std::vector<MaterialPtr> LuzPiscaDir;                           // right blinker lamps
    std::vector<engine::Ref<engine::MeshRenderer>> lampadasFarois;  // bulbs: the shown one gives the colour
    std::vector<engine::Ref<engine::MeshRenderer>> vidrosFarois;    // glasses: the shown ones glow
    engine::Ref<engine::Object> LuzdoFarol;                // the beam; shown while the headlight is on
    MaterialPtr matVidros;                                 // shared glass: headlight colour on, `branco` off
    MaterialPtr branco;                                    // reference white of the dark glass
    engine::Color corFarolAtual = engine::Color::white();  // current headlight colour
    MaterialPtr Brake;                                     // brake light
    MaterialPtr setaUniversalPainel;                       // dashboard blinker arrow
    MaterialPtr farolPainel;                               // dashboard headlight lamp
    MaterialPtr neutroPainel;                              // dashboard neutral lamp
    bool boolFarol = false;                                // headlight switched on
    bool boolsetaEsquerda = false;                         // left blinker on
    bool boolsetaDireita = false;                          // right blinker on
    bool boolalerta = false;                               // hazard on
    float Contagem = 0.0f;                                 // physics steps into the blinker cycle

    // Headlight switch: ignored (the flag keeps its value) while the engine is off.
    void Ligarfarol(bool acao);
    // The blinkers and the hazard exclude one another; each switch restarts the cycle.
    void LigarSetaEsq(bool acao);
    void LigarSetaDir(bool acao);
    void LigarAlerta(bool acao);

    // The steps of the per-step routine.
    void SistPiscas();
    void PiscaDireito();
    void PiscaEsquerdo();
    void PiscaAlerta();

    void FixedUpdate() override;

private:
    // Colours the shown glasses and the beam, and lights or darkens the headlight's glass, beam,
    // dashboard lamp and shared glass material.
    void ApplyHeadlight(bool on);
    void FollowBulbColour();
    void DropHeadlightOnBlindFront();
    // One blink step of the given lamps (count up, glow past half the period, dark at its end).
    void Blink(bool left, bool right);
    void SetBeamShown(bool shown);
    bool BeamShown() const;
};
