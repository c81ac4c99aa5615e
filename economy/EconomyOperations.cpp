/*
 * Makes nine of the wallet's public methods callable by name, each string being the class name, a
 * dot and the method name.
 */
#include "economy/EconomyOperations.h"

#include "economy/CoinSystem_Save.h"
#include "engine/automation/Operations.h"

// The strings stand apart from the symbols, so renaming a method leaves its string as it was.
// PayFor, which takes a callback, has no name here.
void RegisterEconomyOperations(engine::Operations& ops) {
    ops.Add<&CoinSystem_Save::AdicionarVombroCoin>("CoinSystem_Save.AdicionarVombroCoin");
    ops.Add<&CoinSystem_Save::RemoverVombroCoin>("CoinSystem_Save.RemoverVombroCoin");
    ops.Add<&CoinSystem_Save::GetVombroCoin>("CoinSystem_Save.GetVombroCoin");
    ops.Add<&CoinSystem_Save::GetVombroCoinInsuficiente>("CoinSystem_Save.GetVombroCoinInsuficiente");
    ops.Add<&CoinSystem_Save::AdicionarEmprestimo>("CoinSystem_Save.AdicionarEmprestimo");
    ops.Add<&CoinSystem_Save::RemoverEmprestimo>("CoinSystem_Save.RemoverEmprestimo");
    ops.Add<&CoinSystem_Save::GetEmprestimo>("CoinSystem_Save.GetEmprestimo");
    ops.Add<&CoinSystem_Save::AtualizarTextsVombroCoin>("CoinSystem_Save.AtualizarTextsVombroCoin");
    ops.Add<&CoinSystem_Save::ChamarSave>("CoinSystem_Save.ChamarSave");
}
