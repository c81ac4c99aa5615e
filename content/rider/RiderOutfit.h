#pragma once
#include <vector>

#include "content/rider/RiderBodies.h"

namespace quirandel::content {

// What a rider wears over his body: a helmet with its visor over the head and hair, a jacket over
// the chest with sleeves to the wrists and a collar, the trousers' cuffs and soles under the shoes.
// Until there is a clothing catalogue the body's own colours stand in: the jacket takes the
// shirt's, the helmet a light tint of it, the cuffs the trousers', the soles a dark rubber. The
// clothes are shapes on the body's own bones, so they move with it wherever it is posed.
class RiderOutfit {
public:
    static std::vector<RiderBodyData::Shape> Shapes(const RiderBodyData& body);
};

}  // namespace quirandel::content
