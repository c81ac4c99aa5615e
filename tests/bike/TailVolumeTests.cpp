#include <gtest/gtest.h>

#include "bike/RabetaColision.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/WheelCollider.h"
#include "tests/support/RiderSceneFixture.h"

namespace {

using engine::Vector3;
using quirandel::testing_support::RiderScene;

// The motorcycle in play, held still on the street at the map's origin with its rear tyre's
// contact point fixed, pitched nose-up by some angle, as in a wheelie.
class TailVolumeTest : public RiderScene {
protected:
    RabetaColision* tail() const { return bike->gameObject().GetComponentInChildren<RabetaColision>(); }

    // Whether the tail's volume reports asphalt with the motorcycle pitched `degrees` nose-up.
    bool TouchesAt(float degrees) {
        RabetaColision* t = tail();
        t->Sair();
        bike->m_body->SetKinematic(true);
        bike->naMoto = true;
        // The map's origin lies on a street; the floating origin may have moved the map.
        const engine::Vector3 contact = ui->componentes.Mapa ? ui->componentes.Mapa->position() : Vector3{};
        const float rearZ = bike->coll_rearWheel->transform().localPosition().z;
        const engine::Quaternion pitch = engine::Quaternion::Euler(-degrees, 0.0f, 0.0f);
        bike->transform().SetPositionAndRotation(contact - pitch * Vector3{0.0f, 0.0f, rearZ}, pitch);
        Frames(3);
        return t->arrastando();
    }
};

}  // namespace

TEST_F(TailVolumeTest, theTailReachesTheStreetOnlyInADeepWheelie) {
    ASSERT_NE(tail(), nullptr) << "the motorcycle in play carries a tail volume";
    struct Case {
        float degrees;
        bool touches;
    } cases[] = {{0, false}, {20, false}, {33, false}, {48, true}, {60, true}};
    for (const Case& c : cases) EXPECT_EQ(TouchesAt(c.degrees), c.touches) << c.degrees << " degrees";
}
