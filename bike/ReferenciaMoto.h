#pragma once
#include <functional>

#include "engine/scene/Component.h"

// Connects the riding switches of the HUD (Interface::comandosDaMoto) to the current motorcycle.
class ReferenciaMoto : public engine::SingleInstance<ReferenciaMoto> {
public:
    void Ligarfarol();
    void LigarSetaEsq();
    void LigarSetaDir();
    void LigarAlerta();
    // Engine key: on starts the engine (and its start-up sound), off only clears `ligada`.
    void LigarMoto();
    // Makes the five switches show the state of the motorcycle being mounted.
    void getOnBike();

    // Seam for the lamps and the engine sound, which are not part of this build yet: the lamp
    // controller and the engine-sound component plug their operations in here when they exist.
    // Unset hooks do nothing, and unset lamp states read as off.
    struct Hooks {
        std::function<void(bool)> Ligarfarol, LigarSetaEsq, LigarSetaDir, LigarAlerta;
        std::function<bool()> boolFarol, boolsetaEsquerda, boolalerta, boolsetaDireita;
        std::function<void()> LigarMotoSom;  // the engine's start-up sound and state
    };
    static inline Hooks hooks;
};
