#pragma once
#include <functional>

#include "engine/scene/Component.h"
#include "save/DadosSave.h"
#include "save/Motos.h"

namespace Save {

// Holds the live save record for the whole run; survives scene changes. Loading replaces
// dadosSaves whole, so nobody keeps a reference to a nested record across a load.
class CloudVariables : public engine::SingleInstance<CloudVariables> {
public:
    DadosSave dadosSaves;

    // Asks the save driver to save the current record. Does nothing (and logs it) when there is
    // no driver in the scene. False when the record did not reach the disk (or the cloud service).
    bool Save();

    // The record of one model in `root`; nullptr for a value outside the enumeration.
    static DadosMoto* MotoRecord(DadosSave& root, Motos moto);
    // The same on the live record. Without a holder: Get returns nullptr, Set does nothing.
    static void SetInformacoesMoto(Motos moto, const DadosMoto& dadosMoto);
    static DadosMoto* GetInformacoesMoto(Motos moto);
};

}  // namespace Save
