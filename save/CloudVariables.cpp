/*
 * Hands saving to the scene's save driver and turns a model value into a pointer to its nested
 * record. Both static accessors share that one lookup and work on the current instance's
 * dadosSaves, so they change or expose memory only; neither of them calls Save.
 */
#include "save/CloudVariables.h"

#include "engine/platform/Log.h"
#include "save/CloudSaveScript.h"

namespace Save {

bool CloudVariables::Save() {
    if (!CloudSaveScript::Instance) {
        engine::Log::Line("save: no save driver in the scene; the record was not saved");
        return false;
    }
    return CloudSaveScript::Instance->SaveData();
}

DadosMoto* CloudVariables::MotoRecord(DadosSave& root, Motos moto) {
    switch (moto) {
        case Motos::Mobilete: return &root.dadosMobilete;
        case Motos::Fan125: return &root.dadosFan125;
        case Motos::Start: return &root.dadosStart;
        case Motos::Pan160: return &root.dadosPan160;
        case Motos::Tifan2016: return &root.dadosTifan2016;
        case Motos::Tifan2018: return &root.dadosTifan2018;
        case Motos::Tifan2019: return &root.dadosTifan2019;
        case Motos::Tifan2020: return &root.dadosTifan2020;
        case Motos::Hornet2010: return &root.dadosHornet2010;
        case Motos::Hornet2014: return &root.dadosHornet2014;
    }
    // Reached only by a value cast in from outside the enumeration, such as
    // static_cast<Motos>(10). SetInformacoesMoto skips the write on this null, and
    // GetInformacoesMoto hands it on to its caller.
    return nullptr;
}

void CloudVariables::SetInformacoesMoto(Motos moto, const DadosMoto& dadosMoto) {
    if (!Instance) return;
    if (DadosMoto* record = MotoRecord(Instance->dadosSaves, moto)) *record = dadosMoto;
}

DadosMoto* CloudVariables::GetInformacoesMoto(Motos moto) {
    return Instance ? MotoRecord(Instance->dadosSaves, moto) : nullptr;
}

}  // namespace Save
