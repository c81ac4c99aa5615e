/*
 * Publishes the phone's actions to the automation layer under text names. Most entries bind a
 * member directly to its name; switching the screen is written out by hand because its result has
 * to be turned into an error text. Registration only fills the table it is given, and the phone
 * itself is not touched until an operation is called.
 */
#include "jobs/PhoneOperations.h"

#include "engine/automation/Operations.h"
#include "engine/ui/InputField.h"
#include "jobs/AjustesNuvem.h"
#include "jobs/CelularBehaviour.h"
#include "jobs/PainelCelular.h"

// The texts are what callers look operations up by, so renaming a member does not rename its
// operation, and changing a text breaks the scripts that use it.
void RegisterPhoneOperations(engine::Operations& ops) {
    using C = CelularBehaviour;
    ops.Add<&C::BikeInclinacao>("CelularBehaviour.BikeInclinacao");
    ops.Add<&C::BikeSeta>("CelularBehaviour.BikeSeta");
    ops.Add<&C::BikeSetaAntiga>("CelularBehaviour.BikeSetaAntiga");
    ops.Add<&C::Qualidades>("CelularBehaviour.Qualidades");
    ops.Add<&C::trabalharEats>("CelularBehaviour.trabalharEats");
    ops.Add<&C::trabalharCedex>("CelularBehaviour.trabalharCedex");
    // The text repeats the member's spelling letter for letter; callers have to use it in this
    // form.
    ops.Add<&C::trbalharIMototaxi>("CelularBehaviour.trbalharIMototaxi");
    ops.Add<&C::setDestinoCasa>("CelularBehaviour.setDestinoCasa");
    ops.Add<&C::setDestinoHospital>("CelularBehaviour.setDestinoHospital");
    ops.Add<&C::setDestinoBarraquinha>("CelularBehaviour.setDestinoBarraquinha");
    ops.Add<&C::setDestinoGaragem>("CelularBehaviour.setDestinoGaragem");
    ops.Add<&C::setDestinoPosto>("CelularBehaviour.setDestinoPosto");
    ops.Add<&C::setDestinoOficina>("CelularBehaviour.setDestinoOficina");
    ops.Add<&C::setDestinoLojaDeRoupa>("CelularBehaviour.setDestinoLojaDeRoupa");
    ops.Add<&C::setDestinoRuaDoGrau>("CelularBehaviour.setDestinoRuaDoGrau");
    ops.Add<&C::setDestinoMoto>("CelularBehaviour.setDestinoMoto");
    ops.Add<&C::finalizarGPS>("CelularBehaviour.finalizarGPS");
    ops.Add<&C::IrCasa>("CelularBehaviour.IrCasa");
    ops.Add<&C::IrGaragem>("CelularBehaviour.IrGaragem");
    ops.Add<&C::Confirmar>("CelularBehaviour.Confirmar");
    ops.Add<&C::Cancelar>("CelularBehaviour.Cancelar");
    ops.Add<&C::reboque>("CelularBehaviour.reboque");
    ops.Add<&C::IrZero>("CelularBehaviour.IrZero");
    ops.Add<&C::ShowRankLevel>("CelularBehaviour.ShowRankLevel");
    ops.Add<&C::ShowRankEntregas>("CelularBehaviour.ShowRankEntregas");
    ops.Add<&C::SeletorPersonagem>("CelularBehaviour.SeletorPersonagem");
    ops.Add<&C::youtube>("CelularBehaviour.youtube");
    ops.Add<&C::instagram>("CelularBehaviour.instagram");
    ops.Add<&C::facebook>("CelularBehaviour.facebook");
    ops.Add<&C::maisApps>("CelularBehaviour.maisApps");
    ops.Add<&C::AdicionarCreditosCasino>("CelularBehaviour.AdicionarCreditosCasino");
    ops.Add<&C::Rodar>("CelularBehaviour.Rodar");
    ops.Add<&C::RodarAte>("CelularBehaviour.RodarAte");
    ops.Add<&C::Premio>("CelularBehaviour.Premio");
    ops.Add<&C::sairCasino>("CelularBehaviour.sairCasino");
    ops.Add<&C::calcularEmprestimo>("CelularBehaviour.calcularEmprestimo");
    ops.Add<&C::aceitarEmprestimo>("CelularBehaviour.aceitarEmprestimo");
    // The account operations belong to another class than the app buttons above, and the prefix of
    // each text says which.
    ops.Add<&AjustesNuvem::CriarConta>("AjustesNuvem.CriarConta");
    ops.Add<&AjustesNuvem::Entrar>("AjustesNuvem.Entrar");
    ops.Add<&AjustesNuvem::UsarPasta>("AjustesNuvem.UsarPasta");
    ops.Add<&AjustesNuvem::DesligarNuvem>("AjustesNuvem.DesligarNuvem");
    // These four are data members, not methods, so they go through AddWidget and are reached as
    // widgets instead of being called.
    ops.AddWidget<&AjustesNuvem::servidor>("AjustesNuvem.servidor");
    ops.AddWidget<&AjustesNuvem::nome>("AjustesNuvem.nome");
    ops.AddWidget<&AjustesNuvem::senha>("AjustesNuvem.senha");
    ops.AddWidget<&AjustesNuvem::pasta>("AjustesNuvem.pasta");
    // Each leaves the same state whatever it was before, unlike Alternar, whose effect depends on
    // whether the phone is open.
    ops.Add<&PainelCelular::Abrir>("PainelCelular.Abrir");
    ops.Add<&PainelCelular::Fechar>("PainelCelular.Fechar");
    // A screen name no screen has is an error, so a script's typo does not pass for a shown screen.
    ops.Register("PainelCelular.MostrarTela", {engine::OpValue::Kind::Text},
                 [](engine::World&, const std::vector<engine::OpValue>& a) {
                     // Looked up at each call and not captured at registration, since the panel
                     // may be created later or destroyed in the meantime.
                     PainelCelular* p = PainelCelular::Instance;
                     if (!p || p->destroyed())
                         return std::string("PainelCelular.MostrarTela: no live phone panel");
                     // An empty text means success and anything else is the error message. `a[0]`
                     // relies on the single Text argument declared above. The screen changes even
                     // while the phone is closed, and this does not open it.
                     if (p->MostrarTela(a[0].text())) return std::string();
                     return "PainelCelular.MostrarTela: no screen \"" + a[0].text() + "\"";
                 });
}
