/*
 * Watches a motorcycle for impacts and falls, and carries its rider through being thrown and
 * getting up again. Update casts short rays ahead and behind, reads the crashed flag that
 * BikeController sets when the machine tips over, and calls ThrowRider, which starts the rest
 * timer. Once that timer is back at zero, Restart rights the machine through
 * BikeController::restart. riderThrown_ carries over from throw to restart whether there is a
 * rider to bring back.
 */
#include "bike/BikeComponents.h"

#include "bike/BikeController.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/loop/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/DATA.h"
#include "game/GameManager.h"
#include "game/Interface.h"
#include "rider/DriveVehicle.h"
#include "rider/RiderRagdoll.h"
#include "rider/ThirdPersonCharacter.h"
#include "save/CloudVariables.h"

using engine::Vector3;

void BikeComponents::Start() { Invoke(&BikeComponents::SubStart, 0.1f); }

void BikeComponents::SubStart() {
    esqueleto = engine::Ref<engine::Transform>(FindSkeleton());
    DisableRagdoll(false);
}

// Looked up every time: a body change brings a new skeleton.
engine::Transform* BikeComponents::FindSkeleton() const {
    // With a player known, the search stays inside that player and a miss gives null. The
    // world-wide search serves when there is no interface or no player.
    if (Interface* ui = Interface::Instance; ui && ui->componentes.player) {
        engine::Object* o = GameManager::FindTagIn(*ui->componentes.player, "Esqueleto");
        return o ? &o->transform() : nullptr;
    }
    engine::Object* o = world().FindWithTag("Esqueleto");
    return o ? &o->transform() : nullptr;
}

// True turns the ragdoll on, false turns it off with zero velocity. A skeleton without a
// RiderRagdoll component goes through the static Switch instead.
void BikeComponents::DisableRagdoll(bool active) {
    engine::Transform* s = FindSkeleton();
    esqueleto = engine::Ref<engine::Transform>(s);
    if (!s) return;
    // A thrown body keeps going with the motorcycle it left.
    Vector3 velocity{};
    if (const auto* bc = gameObject().GetComponent<BikeController>(); active && bc && bc->m_body)
        velocity = bc->m_body->velocity();
    if (auto* ragdoll = s->gameObject().GetComponent<RiderRagdoll>()) ragdoll->SetRagdoll(active, velocity);
    else RiderRagdoll::Switch(*s, active, velocity);
}

bool BikeComponents::ImpactRay(const engine::Transform& from, float sign, float length) const {
    const auto* bc = gameObject().GetComponent<BikeController>();
    // In the air (a wheelie) the ray points a little downwards, to still find a low obstacle.
    const Vector3 local =
        bc && bc->isFrontWheelInAir ? Vector3{0.0f, -0.25f, 1.0f}.normalized() : Vector3::forward();
    engine::RaycastHit hit;
    // A sign of -1 mirrors the whole direction, so with the front wheel up the rear ray points
    // backwards and slightly upwards.
    if (!engine::Physics::Raycast(world(), from.position(), from.TransformDirection(local) * sign, length,
                                  hit))
        return false;
    // Whatever shares the motorcycle's own root does not count as an impact.
    const engine::Transform* root = hit.root();
    return root && root != &transform().root();
}

void BikeComponents::ThrowRider() {
    auto* bc = gameObject().GetComponent<BikeController>();
    ThirdPersonCharacter* walker = ThirdPersonCharacter::Instance;
    if (walker && walker->transform().parent() && crashSound) crashSound->Play();
    if (DriveVehicle* dv = DriveVehicle::Instance) dv->Crash(bc ? bc->bikeSpeed * 0.5f : 0.0f);
    DisableRagdoll(true);
    if (DriveVehicle* dv = DriveVehicle::Instance) dv->WatchBody(true);
    if (walker && walker->m_Animator) walker->m_Animator->SetEnabled(false);
    // Needed after a ray hit, when the machine may still be upright: Update calls Restart only
    // while crashed is set.
    if (bc) bc->crashed = true;
    timer = RestTime;
    riderThrown_ = true;
}

void BikeComponents::Update() {
    auto* bc = gameObject().GetComponent<BikeController>();
    if (!bc) return;
    if (timer != 0.0f) timer = engine::Mathf::MoveTowards(timer, 0.0f, world().time.deltaTime());
    if (eventPoint && bc->bikeSpeed > kFrontThrowKmh && bc->naMoto &&
        ImpactRay(*eventPoint, 1.0f, kFrontRayMetres))
        ThrowRider();
    if (eventPointRear && bc->bikeSpeed > kRearThrowKmh && bc->naMoto &&
        ImpactRay(*eventPointRear, -1.0f, kRearRayMetres))
        ThrowRider();
    if (bc->crashed && bc->naMoto) ThrowRider();
    // ThrowRider comes before this test so that the timer is already running. A fall with nobody
    // aboard leaves it at zero, and the machine is righted in the same update.
    if (timer == 0.0f && bc->crashed) Restart(*bc);
    if (bc->crashed && riderThrown_) Cry();
}

void BikeComponents::Restart(BikeController& bc) {
    const bool thrown = riderThrown_;
    riderThrown_ = false;
    // A motorcycle that fell without its rider is only stood up: the rider, in a shop or on foot
    // somewhere, is left as he is.
    if (!thrown) {
        bc.restart();
        return;
    }
    DriveVehicle* dv = DriveVehicle::Instance;
    ThirdPersonCharacter* walker = ThirdPersonCharacter::Instance;
    // Read before the ragdoll is switched off, while the body still lies where it fell.
    const Vector3 lying = dv ? dv->BodyRestingPoint() : Vector3{};
    if (walker && walker->m_Animator) walker->m_Animator->SetEnabled(true);
    DisableRagdoll(false);
    bc.restart();
    if (dv) {
        dv->ComponentsStatus(true);
        dv->Crash(0.0f);  // the fall was charged when he was thrown
        // He gets up where his body came to rest.
        dv->transform().SetPosition(lying);
        dv->WatchBody(false);
    }
}

// Runs on each update while the thrown rider lies there, so a new cry starts once the last one has
// ended.
void BikeComponents::Cry() {
    ThirdPersonCharacter* walker = ThirdPersonCharacter::Instance;
    if (!walker || !walker->m_AudioSource || walker->m_AudioSource->isPlaying()) return;
    std::string genero = "M";
    if (const DATA* registry = DATA::Instance; registry && Save::CloudVariables::Instance) {
        const int id = Save::CloudVariables::Instance->dadosSaves.dadosPlayer.IdPersonagem;
        for (const Personagem& p : registry->personagems)
            if (p.id == id) genero = p.Genero;
    }
    // "M" also stands when there is no registry, no save or no matching character. Any other value
    // picks the F list.
    const auto& clips = genero == "M" ? deathSoundClips_M : deathSoundClips_F;
    if (clips.empty()) return;
    walker->m_AudioSource->clip =
        clips[static_cast<size_t>(world().random.Range(0, static_cast<int>(clips.size())))];
    walker->m_AudioSource->Play();
}
