#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "game/UpdateOrder.h"

class BikeController;

// The gas station's pump: the player types an amount of money on the keypad, the pump works out
// the litres at the price per litre, limits the fill to what the tank still takes, then runs its
// display up to the amount and charges what it pumped. Money is checked before pumping and taken
// exactly once, however the pump ends: finished, stopped with a second press, cleared or left.
class PostodeGasolina : public engine::SingleInstance<PostodeGasolina> {
public:
    // The station's settings (the pump catalogue may change them).
    float precoPorLitro = 4.39f;  // price of one litre
    float tanque = 20.0f;         // litres the motorcycle's tank holds
    // The keypad takes no more digits than this, so the amount stays a whole number a float holds.
    static constexpr size_t kMaxDigits = 6;
    // The pump has finished once it is this close to the amount.
    static constexpr float kDone = 0.001f;

    bool abastecer = false;         // the pump is running
    float litrosaAbastecer = 0.0f;  // fuel level the pump runs the tank up to
    float valorDigitado = 0.0f;     // amount of money typed
    float valorCobrado = 0.0f;      // amount shown on the pump display so far; charged at the end
    float calculodeLitros = 0.0f;   // litres bought, shown in the final message
    float simulacao = 0.0f;         // fuel level the typed amount would give
    float sobra = 0.0f;             // litres above what fits in the tank
    float troco = 0.0f;             // money above what fits in the tank
    float valorExato = 0.0f;        // amount the pump runs up to and charges

    void Update() override;
    int UpdateOrder() const override { return UpdateOrder::kPump; }

    void Entrar();
    void Sair();
    // Resets the displays; a pump still running is stopped and charged for what it pumped.
    void Limpar();
    // A keypad digit, appended to the amount ("0" is replaced). Ignored while pumping.
    void InputNumber(int i);
    // The pump button: starts pumping the typed amount; pressed while pumping, it stops the pump
    // and charges what was pumped.
    void Bomba();
    // A fixed sale: 2 litres for 20, when the balance holds it and the tank takes them.
    void ComprarGasolina();

    // The amount typed on the keypad: the number in `valor_text`, 0 when it holds none.
    float Digitado() const;

private:
    static constexpr float kFixedSale = 20.0f;
    static constexpr float kFixedLitres = 2.0f;

    // Ends the pump: charges what it pumped (once) and shows the final message.
    void Encerrar();
    void Recusar(const std::string& message);
    void ZerarDisplays();
    static BikeController* Bike();
};
