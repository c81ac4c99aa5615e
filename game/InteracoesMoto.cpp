/*
 * Reports trigger contacts of its own object to the game manager as both tags plus "Enter" or
 * "Exit"; with no manager the contact is dropped.
 */
#include "game/InteracoesMoto.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "game/GameManager.h"

void InteracoesMoto::OnTriggerEnter(engine::Collider& other) {
    if (GameManager::Instance)
        GameManager::Instance->InteracaoPersonagem(gameObject().tag, other.gameObject().tag, "Enter");
}

void InteracoesMoto::OnTriggerExit(engine::Collider& other) {
    if (GameManager::Instance)
        GameManager::Instance->InteracaoPersonagem(gameObject().tag, other.gameObject().tag, "Exit");
}
