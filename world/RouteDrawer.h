#pragma once
#include <memory>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class LineRenderer;
class Material;
}  // namespace engine

// Draws the GPS route in the street: a line through the route's waypoints and a short one from the
// rider to the route's first waypoint, both in the drawer's space (graph coordinates). Only the GPS
// calls it.
class RouteDrawer : public engine::Component {
public:
    // Render layer of both lines: the one the map camera draws.
    static constexpr int kLayer = 16;
    // Height of both lines above the points they are given.
    static constexpr float kAltura = 0.3f;

    std::shared_ptr<engine::Material> materialLinha;  // material of both lines
    float larguraLinha = 2.0f;                        // line width
    engine::AnimationCurve curva;             // constant larguraLinha from start to end, built by Init
    engine::Ref<engine::LineRenderer> line;   // the route line
    engine::Ref<engine::LineRenderer> line2;  // the rider-to-route line (two points)

    void Start() override { Init(); }

    // Creates the two lines; later calls do nothing, so the GPS may draw before this starts.
    void Init();
    // The route line gets exactly these points, in order.
    void DesenharRota(const std::vector<engine::Vector3>& posicoes);
    void LinhaPlayer(engine::Vector3 player, engine::Vector3 ponto0);
    // Show or hide both lines together, whatever points they hold.
    void AtivarLinhas();
    void DesativarLinhas();

private:
    engine::LineRenderer* CreateLine(const char* name);
    void Show(bool shown);
};
