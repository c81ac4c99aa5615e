#include "world/RouteDrawer.h"

#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

engine::LineRenderer* RouteDrawer::CreateLine(const char* name) {
    // Under the drawer, in its space: the route's points are graph coordinates, and the lines move
    // with the map when the floating origin shifts it. A little above the waypoints, so the road
    // does not hide them.
    engine::Object* o = gameObject().scene().CreateObject(name, &transform());
    o->layer = kLayer;
    o->transform().SetLocalPosition({0.0f, kAltura, 0.0f});
    auto* r = o->AddComponent<engine::LineRenderer>();
    r->useWorldSpace = false;
    r->widthCurve = curva;
    r->SetWidth(larguraLinha);
    r->material = materialLinha;
    if (materialLinha) r->SetColor(materialLinha->color);
    r->numCornerVertices = 4;
    r->numCapVertices = 4;
    r->alignment = engine::LineRenderer::Alignment::TransformZ;
    r->castShadows = false;
    r->receiveShadows = false;
    return r;
}

void RouteDrawer::Init() {
    if (line && line2) return;
    // The curve must be built before CreateLine, which hands it to each renderer. With
    // larguraLinha at 2, both keys hold 2, so the width is constant.
    curva = engine::AnimationCurve({{0.0f, larguraLinha}, {1.0f, larguraLinha}});
    line = CreateLine("RotaGPS");
    line2 = CreateLine("LinhaPlayerGPS");
    line2->SetPositionCount(2);
}

void RouteDrawer::DesenharRota(const std::vector<engine::Vector3>& posicoes) {
    Init();
    line->SetPositions(posicoes);
}

void RouteDrawer::LinhaPlayer(engine::Vector3 player, engine::Vector3 ponto0) {
    Init();
    line2->SetPositionCount(2);
    line2->SetPosition(0, player);
    line2->SetPosition(1, ponto0);
}

void RouteDrawer::Show(bool shown) {
    Init();
    line->SetEnabled(shown);
    line2->SetEnabled(shown);
}

void RouteDrawer::AtivarLinhas() { Show(true); }
void RouteDrawer::DesativarLinhas() { Show(false); }
