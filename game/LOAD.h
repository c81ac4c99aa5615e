#pragma once
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/schedule/Routine.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// The loading screen: loads a named scene in the background and shows how far it got as a
// percentage and a filling bar.
class LOAD : public engine::Component {
public:
    enum class TipoCarreg { Carregamento = 0 };
    static constexpr float kCloudWaitSeconds = 4.0f;  // longest wait for the cloud step before loading

    std::string cenaACarregar;
    TipoCarreg TipoDeCarregamento = TipoCarreg::Carregamento;
    engine::Ref<engine::Image> barraDeCarregamento;  // optional
    engine::Ref<engine::Text> TextoProgresso;        // optional
    int32_t progresso = 0;                           // percent loaded, 0..100
    std::string textoOriginal;                       // the label's designed text

    void Start() override;
    void Update() override;
    engine::Routine CenaDeCarregamento(std::string cena);

    // Whole percent of a load progress of 0..1, never above 100 nor below 0.
    static int32_t Percent(float progress);
};
