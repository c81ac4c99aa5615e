/*
 * Runs a fill as a small state machine on `abastecer`. InputNumber builds the amount as text in
 * the display itself; Bomba parses it, sets the money and fuel targets and raises the flag; Update
 * then moves both values towards their targets each frame. A fill is charged only in Encerrar,
 * which a finished run, a second press, Limpar, Sair and a vanished motorcycle all reach.
 * ComprarGasolina is a separate fixed sale that does not use the flag.
 */
#include "economy/PostodeGasolina.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "bike/BikeController.h"
#include "economy/CoinSystem_Save.h"
#include "engine/loop/World.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Object.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Text.h"
#include "game/Interface.h"

namespace {

Classes::Posto_Gasolina* Ui() {
    return Interface::Instance ? &Interface::Instance->postoDeGasolina : nullptr;
}

void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (t) t->text = s;
}

void Show(const engine::Ref<engine::Object>& o, bool shown) {
    if (o && o->activeSelf() != shown) o->SetActive(shown);
}

std::string F2(float v) { return engine::NumberFormat::Format(v, "f2"); }

}  // namespace

// Instance can be set while its object is already destroyed, so callers get null in both cases and
// need only one test.
BikeController* PostodeGasolina::Bike() {
    BikeController* b = BikeController::Instance;
    return b && !b->destroyed() ? b : nullptr;
}

// The whole text must be a number: "12,50" gives 12.5, while "12x", an empty display or a negative
// amount gives 0. from_chars also accepts "inf" and "nan", hence the isfinite test.
float PostodeGasolina::Digitado() const {
    const Classes::Posto_Gasolina* ui = Ui();
    if (!ui || !ui->valor_text) return 0.0f;
    std::string s = ui->valor_text->text;
    std::replace(s.begin(), s.end(), ',', '.');  // a display written in a comma culture
    float v = 0.0f;
    const auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (err != std::errc() || end != s.data() + s.size() || !std::isfinite(v) || v < 0.0f) return 0.0f;
    return v;
}

// The message is left alone, so Recusar and Encerrar can write theirs and still call this.
// valorCobrado is cleared even without an interface, since the next fill counts up from it.
void PostodeGasolina::ZerarDisplays() {
    if (Classes::Posto_Gasolina* ui = Ui()) {
        SetText(ui->valor_text, "0");
        SetText(ui->litros_text, "0");
    }
    valorCobrado = 0.0f;
}

void PostodeGasolina::Entrar() {
    if (Classes::Posto_Gasolina* ui = Ui()) {
        Show(ui->teclado_de_valores, true);
        Show(ui->btnEntrar, false);
    }
}

void PostodeGasolina::Sair() {
    if (Classes::Posto_Gasolina* ui = Ui()) Show(ui->teclado_de_valores, false);
    Limpar();
}

void PostodeGasolina::Limpar() {
    // What ran through the pump is paid for before the displays forget it.
    if (abastecer) Encerrar();
    ZerarDisplays();
    if (Classes::Posto_Gasolina* ui = Ui()) SetText(ui->mensagem, "Quanto deseja Abastecer?");
    abastecer = false;
}

void PostodeGasolina::InputNumber(int i) {
    Classes::Posto_Gasolina* ui = Ui();
    // During a fill the same text shows the running charge, so digits are ignored until it ends.
    if (abastecer || !ui || !ui->valor_text || i < 0 || i > 9) return;
    std::string& s = ui->valor_text->text;
    if (s == "0") s = std::to_string(i);
    else if (s.size() < kMaxDigits) s += std::to_string(i);
}

