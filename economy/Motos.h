#pragma once
#include <string>

#include "engine/scene/Prefab.h"

// One model of the dealer's catalogue. Not the save record's model enumeration: `id` is what the
// record's IdDaMoto stores, while the motorcycle built from `modelo` carries its own enumeration
// value, which picks the record of its parts.
struct Motos {
    int id = 0;
    std::string nome;          // shown to the player
    int cilindradas = 0;       // engine size in cc; the catalogue is sorted by it
    int nivel = 0;             // level needed to buy it
    float valor = 0.0f;        // price
    bool comprada = false;     // owned
    engine::Prefab modelo;     // builds the motorcycle in the scene
    std::string spriteDaMoto;  // picture on the buttons and the detail panel

    // Smaller displacement first.
    bool operator<(const Motos& other) const { return cilindradas < other.cilindradas; }
};
