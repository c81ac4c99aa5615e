/*
 * Binds pump, counter and house methods to text names in an operations table, so a caller holding
 * only a name can run them. The methods are registered directly, while the fuel setter is a lambda
 * that answers with text: empty when the fuel was set, a message when it was refused.
 */
#include "economy/PlaceOperations.h"

#include "bike/BikeController.h"
#include "economy/Loja.h"
#include "economy/PostodeGasolina.h"
#include "economy/SistemaDeCasa.h"
#include "engine/automation/Operations.h"

void RegisterPlaceOperations(engine::Operations& ops) {
    // The quoted name is the key a script uses, so renaming a method leaves scripts working as
    // long as its string stays the same.
    ops.Add<&PostodeGasolina::Entrar>("PostodeGasolina.Entrar");
    ops.Add<&PostodeGasolina::Sair>("PostodeGasolina.Sair");
    ops.Add<&PostodeGasolina::Limpar>("PostodeGasolina.Limpar");
    ops.Add<&PostodeGasolina::InputNumber>("PostodeGasolina.InputNumber");
    ops.Add<&PostodeGasolina::Bomba>("PostodeGasolina.Bomba");
    ops.Add<&PostodeGasolina::ComprarGasolina>("PostodeGasolina.ComprarGasolina");
    // The first counter item of the scene; scripts reach a given item through its button.
    ops.Add<&Loja::ComprarComCoin>("Loja.ComprarComCoin");
    ops.Add<&Loja::ComprarComVombroCoin>("Loja.ComprarComVombroCoin");
    ops.Add<&SistemaDeCasa::AtivarCasa>("SistemaDeCasa.AtivarCasa");
    ops.Add<&SistemaDeCasa::EntrarCasa>("SistemaDeCasa.EntrarCasa");
    ops.Add<&SistemaDeCasa::SairCasa>("SistemaDeCasa.SairCasa");
    ops.Add<&SistemaDeCasa::DesativarCasa>("SistemaDeCasa.DesativarCasa");
    ops.Add<&SistemaDeCasa::Dormir>("SistemaDeCasa.Dormir");
    ops.Add<&SistemaDeCasa::ReformarCasa>("SistemaDeCasa.ReformarCasa");
    ops.Add<&SistemaDeCasa::NovaCasa>("SistemaDeCasa.NovaCasa");
    ops.Add<&SistemaDeCasa::OferecerReforma>("SistemaDeCasa.OferecerReforma");
    ops.Register("BikeController.SetGasolina", {engine::OpValue::Kind::Number},
                 [](engine::World&, const std::vector<engine::OpValue>& a) -> std::string {
                     // Looked up on each run, not at registration, because the motorcycle may
                     // appear, change or be destroyed in between.
                     BikeController* bike = BikeController::Instance;
                     if (!bike || bike->destroyed())
                         return "BikeController.SetGasolina: no motorcycle in play";
                     const double litros = a[0].number();
                     // Both ends are accepted. The negated form also refuses NaN, for which both
                     // comparisons are false; `litros < 0.0 || litros > 100.0` would let it
                     // through.
                     if (!(litros >= 0.0 && litros <= 100.0))
                         return "BikeController.SetGasolina: litres must lie in 0..100";
                     bike->gasolina = static_cast<float>(litros);
                     return {};
                 });
}
