#include "game/InteracoesPerson.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "game/GameManager.h"
#include "rider/DriveVehicle.h"

void InteracoesPerson::OnTriggerEnter(engine::Collider& other) {
    // A rider on (or getting on) a motorcycle opens no place on foot.
    if (DriveVehicle::Instance && DriveVehicle::Instance->gettingOnBike) return;
    if (GameManager::Instance)
        GameManager::Instance->InteracaoPersonagem(gameObject().tag, other.gameObject().tag, "Enter");
}

void InteracoesPerson::OnTriggerExit(engine::Collider& other) {
    if (GameManager::Instance)
        GameManager::Instance->InteracaoPersonagem(gameObject().tag, other.gameObject().tag, "Exit");
}
