#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/DrawList.h"
#include "app/render/GlProgram.h"

namespace quirandel::app {

// Draws a DrawList with OpenGL 3.3 core: the sun's shadow map round the camera's target, the lit
// meshes with their procedural pictures, the sky with sun and clouds, then what is see-through.
// Meshes are uploaded once and kept while drawn; the draw path itself allocates nothing once the
// lists have grown to the scene.
class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Compiles the shaders and paints the textures; false (with `error`) when the driver refuses.
    bool Init(std::string& error);
    void Draw(const DrawList& list, int width, int height);

    // What the last frame cost: draw calls, triangles, and the CPU time spent issuing them (ms).
    struct Stats {
        int drawCalls = 0;
        long triangles = 0;
        double cpuMs = 0;
        double gpuMs = -1;  // from a timer query a few frames old; negative when unavailable
        int shadowCasters = 0;
    };
    const Stats& stats() const { return stats_; }

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
        uint64_t version = 0;
        int positions = 0;
        uint64_t lastUsed = 0;
        engine::Vector3 centre;  // bounding sphere in the mesh's space
        float radius = 0;
        // Held while cached, so the address cannot pass to another mesh meanwhile.
        std::shared_ptr<engine::Mesh> mesh;
    };
    // What a pass draws of one item, worked out once a frame.
    struct Prepared {
        const DrawList::Item* item;
        const GpuMesh* gpu;
        engine::Vector3 centre;  // world bounding sphere
        float radius;
        float distance;  // to the eye, squared
        int texture;     // index into textures_, or -1
        bool mirrored;   // the model turns the faces inside out
        int variant;     // of the mesh shader
    };
    struct Texture {
        unsigned id = 0;
        float scale = 1;
    };

    const GpuMesh& Upload(const std::shared_ptr<engine::Mesh>& mesh);
    int TextureOf(const std::string* name);
    void Prepare(const DrawList& list);
    void DrawShadowMap(const DrawList& list);
    void DrawSky(const DrawList& list);
    void DrawMeshes(const DrawList& list, bool seeThrough);
    void DrawTriangles(const DrawList& list);
    // The items order_[from, to) share a mesh and a shader: one draw for them all.
    void DrawInstanced(size_t from, size_t to, bool countTriangles = true);
    // How many items from order_[from] on can go in one instanced draw.
    size_t RunFrom(size_t from) const;
    void EvictUnused();
    // The multisampled frame the scene is drawn into on Alta where the driver is not software
    // (QUIRANDEL_MSAA=N asks for N samples whatever the driver); resolved into the window's frame.
    bool BindMultisample(const DrawList& list, int width, int height);
    void ResolveMultisample(int width, int height);
    void StartTimer();
    void EndTimer();

    // The mesh shader's variants: bit 0 textured, bit 1 shadowed, bit 2 lit by point lights, bit 3
    // many copies in one draw.
    static constexpr int kTextured = 1, kShadowed = 2, kPointLit = 4, kInstanced = 8, kVariants = 16;
    // Floats a copy carries in an instanced draw: model matrix, normal matrix, colour, emission.
    static constexpr int kInstanceFloats = 16 + 9 + 4 + 3;
    struct MeshUniforms {
        int model, normal, viewProj, shadowMatrix, color, alpha, ambient, sunDir, sunColor, texScale,
            emission, texture, shadowMap, pointCount, pointPos, pointColor, pointRange, pointDir, pointCone,
            eye, fogColor, fogRange;
    };
    struct MeshProgram {
        GlProgram program;
        MeshUniforms u{};
    };
    bool BuildMeshPrograms(std::string& error);
    void BindInstanceAttributes();
    void SetFrameUniforms(const MeshProgram& p, const DrawList& list);
    int PointLightsFor(const DrawList& list, const Prepared& p, const MeshProgram* program);

    std::array<MeshProgram, kVariants> meshPrograms_;
    GlProgram shadow_, shadowInstanced_, sky_, color_;
    unsigned skyVao_ = 0;
    unsigned colorVao_ = 0, colorVbo_ = 0;
    unsigned shadowFbo_ = 0, shadowTexture_ = 0;
    int shadowSize_ = 0;
    Mat4 shadowMatrix_;
    engine::Vector3 shadowCentre_;
    float shadowReach_ = 0;
    bool shadowsOn_ = false;
    std::vector<Texture> textures_;
    std::vector<std::string> textureNames_;
    int cloudTexture_ = -1;
    std::unordered_map<const engine::Mesh*, GpuMesh> meshes_;
    uint64_t frame_ = 0;
    std::vector<Prepared> prepared_;
    std::vector<size_t> order_;
    unsigned instanceVbo_ = 0;
    std::vector<float> instanceData_;
    std::array<unsigned, 4> timers_{};
    std::array<bool, 4> timerStarted_{};
    bool timersOn_ = false;
    int msaaWanted_ = 4;  // samples on Alta; 0 on software GL, where they would cost the frame rate
    int msaaSamples_ = 0, msaaWidth_ = 0, msaaHeight_ = 0;
    unsigned msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
    bool msaaActive_ = false;
    Stats stats_;
    // The sun this frame: the first directional light.
    engine::Vector3 sunDir_{0, -1, 0};
    engine::Color sunColor_ = engine::Color::black();
};

}  // namespace quirandel::app
