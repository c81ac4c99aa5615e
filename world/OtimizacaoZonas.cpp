/*
 * Keeps renderers on only for the rider's current zone and its neighbours. The set-up commands
 * build on each other: AdicionarScriptZona fills _zonas, which the other commands walk, and
 * AdicionarRigidBody also needs the renderer lists that AdicionarFilhos collects. During play,
 * each check clears the ativo flags, moves zonaAtual, marks the zones to draw and then hides the
 * rest.
 */
#include "world/OtimizacaoZonas.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "world/Zona.h"

void OtimizacaoZonas::AdicionarScriptZona() {
    for (const auto& o : _gameObjects) {
        if (o && !o->GetComponent<Zona>()) o->AddComponent<Zona>();
    }
    // The list is rebuilt from the whole scene, so it also picks up zones on objects outside
    // _gameObjects, and a second run adds no duplicates.
    _zonas.clear();
    for (const auto& o : gameObject().scene().objects()) {
        if (o->destroyed()) continue;
        for (Zona* z : o->GetComponents<Zona>()) _zonas.emplace_back(z);
    }
}

void OtimizacaoZonas::AdicionarFilhos() {
    for (const auto& z : _zonas) {
        if (z) z->CarregarObjetosFilhos();
    }
}

void OtimizacaoZonas::AdicionarVizinhos() {
    for (const auto& z : _zonas) {
        if (z) z->CarregarVizinhas(_valorDistancia);
    }
}

void OtimizacaoZonas::AdicionarRigidBody() {
    for (const auto& z : _zonas) {
        if (!z) continue;
        for (const auto& r : z->objetosFilhos) {
            if (!r) continue;
            engine::Object& o = r->gameObject();
            // An existing body only loses gravity and keeps its kinematic setting; an object with
            // just a collider gets a new kinematic body.
            if (auto* body = o.GetComponent<engine::Rigidbody>()) {
                body->SetUseGravity(false);
            } else if (o.GetComponent<engine::Collider>()) {
                o.AddComponent<engine::Rigidbody>()->SetKinematic(true);
            }
        }
    }
}

void OtimizacaoZonas::Start() { Invoke(&OtimizacaoZonas::IniciarVerificação, 2.0f); }

void OtimizacaoZonas::IniciarVerificação() {
    zonaAtual = _zonas.empty() ? engine::Ref<Zona>() : _zonas.front();
    ClearActive();
    // This only chooses the zone; renderers are first switched by ChecarDistancia, a second later.
    FindNearest();
    InvokeRepeating(&OtimizacaoZonas::ChecarDistancia, 1.0f, 1.0f);
}

void OtimizacaoZonas::ChecarDistancia() {
    ClearActive();
    FindNearest();
    if (Zona* current = zonaAtual.get()) {
        current->ativo = true;
        current->AtivarObjetosFilhos();
        for (const auto& v : current->vizinhas) {
            if (!v) continue;
            v->ativo = true;
            v->AtivarObjetosFilhos();
        }
    }
    // Hiding waits until all the flags are set, so a zone that stays active is not switched off
    // and on again. With no current zone, all of them are hidden.
    for (const auto& z : _zonas) {
        if (z && !z->ativo) z->DesativarObjetosFilhos();
    }
}

void OtimizacaoZonas::FindNearest() {
    if (!_player) return;
    const engine::Vector3 rider = _player->position();
    // The 0 is never compared: without a current zone, the first live one is taken and sets best.
    // With the current zone 80 away, another at 80 changes nothing, but one at 60 takes over.
    float best = zonaAtual ? engine::Vector3::Distance(rider, zonaAtual->transform().position()) : 0.0f;
    for (const auto& z : _zonas) {
        if (!z) continue;
        const float d = engine::Vector3::Distance(rider, z->transform().position());
        if (!zonaAtual || d < best) {
            zonaAtual = z;
            best = d;
        }
    }
}

void OtimizacaoZonas::ClearActive() {
    for (const auto& z : _zonas) {
        if (z) z->ativo = false;
    }
}
