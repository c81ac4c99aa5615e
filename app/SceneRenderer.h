#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "app/DrawList.h"

namespace quirandel::app {

// Draws a DrawList with OpenGL 3.3 core: the sky, lit meshes with material colour, emission and
// a simple texture, and the camera-facing triangles of lines and particles.
class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Compiles the shaders; false (with `error`) when the driver refuses them.
    bool Init(std::string& error);
    void Draw(const DrawList& list, int width, int height);

    // What the last frame cost: draw calls, triangles, and the CPU time spent issuing them (ms).
    struct Stats {
        int drawCalls = 0;
        long triangles = 0;
        double cpuMs = 0;
        double gpuMs = -1;  // from a timer query a frame or two old; negative when unavailable
    };
    const Stats& stats() const { return stats_; }

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int vertexCount = 0;  // vertices to draw, or indices when indexed
        bool indexed = false;
        uint64_t version = 0;
        int positions = 0;
        uint64_t lastUsed = 0;
        // Held while cached, so the address cannot pass to another mesh meanwhile.
        std::shared_ptr<engine::Mesh> mesh;
    };
    const GpuMesh& Upload(const std::shared_ptr<engine::Mesh>& mesh);
    void DrawSky(const DrawList& list);
    void DrawMeshes(const DrawList& list, bool seeThrough);
    void DrawTriangles(const DrawList& list);
    void EvictUnused();

    unsigned meshProgram_ = 0, skyProgram_ = 0, colorProgram_ = 0;
    unsigned skyVao_ = 0;
    unsigned colorVao_ = 0, colorVbo_ = 0;
    std::unordered_map<const engine::Mesh*, GpuMesh> meshes_;
    uint64_t frame_ = 0;
    std::vector<size_t> order_;
    Stats stats_;  // drawing order of this pass's items
};

}  // namespace quirandel::app
