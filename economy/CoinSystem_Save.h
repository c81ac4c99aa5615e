#pragma once
#include <functional>

#include "engine/scene/Component.h"
#include "engine/schedule/Routine.h"

namespace Save {
struct DadosPlayer;
}

// The wallet: the only place that changes the balance (`VombroCoin`) and the loan still owed
// (`Emprestimo`), both kept in the live save record. Income repays an open loan by half, every
// money label is kept current, and each change of money asks for a save 0.3 s later.
class CoinSystem_Save : public engine::SingleInstance<CoinSystem_Save> {
public:
    static constexpr float kSaveDelaySeconds = 0.3f;
    static constexpr float kNoticeSeconds = 3.0f;
    // A save that failed is tried again this much later, until one reaches the disk.
    static constexpr float kSaveRetrySeconds = 5.0f;

    void Start() override;

    // Income: half goes to an open loan, what clears it comes back to the balance.
    void AdicionarVombroCoin(float valor);
    // Takes the amount without any check: the balance may go below zero.
    void RemoverVombroCoin(float valor);
    float GetVombroCoin() const;
    // Shows the notice of insufficient money for 3 s; each call runs its own timer.
    void GetVombroCoinInsuficiente();
    // Takes a loan: the amount is owed and reaches the balance at once.
    void AdicionarEmprestimo(float valor);
    void RemoverEmprestimo(float valor);
    float GetEmprestimo() const;
    // Writes the balance in the player's "N" format into every money label still in the scene.
    void AtualizarTextsVombroCoin();
    // The delayed save of a change of money.
    void ChamarSave();

    // A sale as one step, so money and goods never part: with a balance below `price` the notice
    // shows and nothing is taken; otherwise the price is taken and `deliver` runs. When the
    // delivery cannot go ahead (it returns false) the price is put back and no save is asked for.
    // True when the goods were delivered.
    bool PayFor(float price, const std::function<bool()>& deliver);

    // Where the save of a change of money goes; none: GameManager.Save. True when it reached the disk.
    std::function<bool()> save;

private:
    engine::Routine EsconderAviso();
    Save::DadosPlayer* Player() const;
    void Changed();

    bool retrying_ = false;  // a retry of a failed save is waiting
};
