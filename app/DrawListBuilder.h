#pragma once
#include "app/CameraPose.h"
#include "app/DrawList.h"

namespace engine {
class World;
class LineRenderer;
}  // namespace engine

namespace quirandel::app {

// Reads the world's renderers, lights, lines and render settings into a DrawList. Pure: no
// OpenGL, so tests and the benchmark run it without a window.
class DrawListBuilder {
public:
    // Fills `out` (cleared first, its storage reused) for a picture from `camera` at `aspect`.
    static void Build(const engine::World& world, const CameraPose& camera, float aspect, DrawList& out);
    // The camera the scene asks for (its current Camera), or nothing.
    static bool SceneCamera(const engine::World& world, CameraPose& pose);

private:
    static void AddLine(const engine::LineRenderer& line, engine::Vector3 eye, DrawList& out);
};

}  // namespace quirandel::app
