/*
 * Redraws the minimap each LateUpdate from a fixed pool of child widgets made in Start, without
 * creating any while running. LateUpdate picks the centre, then streets and route segments go
 * through NoMapa to map units, Recortar to the visible square and Barra to a pooled bar. Bars are
 * taken from the front of each pool, so a counter gives how many are in use and Esconder hides the
 * rest. Streets, route nodes and the destination marker are stored relative to a moving parent
 * position, which is added back before projection.
 */
#include "world/MiniMapa.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/World.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Interface.h"
#include "world/GPS.h"
#include "world/Ponto.h"

namespace {

constexpr float kEspessura = 4.0f;  // route bar thickness, map units
constexpr float kRuaMinima = 2.0f;  // the narrowest street band, map units
constexpr float kIcone = 14.0f;     // icon size, map units
constexpr float kPi = 3.14159265358979f;

// The rider as the map follows him: on foot, or the motorcycle he sits on.
bool Centro(engine::Vector3& out) {
    const Interface* ui = Interface::Instance;
    if (!ui) return false;
    // An inactive rider falls through to the motorcycle. When neither is available, out is left
    // unwritten, so callers must test the result.
    if (ui->componentes.player && ui->componentes.player->gameObject().activeInHierarchy()) {
        out = ui->componentes.player->position();
        return true;
    }
    if (ui->componentes.moto) {
        out = ui->componentes.moto->position();
        return true;
    }
    return false;
}

}  // namespace

engine::RectTransform* MiniMapa::Criar(const char* nome, engine::Vector2 tamanho, float r, float g, float b) {
    engine::Object* o = world().scene().CreateObject(nome, &transform());
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->sizeDelta = tamanho;
    auto* img = o->AddComponent<engine::Image>();
    img->color = {r, g, b, 1.0f};
    // Keeps the bars and icons from taking pointer input meant for the widgets beneath them.
    img->raycastTarget = false;
    // Hidden until Barra or Icone has given it a place.
    o->SetActive(false);
    return rt;
}

void MiniMapa::Start() {
    // Streets first: children are drawn in order, so the route and the icons lie over them.
    barrasRuas_.reserve(ruas.size());
    // One bar per street present now; a street added to ruas later gets no bar.
    for (size_t i = 0; i < ruas.size(); ++i) barrasRuas_.push_back(Criar("rua", {1, 1}, 0.46f, 0.47f, 0.5f));
    barras_.reserve(kSegmentos);
    for (int i = 0; i < kSegmentos; ++i) barras_.push_back(Criar("rota", {1, kEspessura}, 0.2f, 0.6f, 1.0f));
    // Created in drawing order, not enum order, so the rider's icon lies over the other two where
    // they overlap.
    icones_[Moto] = Criar("iconeMoto", {kIcone, kIcone}, 1.0f, 0.55f, 0.1f);
    icones_[Destino] = Criar("iconeDestino", {kIcone, kIcone}, 0.95f, 0.15f, 0.15f);
    icones_[Jogador] = Criar("iconeJogador", {kIcone, kIcone}, 1.0f, 1.0f, 1.0f);
}

float MiniMapa::Lado() const {
    // The shorter side is used so that the square map fits a widget that is not square.
    const auto* rt = gameObject().GetComponent<engine::RectTransform>();
    return rt ? std::min(rt->sizeDelta.x, rt->sizeDelta.y) : 200.0f;
}

engine::Vector2 MiniMapa::NoMapa(engine::Vector3 mundo, engine::Vector3 centro) const {
    // World z becomes map y and height is ignored. With a side of 200 and 600 m across, a place
    // 150 m east and 60 m south of the rider lands at (50, -20).
    const float escala = Lado() / metrosPorLado;
    return {(mundo.x - centro.x) * escala, (mundo.z - centro.z) * escala};
}

bool MiniMapa::Recortar(engine::Vector2& a, engine::Vector2& b, float h) {
    // Liang-Barsky against |x| <= h, |y| <= h.
    float t0 = 0.0f, t1 = 1.0f;
    const float dx = b.x - a.x, dy = b.y - a.y;
    // One entry per edge: left, right, bottom, top. For h = 100, a = (-150, 0) and b = (50, 0),
    // the left edge gives t0 = -50 / -200 = 0.25 and the right gives 1.25, leaving t1 at 1, so a
    // moves to (-100, 0) and b stays.
    const float p[4] = {-dx, dx, -dy, dy};
    const float q[4] = {a.x + h, h - a.x, a.y + h, h - a.y};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge, so it is either wholly outside it or not limited
        // by it. This also avoids dividing by zero, and a segment of no length inside the square
        // is kept.
        if (p[i] == 0.0f) {
            if (q[i] < 0.0f) return false;
            continue;
        }
        const float t = q[i] / p[i];
        // Negative p means the segment is entering through this edge, which raises the start;
        // positive means leaving, which lowers the end. Once they cross, nothing is inside.
        if (p[i] < 0.0f) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    // The old start is needed for both ends, and a is overwritten first. On a false return neither
    // end has been changed.
    const engine::Vector2 from = a;
    a = {from.x + dx * t0, from.y + dy * t0};
    b = {from.x + dx * t1, from.y + dy * t1};
    return true;
}

