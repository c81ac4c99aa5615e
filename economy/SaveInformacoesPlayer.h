#pragma once
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Material;
class Transform;
}  // namespace engine

// What the rider wears: the four materials that show his clothes (shared by every body he may
// wear, so the look survives a change of body) and the worn ids of the save record.
class SaveInformacoesPlayer : public engine::SingleInstance<SaveInformacoesPlayer> {
public:
    // The names a body gives the parts that carry each material ("roupa Camisa", ...).
    static constexpr const char* kCamisa = "roupa Camisa";
    static constexpr const char* kShorts = "roupa Short";
    static constexpr const char* kSapato = "roupa Sapato";
    static constexpr const char* kCapacete = "roupa Capacete";

    std::shared_ptr<engine::Material> materialCamisa;
    std::shared_ptr<engine::Material> materialShorts;
    std::shared_ptr<engine::Material> materialSapato;
    std::shared_ptr<engine::Material> materialCapacete;

    SaveInformacoesPlayer();

    // The preview and the worn look are the same thing: the colour of the matching material.
    void setCamisa(engine::Color texture);
    void setShorts(engine::Color texture);
    void setSapato(engine::Color texture);
    void setCapacete(engine::Color texture);

    void setIdCamisa(int id);
    void setIdShorts(int id);
    void setIdSapato(int id);
    void setIdCapacete(int id);
    int getIdCamisa() const;
    int getIdShorts() const;
    int getIdSapato() const;
    int getIdCapacete() const;

    // Puts the four materials on the parts of `root` named for them (a body, a helmet).
    void Vestir(engine::Transform& root) const;
    // A newly placed body is dressed before it is drawn.
    void Update() override;

private:
    engine::Ref<engine::Transform> dressed_;  // the body dressed last
};
