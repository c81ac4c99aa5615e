/*
 * Keeps the rider's clothes in two independent places: colours on four shared materials, and worn
 * ids in the save record reached through CloudVariables. Setting a colour does not touch the
 * record and setting an id does not change the look, so a caller wanting both makes both calls.
 * Update notices a change of body and has its tree dressed by part name.
 */
#include "economy/SaveInformacoesPlayer.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/Interface.h"
#include "save/CloudVariables.h"

namespace {

Save::DadosPlayer* Player() {
    Save::CloudVariables* cv = Save::CloudVariables::Instance;
    return cv ? &cv->dadosSaves.dadosPlayer : nullptr;
}

// The member pointer picks the field, so the getters share one null check. Without a record this
// gives 0, the same as a stored id of 0, and Write drops the value.
int Read(int Save::DadosPlayer::*field) {
    const Save::DadosPlayer* p = Player();
    return p ? p->*field : 0;
}

void Write(int Save::DadosPlayer::*field, int id) {
    if (Save::DadosPlayer* p = Player()) p->*field = id;
}

// Walks the whole tree, going on below a matched part as well. Names must match exactly; other
// parts keep their material. Parts receive the shared material itself, so a later colour change
// needs no new walk.
void DressUnder(engine::Transform& t, const SaveInformacoesPlayer& who) {
    const std::string& name = t.gameObject().name;
    const std::shared_ptr<engine::Material>* m = nullptr;
    if (name == SaveInformacoesPlayer::kCamisa) m = &who.materialCamisa;
    else if (name == SaveInformacoesPlayer::kShorts) m = &who.materialShorts;
    else if (name == SaveInformacoesPlayer::kSapato) m = &who.materialSapato;
    else if (name == SaveInformacoesPlayer::kCapacete) m = &who.materialCapacete;
    if (m) {
        if (auto* r = t.gameObject().GetComponent<engine::MeshRenderer>()) r->SetSharedMaterial(*m);
    }
    for (engine::Transform* c : t.children()) DressUnder(*c, who);
}

}  // namespace

// Created up front because the colour setters dereference the materials without a null check.
SaveInformacoesPlayer::SaveInformacoesPlayer()
    : materialCamisa(engine::Material::Create("Camisa")),
      materialShorts(engine::Material::Create("Short")),
      materialSapato(engine::Material::Create("Sapato")),
      materialCapacete(engine::Material::Create("Capacete")) {}

void SaveInformacoesPlayer::setCamisa(engine::Color texture) { materialCamisa->color = texture; }
void SaveInformacoesPlayer::setShorts(engine::Color texture) { materialShorts->color = texture; }
void SaveInformacoesPlayer::setSapato(engine::Color texture) { materialSapato->color = texture; }
void SaveInformacoesPlayer::setCapacete(engine::Color texture) { materialCapacete->color = texture; }

void SaveInformacoesPlayer::setIdCamisa(int id) { Write(&Save::DadosPlayer::IdCamisa, id); }
void SaveInformacoesPlayer::setIdShorts(int id) { Write(&Save::DadosPlayer::IdShort, id); }
void SaveInformacoesPlayer::setIdSapato(int id) { Write(&Save::DadosPlayer::IdSapato, id); }
void SaveInformacoesPlayer::setIdCapacete(int id) { Write(&Save::DadosPlayer::IdCapacete, id); }
int SaveInformacoesPlayer::getIdCamisa() const { return Read(&Save::DadosPlayer::IdCamisa); }
int SaveInformacoesPlayer::getIdShorts() const { return Read(&Save::DadosPlayer::IdShort); }
int SaveInformacoesPlayer::getIdSapato() const { return Read(&Save::DadosPlayer::IdSapato); }
int SaveInformacoesPlayer::getIdCapacete() const { return Read(&Save::DadosPlayer::IdCapacete); }

void SaveInformacoesPlayer::Vestir(engine::Transform& root) const { DressUnder(root, *this); }

void SaveInformacoesPlayer::Update() {
    Interface* ui = Interface::Instance;
    engine::Transform* body = ui ? ui->componentes.malhaPersonagem.get() : nullptr;
    // Dresses each new body once instead of every frame. Parts added later under the same body are
    // not noticed here and need their own Vestir call.
    if (!body || body == dressed_.get()) return;
    Vestir(*body);
    dressed_ = engine::Ref<engine::Transform>(body);
}
