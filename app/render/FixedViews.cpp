/*
 * Sets up a small set of repeatable scenes and returns the camera for each. Arrange either reads
 * the motorcycle where it stands or has CityRide move it along the route, then aims the camera
 * from the result. The calls change the shared world and nothing is put back: the yard view has to
 * come before any view that moves the motorcycle, and the night view after those wanted by day,
 * which is the order of kAll.
 */
#include "app/render/FixedViews.h"

#include <string>

#include "app/HeadlessDemo.h"
#include "app/render/CityRide.h"
#include "app/render/RenderQuality.h"
#include "bike/BikeController.h"
#include "content/city/CityBuilder.h"
#include "engine/loop/World.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace quirandel::app {

namespace {

// Builds a pose from an eye point and a target, both in world space. The two must differ, or there
// is no direction to look in.
CameraPose Looking(engine::Vector3 eye, engine::Vector3 at, int quality) {
    CameraPose pose;
    pose.position = eye;
    pose.rotation = engine::Quaternion::LookRotation(at - eye);
    pose.farClip = RenderQuality::ForLevel(quality).drawDistance;
    return pose;
}

}  // namespace

const char* FixedViews::Name(View v) {
    switch (v) {
        case View::Yard: return "yard";
        case View::Crossing: return "crossing";
        case View::RiderCloseUp: return "rider";
        case View::NightStreet: return "night";
    }
    return "";
}

void FixedViews::SetNight(engine::World& world) {
    // One pass over the components handles both lights and materials; the scene-wide colours are
    // set after it.
    for (engine::Component* c : world.components()) {
        if (auto* beam = dynamic_cast<engine::Light*>(c);
            beam && (beam->gameObject().name == "headlightBeam" ||
                     beam->gameObject().name == content::kStreetLampLight)) {
            // These lamps are switched on before the active check below, because that check would
            // skip a disabled one.
            beam->SetEnabled(true);
            continue;
        }
        // Covers null entries too: the cast above yields null for them and falls through to here.
        if (!c || !c->isActiveAndEnabled()) continue;
        if (auto* light = dynamic_cast<engine::Light*>(c);
            light && light->type == engine::Light::Type::Directional) {
            // The sun is dimmed and tinted blue rather than disabled, so surfaces keep a little
            // direction in their shading.
            light->intensity = 0.06f;
            light->color = {0.6f, 0.7f, 1.0f, 1.0f};
        } else if (auto* r = dynamic_cast<engine::MeshRenderer*>(c)) {
            const auto& m = r->sharedMaterial();
            if (!m) continue;
            // Lamps, windows and the motorcycle's lights: whatever has an emission colour to show.
            if (m->name == "Luminarias" || m->name == "Cidade fachada" || m->name == "headlight" ||
                m->name == "taillight") {
                // The material is shared, so this reaches each renderer that uses it, and meeting
                // it again in the loop does no harm.
                m->emissionEnabled = true;
                // Black emission would show nothing even when enabled, so the surface colour
                // stands in. A colour already chosen is kept.
                if (m->emissionColor == engine::Color::black()) m->emissionColor = m->color;
            }
        }
    }
    auto& rs = world.System<engine::RenderSettings>();
    rs.ambientColor = {0.35f, 0.4f, 0.6f, 1.0f};
    rs.ambientIntensity = 0.35f;
    rs.skyTopColor = {0.02f, 0.03f, 0.08f, 1.0f};
    rs.skyHorizonColor = {0.10f, 0.12f, 0.22f, 1.0f};
    rs.skyBottomColor = {0.05f, 0.05f, 0.07f, 1.0f};
    rs.fogColor = {0.08f, 0.09f, 0.15f, 1.0f};
}

CameraPose FixedViews::Arrange(engine::World& world, View v, int quality) {
    const CityRide ride(world);
    switch (v) {
        case View::Yard: {
            const BikeController* bike = BikeController::Instance;
            // With no motorcycle to frame, a fixed view near the world origin is returned.
            if (!bike || bike->destroyed()) return Looking({0, 2, -6}, {0, 1, 0}, quality);
            const engine::Transform& t = bike->transform();
            const engine::Vector3 f = t.forward(), r = t.right(), up{0, 1, 0};
            // From behind and to the left, higher than riding, to take in the yard round it.
            return Looking(t.position() - f * 5.0f - r * 2.0f + up * 2.6f,
                           t.position() + f * 2.0f + up * 0.6f, quality);
        }
        case View::Crossing: {
            // Stopped short of the crossing, looking across it.
            const float seconds = (HeadlessDemo::kFirstLegMetres - 14.0f) / CityRide::kSpeed;
            // The time is the distance divided by the ride's speed, so Place stops the motorcycle
            // 14 m before the corner, with the camera another 4.5 m back.
            return ride.Place(world, seconds, quality);
        }
        case View::RiderCloseUp: {
            // Place runs first because the close-up is measured from the motorcycle's new
            // position, 4 s or about 78 m along. Its own camera serves only as the fallback.
            const CameraPose behind = ride.Place(world, 4.0f, quality);
            const BikeController* bike = BikeController::Instance;
            if (!bike || bike->destroyed()) return behind;
            const engine::Transform& t = bike->transform();
            const engine::Vector3 f = t.forward(), r = t.right(), up{0, 1, 0};
            // The eye is 2.4 m ahead and 1.1 m to the right, looking back at a point 1.05 m above
            // the motorcycle's origin.
            return Looking(t.position() + f * 2.4f + r * 1.1f + up * 1.5f, t.position() + up * 1.05f,
                           quality);
        }
        case View::NightStreet: {
            SetNight(world);
            // Twelve seconds at 70 km/h is about 233 m along the route.
            return ride.Place(world, 12.0f, quality);
        }
    }
    return {};
}

}  // namespace quirandel::app
