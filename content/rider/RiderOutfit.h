#pragma once
#include <string>
#include <vector>

#include "content/rider/RiderBodies.h"

namespace quirandel::content {

// What a rider wears over his body: a jacket over the chest with sleeves to the wrists and a
// collar, the trousers' cuffs and soles under the shoes. The jacket and the cuffs are shirt and
// shorts pieces (the rider's clothing materials paint them; until then they take the body's own
// colours), the soles a dark rubber. The clothes are shapes on the body's own bones, so they move
// with it wherever it is posed. Helmets are the clothing store's, worn on the head bone.
class RiderOutfit {
public:
    static std::vector<RiderBodyData::Shape> Shapes(const RiderBodyData& body);

    // The box round every shape of the head (face and hair), in the head bone's space; a zero size
    // for a body without head shapes.
    struct Head {
        engine::Vector3 centre, size;
    };
    static Head HeadOf(const RiderBodyData& body);
    // A helmet over `head`: a shell round it (the helmet material's piece) and a visor across the
    // front. "Fechado" covers the whole head, "Aberto" leaves the face out under a short peak.
    static std::vector<RiderBodyData::Shape> Helmet(const Head& head, const std::string& forma,
                                                    engine::Color shell, engine::Color visor);
};

}  // namespace quirandel::content
