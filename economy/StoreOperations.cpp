/*
 * Binds string names to members of the clothing store and the saved outfit, so that code holding
 * the Operations registry can reach them by name. The members are template arguments, so a renamed
 * method fails to compile here, while a changed string still compiles.
 */
#include "economy/StoreOperations.h"

#include "economy/LojaDeRoupa.h"
#include "economy/SaveInformacoesPlayer.h"
#include "engine/automation/Operations.h"

// Names and methods do not always match: "LojaDeRoupa.verificaritems" runs VerificarItensDoTipo
// and "LojaDeRoupa.setCapaceteAtual" runs LigarCapacete. Keep the strings as they are when
// renaming a method.
void RegisterStoreOperations(engine::Operations& ops) {
    ops.Add<&LojaDeRoupa::entrarLojaRoupa>("LojaDeRoupa.entrarLojaRoupa");
    ops.Add<&LojaDeRoupa::atualizarListas>("LojaDeRoupa.atualizarListas");
    ops.Add<&LojaDeRoupa::setTipo>("LojaDeRoupa.setTipo");
    ops.Add<&LojaDeRoupa::setpadrao>("LojaDeRoupa.setpadrao");
    // The content of a category, named by the category.
    ops.Add<&LojaDeRoupa::VerificarItensDoTipo>("LojaDeRoupa.verificaritems");
    ops.Add<&LojaDeRoupa::comprar>("LojaDeRoupa.comprar");
    ops.Add<&LojaDeRoupa::sair>("LojaDeRoupa.sair");
    // The toggle's value.
    ops.Add<&LojaDeRoupa::LigarCapacete>("LojaDeRoupa.setCapaceteAtual");
    ops.Add<&LojaDeRoupa::setId>("LojaDeRoupa.setId");
    // The store's and the wardrobe's enter buttons, and a category tab.
    ops.Add<&LojaDeRoupa::AbrirLoja>("LojaDeRoupa.AbrirLoja");
    ops.Add<&LojaDeRoupa::AbrirGuardaRoupa>("LojaDeRoupa.AbrirGuardaRoupa");
    ops.Add<&LojaDeRoupa::EscolherTipo>("LojaDeRoupa.EscolherTipo");
    // The screen is registered through AddWidget, unlike the other entries.
    ops.AddWidget<&LojaDeRoupa::screen>("LojaDeRoupa.screen");
    ops.Add<&SaveInformacoesPlayer::getIdCamisa>("SaveInformacoesPlayer.getIdCamisa");
    ops.Add<&SaveInformacoesPlayer::getIdShorts>("SaveInformacoesPlayer.getIdShorts");
    ops.Add<&SaveInformacoesPlayer::getIdSapato>("SaveInformacoesPlayer.getIdSapato");
    ops.Add<&SaveInformacoesPlayer::getIdCapacete>("SaveInformacoesPlayer.getIdCapacete");
}
