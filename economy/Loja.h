#pragma once
#include <string>

#include "engine/scene/Component.h"

// One item on a counter (the snack stand, the hospital): food, drink, a life or an energy refill,
// with what it restores per unit, its price and how many units a purchase gives. The counter's
// buttons set the item up and buy it.
class Loja : public engine::Component {
public:
    std::string TipoDoItem;     // "Comida", "Bebida", "Vida" or "Energia"
    float QuantoRepor = 0.0f;   // points restored per unit
    float QuantoCobrar = 0.0f;  // price of the purchase, whatever the quantity
    float Quantidade = 1.0f;    // units a purchase gives
    bool Cobrar = true;         // the item is on sale

    static constexpr float kMessageSeconds = 2.0f;

    void SetTipo(const std::string& tipo) { TipoDoItem = tipo; }
    void SetQuantoRepor(float v) { QuantoRepor = v; }
    void SetQuantoCobrar(float v) { QuantoCobrar = v; }
    void SetQuantidade(float v) { Quantidade = v; }
    void SetCobrar(bool v) { Cobrar = v; }

    // Both buy the item: refused while the vital it restores is full, or (with the wallet's notice)
    // when the balance is below the price; otherwise the price is taken and the vital restored.
    void ComprarComCoin();
    void ComprarComVombroCoin() { ComprarComCoin(); }
};
