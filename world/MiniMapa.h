#pragma once
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Image;
class Object;
class RectTransform;
class Transform;
}  // namespace engine
class GPS;

// The minimap's face: the city's streets as grey bands, the GPS route over them as a line of thin
// bars, and the rider's, the motorcycle's and the destination's icons, on a north-up map centred on
// the rider. Lives on the minimap widget; its parts are child widgets it makes at start. Icons
// beyond the edge are held on the edge, so the destination always shows its direction.
class MiniMapa : public engine::Component {
public:
    static constexpr int kSegmentos = 96;  // bars kept for the route

    // One straight street, in the map root's frame (where the city stood when it was built).
    struct Rua {
        engine::Vector3 de, para;
        float largura = 10.0f;  // metres, kerb to kerb
    };

    float metrosPorLado = 600.0f;  // metres of the city across the map
    std::vector<Rua> ruas;         // set before Start; drawn under the route

    void Start() override;
    void LateUpdate() override;

    // A world position on the map (map units from its centre, y north) for a rider at `centro`.
    engine::Vector2 NoMapa(engine::Vector3 mundo, engine::Vector3 centro) const;
    // The part of segment a-b inside the square of half-side `h` about the origin; false when none.
    static bool Recortar(engine::Vector2& a, engine::Vector2& b, float h);

    // Read by tests: how many route bars are shown and where each icon stands on the map.
    int segmentosVisiveis() const { return visiveis_; }
    int ruasVisiveis() const { return ruasVisiveis_; }
    engine::Vector2 posicaoIcone(int i) const;
    bool iconeVisivel(int i) const;
    enum Icone { Jogador = 0, Moto = 1, Destino = 2 };

private:
    engine::RectTransform* Criar(const char* nome, engine::Vector2 tamanho, float r, float g, float b);
    static void Barra(engine::RectTransform& bar, engine::Vector2 a, engine::Vector2 b, float espessura);
    static void Esconder(std::vector<engine::RectTransform*>& barras, size_t desde);
    void DesenharRuas(engine::Vector3 centro);
    void DesenharRota(const GPS* gps, engine::Vector3 centro);
    void Icone(int i, bool mostrar, engine::Vector2 at);
    float Lado() const;

    std::vector<engine::RectTransform*> barrasRuas_;
    std::vector<engine::RectTransform*> barras_;
    engine::RectTransform* icones_[3] = {nullptr, nullptr, nullptr};
    int visiveis_ = 0;
    int ruasVisiveis_ = 0;
};
