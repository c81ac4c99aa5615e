/*
 * Lets automation drive the tail scrape without riding: the handlers call the same Arrastar and
 * Sair that the physics callbacks use, so the same checks, wear and payment apply. ScrapeSteps
 * leaves its earnings pending, and LeaveRoad then pays them as a real exit would. The handlers
 * look up the live motorcycle or its parts on each call and answer with the target name and a
 * reason when something they need is absent.
 */
#include "bike/RabetaOperations.h"

#include <string>

#include "bike/BikeController.h"
#include "bike/Modificacoes_Bike.h"
#include "bike/RabetaColision.h"
#include "engine/automation/Operations.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace {

using Args = std::vector<engine::OpValue>;

// The tail of the motorcycle in play; null with the reason.
RabetaColision* TailInPlay(std::string& error) {
    BikeController* bike = BikeController::Instance;
    RabetaColision* tail =
        bike && !bike->destroyed() ? bike->gameObject().GetComponentInChildren<RabetaColision>() : nullptr;
    if (!tail) error = "no live motorcycle with a tail volume in the scene";
    return tail;
}

// The body the motorcycle in play stands on.
const engine::Object* GroundUnder(engine::World& world, const BikeController& bike) {
    engine::RaycastHit hit;
    // The ray starts 0.3 above the motorcycle's position, so a position level with the road still
    // begins above the surface. With a length of 3 it reaches 2.7 below that position.
    const engine::Vector3 from = bike.transform().position() + engine::Vector3{0.0f, 0.3f, 0.0f};
    if (!engine::Physics::Raycast(world, from, {0.0f, -1.0f, 0.0f}, 3.0f, hit) || !hit.collider)
        return nullptr;
    return &hit.collider->gameObject();
}

void RegisterScrapeSteps(engine::Operations& ops) {
    const std::string target = "RabetaColision.ScrapeSteps";
    ops.Register(target, {engine::OpValue::Kind::Number}, [target](engine::World& world, const Args& args) {
        std::string error;
        RabetaColision* tail = TailInPlay(error);
        if (!tail) return target + ": " + error;
        const engine::Object* ground = GroundUnder(world, *BikeController::Instance);
        if (!ground) return target + ": nothing under the motorcycle";
        // Arrastar ignores other surfaces silently, so the tag is checked here to give the script
        // a reason instead of steps that do nothing.
        if (!ground->CompareTag("Asfalto"))
            return target + ": the motorcycle stands on " + ground->name + " (tag \"" + ground->tag.str() +
                   "\"), not asphalt";
        const double steps = args[0].number();
        if (steps < 0 || steps > 100000) return target + ": steps must be 0 to 100000";
        // World time does not advance between these calls, yet each wears the tail by one fixed
        // time step. With a hidden panel, enough life and a rider above 5 km/h, 100 steps earn 99
        // x 0.15 = 14.85. A fractional count is cut, so 2.7 runs two steps.
        for (int i = 0; i < static_cast<int>(steps); ++i) tail->Arrastar(*ground);
        return std::string();
    });
}

void RegisterLeaveRoad(engine::Operations& ops) {
    const std::string target = "RabetaColision.LeaveRoad";
    ops.Register(target, {}, [target](engine::World&, const Args&) {
        std::string error;
        RabetaColision* tail = TailInPlay(error);
        if (!tail) return target + ": " + error;
        tail->Sair();
        return std::string();
    });
}

void RegisterSetTailLife(engine::Operations& ops) {
    const std::string target = "Modificacoes_Bike.SetVidaRabeta";
    ops.Register(target, {engine::OpValue::Kind::Number}, [target](engine::World&, const Args& args) {
        Modificacoes_Bike* parts = Modificacoes_Bike::Instance;
        if (!parts || parts->destroyed()) return target + ": no live Modificacoes_Bike in the scene";
        // The life is stored as given. Zero or less makes the next asphalt step above kMinSpeed
        // break an unbroken tail.
        parts->vidaRabeta = static_cast<float>(args[0].number());
        return std::string();
    });
}

}  // namespace

void RegisterRabetaOperations(engine::Operations& ops) {
    ops.Add<&RabetaColision::AcabouRabeta>("RabetaColision.AcabouRabeta");
    ops.Add<&RabetaColision::QuebrouRabeta>("RabetaColision.QuebrouRabeta");
    ops.Add<&RabetaColision::PagarVombroCoinRabeta>("RabetaColision.PagarVombroCoinRabeta");
    RegisterScrapeSteps(ops);
    RegisterLeaveRoad(ops);
    RegisterSetTailLife(ops);
}
