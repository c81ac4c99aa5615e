#pragma once
#include "app/Mat4.h"
#include "engine/math/Vector3.h"

namespace quirandel::app {

// Where the sun's shadow map looks: a square `reach` metres round `centre`, seen along the
// sunlight's direction. The square moves in whole texels of the map, so the shadows' edges keep
// still while the camera glides instead of crawling from frame to frame.
class SunShadow {
public:
    // Maps world points to -1..1 on all three axes inside the covered box.
    static Mat4 Matrix(engine::Vector3 centre, engine::Vector3 sunDirection, float reach, int mapSize);
};

}  // namespace quirandel::app
