#include "world/WorldOperations.h"

#include "engine/automation/Operations.h"
#include "world/DayNightController.h"
#include "world/GPS.h"

void RegisterWorldOperations(engine::Operations& ops) {
    // By a place's name (the handler that takes a scene object has no simple argument); a name no
    // place has is an error, so a script's typo does not pass for guidance switched on.
    using Args = std::vector<engine::OpValue>;
    ops.Register("GPS.LigarGPS", {engine::OpValue::Kind::Text}, [](engine::World&, const Args& a) {
        if (!GPS::Instance || GPS::Instance->destroyed())
            return std::string("GPS.LigarGPS: no live GPS in the scene");
        if (GPS::Instance->LigarGPS(a[0].text())) return std::string();
        return "GPS.LigarGPS: no place \"" + a[0].text() + "\" in the GPS destinations (nor \"moto\")";
    });
    ops.Add<&GPS::DesligarGPS>("GPS.DesligarGPS");
    ops.Add<&DayNightController::SetTime>("DayNightController.SetTime");
    ops.Add<&DayNightController::AddHours>("DayNightController.AddHours");
    ops.Add<&DayNightController::SetDate>("DayNightController.SetDate");
}
