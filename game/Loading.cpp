/*
 * Start schedules one call that deactivates the whole object.
 */
#include "game/Loading.h"

#include "engine/scene/Object.h"

void Loading::Start() { Invoke(&Loading::desativar, time); }

void Loading::desativar() { gameObject().SetActive(false); }