void MiniMapa::Barra(engine::RectTransform& bar, engine::Vector2 a, engine::Vector2 b, float espessura) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    // From (0, 0) to (30, 40) at thickness 4 the bar sits at (15, 20), is 50 + 2 = 52 long and is
    // turned about 53 degrees.
    bar.anchoredPosition = {(a.x + b.x) / 2, (a.y + b.y) / 2};
    // A little longer than the segment, so the joints of a line have no gaps.
    bar.sizeDelta = {std::sqrt(dx * dx + dy * dy) + espessura * 0.5f, espessura};
    bar.transform().SetLocalEulerAngles({0.0f, 0.0f, std::atan2(dy, dx) * 180.0f / kPi});
    if (!bar.gameObject().activeSelf()) bar.gameObject().SetActive(true);
}

void MiniMapa::Esconder(std::vector<engine::RectTransform*>& barras, size_t desde) {
    for (size_t i = desde; i < barras.size(); ++i)
        if (barras[i]->gameObject().activeSelf()) barras[i]->gameObject().SetActive(false);
}

void MiniMapa::Icone(int i, bool mostrar, engine::Vector2 at) {
    engine::RectTransform* icon = icones_[i];
    if (!icon) return;
    // Half an icon is taken off so that it stays whole inside the edge: a side of 200 gives 93.
    // Each axis is held separately, so (250, 50) becomes (93, 50). The side must be at least
    // kIcone, since std::clamp needs its low bound not above its high one.
    const float h = Lado() / 2 - kIcone / 2;
    icon->anchoredPosition = {std::clamp(at.x, -h, h), std::clamp(at.y, -h, h)};
    if (icon->gameObject().activeSelf() != mostrar) icon->gameObject().SetActive(mostrar);
}

void MiniMapa::DesenharRuas(engine::Vector3 centro) {
    ruasVisiveis_ = 0;
    const Interface* ui = Interface::Instance;
    if (ui && ui->componentes.Mapa) {
        // Streets are stored relative to the map root, so adding its current position keeps them
        // right after the world is shifted.
        const engine::Vector3 base = ui->componentes.Mapa->position();
        const float h = Lado() / 2, escala = Lado() / metrosPorLado;
        for (size_t i = 0; i < ruas.size() && i < barrasRuas_.size(); ++i) {
            engine::Vector2 a = NoMapa(ruas[i].de + base, centro), b = NoMapa(ruas[i].para + base, centro);
            // Streets off the map use up no bar. At a scale of 1/3, a 10 m street is drawn 3.3
            // units wide, while a 4 m one would be 1.3 and is raised to kRuaMinima.
            if (Recortar(a, b, h))
                Barra(*barrasRuas_[static_cast<size_t>(ruasVisiveis_++)], a, b,
                      std::max(ruas[i].largura * escala, kRuaMinima));
        }
    }
    // Outside the condition on purpose of order: with no map root the count is still 0 and every
    // street bar is hidden.
    Esconder(barrasRuas_, static_cast<size_t>(ruasVisiveis_));
}

void MiniMapa::DesenharRota(const GPS* gps, engine::Vector3 centro) {
    visiveis_ = 0;
    if (gps && gps->gpsAtivado && !gps->rota.empty()) {
        const engine::Vector3 base = gps->transform().position();
        const float h = Lado() / 2;
        engine::Vector2 anterior = NoMapa(centro, centro);  // from the rider to the route's first waypoint
        for (const Ponto* p : gps->rota) {
            // Counts bars shown, not waypoints, so segments off the map do not use up the limit.
            if (visiveis_ >= kSegmentos) break;
            const engine::Vector2 atual = NoMapa(p->posicao + base, centro);
            // Recortar overwrites its arguments, so it works on copies; the next segment must
            // start from the waypoint itself, even when this one was cut or fell outside.
            engine::Vector2 a = anterior, b = atual;
            if (Recortar(a, b, h)) Barra(*barras_[static_cast<size_t>(visiveis_++)], a, b, kEspessura);
            anterior = atual;
        }
    }
    Esconder(barras_, static_cast<size_t>(visiveis_));
}

void MiniMapa::LateUpdate() {
    engine::Vector3 centro;
    const bool temCentro = Centro(centro);
    const GPS* gps = GPS::Instance && !GPS::Instance->destroyed() ? GPS::Instance : nullptr;
    if (temCentro) {
        DesenharRuas(centro);
        DesenharRota(gps, centro);
    } else {
        ruasVisiveis_ = visiveis_ = 0;
        Esconder(barrasRuas_, 0);
        Esconder(barras_, 0);
    }

    const Interface* ui = Interface::Instance;
    Icone(Jogador, temCentro, {0, 0});
    const bool moto = temCentro && ui && ui->componentes.moto;
    // The position is read only when the motorcycle exists; otherwise a zero point goes to an icon
    // that is being hidden.
    Icone(Moto, moto, moto ? NoMapa(ui->componentes.moto->position(), centro) : engine::Vector2{});
    // The marker is required here, so guidance without a destinoT shows the route but no
    // destination icon.
    const bool destino = temCentro && gps && gps->gpsAtivado && gps->destinoT;
    Icone(Destino, destino,
          destino ? NoMapa(gps->destinoT->position() + gps->transform().position(), centro)
                  : engine::Vector2{});
}

engine::Vector2 MiniMapa::posicaoIcone(int i) const {
    // A zero result can mean the centre, a hidden icon or a call before Start; iconeVisivel tells
    // whether it is shown.
    return icones_[i] ? icones_[i]->anchoredPosition : engine::Vector2{};
}

// Reads the icon's own switch, so it can be true while a parent widget is hidden.
bool MiniMapa::iconeVisivel(int i) const { return icones_[i] && icones_[i]->gameObject().activeSelf(); }
