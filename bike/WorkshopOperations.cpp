/*
 * Binds the workshop's screen actions, the bike's part operations and the colour picker to text
 * names for automation. It holds no logic of its own. The method is a template argument, so
 * renaming one stops the build until its line here is changed, while the text name is not checked
 * against it and scripts that use it must be kept in step by hand.
 */
#include "bike/WorkshopOperations.h"

#include "bike/Modificacoes_Bike.h"
#include "economy/ColorPickerTester.h"
#include "economy/OficinaBehaviour.h"
#include "engine/automation/Operations.h"

void RegisterWorkshopOperations(engine::Operations& ops) {
    ops.Add<&OficinaBehaviour::EntrarnaOficina>("OficinaBehaviour.EntrarnaOficina");
    ops.Add<&OficinaBehaviour::Sair>("OficinaBehaviour.Sair");
    ops.Add<&OficinaBehaviour::setTipo>("OficinaBehaviour.setTipo");
    ops.Add<&OficinaBehaviour::AlterarModificacao>("OficinaBehaviour.AlterarModificacao");
    ops.Add<&OficinaBehaviour::Voltar>("OficinaBehaviour.Voltar");
    ops.Add<&OficinaBehaviour::Trocar>("OficinaBehaviour.Trocar");
    ops.Add<&OficinaBehaviour::setNomeDaPeca>("OficinaBehaviour.setNomeDaPeca");
    ops.Add<&OficinaBehaviour::Comprar>("OficinaBehaviour.Comprar");
    ops.Add<&OficinaBehaviour::desativarAll>("OficinaBehaviour.desativarAll");
    // These bike operations take only strings. TrocarPeca and ComprarPeca need a list of part
    // pointers and are not registered here.
    ops.Add<&Modificacoes_Bike::Trocarcanos>("Modificacoes_Bike.Trocarcanos");
    ops.Add<&Modificacoes_Bike::TrocarRodaFrente>("Modificacoes_Bike.TrocarRodaFrente");
    ops.Add<&Modificacoes_Bike::TrocarRodaTras>("Modificacoes_Bike.TrocarRodaTras");
    ops.Add<&Modificacoes_Bike::trocarPinturas>("Modificacoes_Bike.trocarPinturas");
    ops.Add<&Modificacoes_Bike::comprarCano>("Modificacoes_Bike.comprarCano");
    ops.Add<&Modificacoes_Bike::ComprarRodaFrente>("Modificacoes_Bike.ComprarRodaFrente");
    ops.Add<&Modificacoes_Bike::ComprarRodaTras>("Modificacoes_Bike.ComprarRodaTras");
    ops.Add<&Modificacoes_Bike::ComprarPinturas>("Modificacoes_Bike.ComprarPinturas");
    ops.Add<&Modificacoes_Bike::usarPeca>("Modificacoes_Bike.usarPeca");
    ops.Add<&ColorPickerTester::SetColor>("ColorPickerTester.SetColor");
}
