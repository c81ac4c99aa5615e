#include "economy/CoinSystem_Save.h"

#include "engine/platform/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/Interface.h"
#include "save/CloudVariables.h"

namespace {

// Switched only when it differs.
void Show(const engine::Ref<engine::Object>& o, bool shown) {
    if (o && o->activeSelf() != shown) o->SetActive(shown);
}

}  // namespace

Save::DadosPlayer* CoinSystem_Save::Player() const {
    Save::CloudVariables* cv = Save::CloudVariables::Instance;
    return cv ? &cv->dadosSaves.dadosPlayer : nullptr;
}

void CoinSystem_Save::Start() { AtualizarTextsVombroCoin(); }

void CoinSystem_Save::AdicionarVombroCoin(float valor) {
    Save::DadosPlayer* p = Player();
    if (!p) return;
    if (p->Emprestimo > 0.0f) {
        const float half = valor / 100.0f * 50.0f;
        p->VombroCoin += half;
        p->Emprestimo -= half;
        if (p->Emprestimo < 0.0f) {
            // The income paid off more than was owed: the excess comes back.
            p->VombroCoin -= p->Emprestimo;
            p->Emprestimo = 0.0f;
        }
    } else {
        p->VombroCoin += valor;
    }
    Changed();
}

void CoinSystem_Save::RemoverVombroCoin(float valor) {
    Save::DadosPlayer* p = Player();
    if (!p) return;
    p->VombroCoin -= valor;
    Changed();
}

void CoinSystem_Save::Changed() {
    AtualizarTextsVombroCoin();
    Invoke(&CoinSystem_Save::ChamarSave, kSaveDelaySeconds);
}

float CoinSystem_Save::GetVombroCoin() const {
    const Save::DadosPlayer* p = Player();
    return p ? p->VombroCoin : 0.0f;
}

void CoinSystem_Save::GetVombroCoinInsuficiente() {
    if (!Interface::Instance) return;
    Show(Interface::Instance->vombroCoinUI.VombroCoinInsuficiente, true);
    StartCoroutine(EsconderAviso());
}

engine::Routine CoinSystem_Save::EsconderAviso() {
    co_await engine::Wait{kNoticeSeconds};
    if (Interface::Instance) Show(Interface::Instance->vombroCoinUI.VombroCoinInsuficiente, false);
}

void CoinSystem_Save::AdicionarEmprestimo(float valor) {
    Save::DadosPlayer* p = Player();
    if (!p) return;
    p->Emprestimo += valor;
    p->VombroCoin += valor;
    AtualizarTextsVombroCoin();
}

void CoinSystem_Save::RemoverEmprestimo(float valor) {
    if (Save::DadosPlayer* p = Player()) p->Emprestimo -= valor;
}

float CoinSystem_Save::GetEmprestimo() const {
    const Save::DadosPlayer* p = Player();
    return p ? p->Emprestimo : 0.0f;
}

void CoinSystem_Save::AtualizarTextsVombroCoin() {
    if (!Interface::Instance) return;
    const std::string text = engine::NumberFormat::Format(GetVombroCoin(), "N");
    for (const engine::Ref<engine::Text>& label : Interface::Instance->vombroCoinUI.VombroCoin_Text)
        if (label) label->text = text;
}

void CoinSystem_Save::ChamarSave() {
    bool saved = false;
    if (save) {
        saved = save();
    } else if (GameManager::Instance) {
        saved = GameManager::Instance->Save();
    } else {
        return;  // nothing in the scene saves: a test or a tool
    }
    if (saved || retrying_) return;
    // The balance in the record is the truth; the file still holds the last good save. Keep
    // trying, so a disk that comes back does not leave the two apart until the next change.
    retrying_ = true;
    engine::Log::Line("wallet: the save after a change of money failed; trying again in 5 s");
    Invoke(
        [this] {
            retrying_ = false;
            ChamarSave();
        },
        kSaveRetrySeconds);
}

bool CoinSystem_Save::PayFor(float price, const std::function<bool()>& deliver) {
    Save::DadosPlayer* p = Player();
    if (!p) return false;
    if (p->VombroCoin < price) {
        GetVombroCoinInsuficiente();
        return false;
    }
    p->VombroCoin -= price;
    if (deliver && !deliver()) {
        p->VombroCoin += price;  // put back as taken: it never was income, so no loan repayment
        AtualizarTextsVombroCoin();
        return false;
    }
    Changed();
    return true;
}
