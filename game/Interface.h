#pragma once
#include "engine/scene/Component.h"
#include "game/Classes.h"

// The UI registry: every on-screen element and marker the logic touches, one record per screen.
// Filled by the scene builder; read by everybody through Interface::Instance.
class Interface : public engine::SingleInstance<Interface> {
public:
    Classes::ComandosDaMoto comandosDaMoto;
    Classes::Controles controles;
    Classes::Qualidades qualidades;
    Classes::Componentes componentes;
    Classes::Vitalidade vitalidade;
    Classes::VombroCoinUI vombroCoinUI;
    Classes::Celular celular;
    Classes::Posto_Gasolina postoDeGasolina;
    Classes::LojaDeRoupa lojaDeRoupa;
    Classes::Oficina oficina;
    Classes::Casa casa;
    Classes::DestinosGPS targetGPS;
    Classes::CanvasFundo canvasFundo;
    Classes::SistemaArrastarRabeta sistemaArrastarRabeta;
    Classes::MsgUniversalUI msgUniversalUI;
    Classes::HospitalUI hospitalUI;
    Classes::BarraquinhaDeLancheUI barraquinhaDeLancheUI;
    Classes::SistemaDeTrabalho sistemaDeTrabalhoUI;

    // Keeps componentes.malhaPersonagem on the rider model tagged "Person".
    void Update() override;
};
