#pragma once
#include <string>

// What a state snapshot shows of the dressing room, read from the live store; empty without one.
struct StoreSnapshot {
    bool present = false;         // a store exists in the scene
    bool open = false;            // store.open: the dressing room is open
    bool wardrobe = false;        // store.wardrobe: opened at the house's wardrobe
    std::string tipo;             // store.tipo: the category shown
    std::string chosen;           // store.chosen: the category of the item chosen, "" for none
    int id = 0;                   // store.id: the item chosen last
    bool buy = false;             // store.buy: the buy button shows
    std::string helmet;           // store.helmet: the helmet shown on the rider's head, "" for none
    bool enter = false;           // store.enter: the store's enter button shows
    bool wardrobe_enter = false;  // store.wardrobe_enter: the wardrobe's enter button shows

    static StoreSnapshot Read();
};
