#include "economy/CounterPanel.h"

#include "engine/scene/Object.h"

void CounterPanel::Abrir() {
    if (panel && !panel->activeSelf()) panel->SetActive(true);
}

void CounterPanel::Fechar() {
    if (panel && panel->activeSelf()) panel->SetActive(false);
}

void CounterPanel::Update() {
    if (panel && panel->activeSelf() && (!entry || !entry->activeInHierarchy())) Fechar();
}
