#pragma once
#include <memory>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

// A strip through `positions` (world space, or the object's space without useWorldSpace).
class LineRenderer : public Component {
public:
    std::vector<Vector3> positions;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    bool useWorldSpace = true;
    bool loop = false;
    // Look of the strip: its material, a width along its length (0 at the start, 1 at the end;
    // drawn as startWidth/endWidth when empty), rounding at corners and caps, and whether it turns
    // to face the camera (View) or lies flat in the plane of its own object's X and Z axes, facing
    // the object's up (TransformZ: a route painted on the ground).
    enum class Alignment { View, TransformZ };
    std::shared_ptr<Material> material;
    AnimationCurve widthCurve;
    int numCornerVertices = 0;
    int numCapVertices = 0;
    Alignment alignment = Alignment::View;
    bool castShadows = true;
    bool receiveShadows = true;

    int positionCount() const { return static_cast<int>(positions.size()); }
    // New points are placed at the origin.
    void SetPositionCount(int count) { positions.resize(count > 0 ? static_cast<size_t>(count) : 0); }
    // Ignored outside 0..positionCount-1.
    void SetPosition(int index, Vector3 p) {
        if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = p;
    }
    Vector3 GetPosition(int index) const {
        return index >= 0 && index < positionCount() ? positions[static_cast<size_t>(index)] : Vector3{};
    }
    void SetPositions(std::vector<Vector3> p) { positions = std::move(p); }
    void SetWidth(float w) { startWidth = endWidth = w; }
    void SetColor(Color c) { startColor = endColor = c; }
};

}  // namespace engine