void PostodeGasolina::Bomba() {
    if (abastecer) {
        Encerrar();
        return;
    }
    BikeController* bike = Bike();
    CoinSystem_Save* wallet = CoinSystem_Save::Instance;
    Classes::Posto_Gasolina* ui = Ui();
    if (!bike || !wallet || !ui) return;
    SetText(ui->mensagem, "");
    const float a = Digitado();
    const float g = bike->gasolina;
    const float saldo = wallet->GetVombroCoin();
    const float quaseCheio = tanque - 1.0f;  // above this the tank counts as full
    valorDigitado = a;
    calculodeLitros = a / precoPorLitro;
    simulacao = a / precoPorLitro + g;
    // With 10 litres in a 20 litre tank at 4.39, typing 100 would reach about 32.78. The surplus
    // of 12.78 litres is worth about 56.10, so the fill costs 43.90, and a balance of 50 is enough
    // although 100 was typed.
    if (simulacao > tanque && g < quaseCheio) {
        // More than fits: the pump fills the tank and charges only what went in, if he has it.
        sobra = simulacao - tanque;
        troco = sobra * precoPorLitro;
        const float exato = a - troco;
        if (saldo >= exato) {
            valorExato = exato;
            litrosaAbastecer = tanque;
            calculodeLitros = valorExato / precoPorLitro;
            abastecer = true;
            return;
        }
    } else if (saldo >= a && g < quaseCheio) {
        litrosaAbastecer = std::min(simulacao, tanque);
        valorExato = a;
        abastecer = true;
        return;
    }
    // A full tank is reported ahead of a short balance when both apply.
    if (g > quaseCheio) Recusar("Tanque Cheio!");
    else if (saldo < a) Recusar("Dinheiro Insuficiente!");
}

void PostodeGasolina::Recusar(const std::string& message) {
    if (Classes::Posto_Gasolina* ui = Ui()) SetText(ui->mensagem, message);
    ZerarDisplays();
}

void PostodeGasolina::Update() {
    if (!abastecer) return;
    BikeController* bike = Bike();
    if (!bike) {
        // The motorcycle being filled is gone: what it took is still paid for.
        Encerrar();
        return;
    }
    // Each Lerp covers only a fraction of what is left, so the charge closes in on the amount
    // without a definite last step; this threshold ends the run. An amount of 0 meets it on the
    // first Update and charges nothing.
    if (valorCobrado > valorExato - kDone) {
        // The last drop: the display and the charge come to the amount, the tank with them.
        bike->gasolina = std::min(tanque, bike->gasolina + (valorExato - valorCobrado) / precoPorLitro);
        valorCobrado = valorExato;
        Encerrar();
        return;
    }
    const float t = world().time.deltaTime();
    // Fuel and money use the same `t`, so they stay in step: from 10 to 20 litres for 43.90, a `t`
    // of 0.02 adds 0.2 litres and 0.878.
    bike->gasolina = engine::Mathf::Lerp(bike->gasolina, litrosaAbastecer, t);
    valorCobrado = engine::Mathf::Lerp(valorCobrado, valorExato, t);
    if (Classes::Posto_Gasolina* ui = Ui()) {
        SetText(ui->valor_text, F2(valorCobrado));
        SetText(ui->litros_text, F2(valorCobrado / precoPorLitro));
    }
}

void PostodeGasolina::Encerrar() {
    abastecer = false;
    // Stopped early, the litres are what the money shown bought.
    if (valorCobrado < valorExato) calculodeLitros = valorCobrado / precoPorLitro;
    // Must be read before ZerarDisplays clears it. That clearing also means a repeated call finds
    // 0 and takes no more money.
    const float cobrado = valorCobrado;
    if (cobrado > 0.0f && CoinSystem_Save::Instance) CoinSystem_Save::Instance->RemoverVombroCoin(cobrado);
    if (Classes::Posto_Gasolina* ui = Ui())
        SetText(ui->mensagem,
                "Foi abastecido " + F2(calculodeLitros) + " e descontado " + F2(cobrado) + " boa viagem!");
    ZerarDisplays();
}

void PostodeGasolina::ComprarGasolina() {
    BikeController* bike = Bike();
    CoinSystem_Save* wallet = CoinSystem_Save::Instance;
    if (!bike || !wallet) return;
    // Exactly 18 litres in a 20 litre tank still passes, as 18 + 2 is not above 20.
    if (bike->gasolina + kFixedLitres > tanque) {
        Recusar("Tanque Cheio!");
        return;
    }
    wallet->PayFor(kFixedSale, [bike] {
        bike->gasolina += kFixedLitres;
        return true;
    });
}
