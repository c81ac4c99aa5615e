#include "content/city/CityBuilder.h"

#include "engine/scene/RefImpl.h"
#include "engine/scene/Scene.h"

namespace quirandel::content {

CityObjects BuildCity(engine::Scene& scene, const CityData& data) {
    CityObjects city;
    city.root = &scene.CreateObject("Cidade")->transform();
    city.waypoints = data.waypoints;
    return city;
}

}  // namespace quirandel::content
