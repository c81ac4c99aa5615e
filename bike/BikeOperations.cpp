/*
 * Binds string names to member functions of the motorcycle's classes, so that the riding HUD's
 * controls can call them by name. The functions go in as template arguments, which makes the
 * compiler check that each one exists.
 */
#include "bike/BikeOperations.h"

#include "bike/BikeController.h"
#include "bike/Luzes.h"
#include "bike/ReferenciaMoto.h"
#include "bike/keyboardControls.h"
#include "engine/automation/Operations.h"

// ReferenciaMoto and Luzes share several method names; the class prefix in each string keeps those
// entries apart.
void RegisterBikeOperations(engine::Operations& ops) {
    ops.Add<&ReferenciaMoto::LigarMoto>("ReferenciaMoto.LigarMoto");
    ops.Add<&ReferenciaMoto::Ligarfarol>("ReferenciaMoto.Ligarfarol");
    ops.Add<&ReferenciaMoto::LigarSetaEsq>("ReferenciaMoto.LigarSetaEsq");
    ops.Add<&ReferenciaMoto::LigarSetaDir>("ReferenciaMoto.LigarSetaDir");
    ops.Add<&ReferenciaMoto::LigarAlerta>("ReferenciaMoto.LigarAlerta");
    ops.Add<&ReferenciaMoto::getOnBike>("ReferenciaMoto.getOnBike");
    ops.Add<&keyboardControls::grau>("keyboardControls.grau");
    ops.Add<&keyboardControls::subirEdescer>("keyboardControls.subirEdescer");
    ops.Add<&keyboardControls::Retrovisor>("keyboardControls.Retrovisor");
    ops.Add<&BikeController::restart>("BikeController.restart");
    ops.Add<&Luzes::Ligarfarol>("Luzes.Ligarfarol");
    ops.Add<&Luzes::LigarSetaEsq>("Luzes.LigarSetaEsq");
    ops.Add<&Luzes::LigarSetaDir>("Luzes.LigarSetaDir");
    ops.Add<&Luzes::LigarAlerta>("Luzes.LigarAlerta");
}
