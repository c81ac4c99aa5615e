/*
 * Draws a frame's draw list with OpenGL 3.3: the sun's shadow map, opaque meshes, the sky,
 * see-through meshes, then loose triangles, either straight to the default framebuffer or through
 * a multisampled one. Init must succeed before Draw, and the GL context must be current for both
 * and for the destructor. Prepare turns the items into prepared_ entries pointing at cached GPU
 * meshes; the shadow and mesh passes then sort indices into that array through the shared order_,
 * and neighbours with equal state can go out as one instanced draw. Meshes stay cached by address
 * until they have gone undrawn for a while.
 */
#include "app/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/render/ProceduralTextures.h"
#include "app/render/RenderQuality.h"
#include "app/render/ShaderSources.h"
#include "app/render/SunShadow.h"
#include "engine/render/Mesh.h"

namespace quirandel::app {

namespace {

// Must not exceed the length of the shader's point light arrays, which PointLightsFor fills
// element by element.
constexpr int kMaxPointLights = 4;
// Unit 0 is rebound as pictures change, the clouds included; unit 1 keeps the shadow map for a
// whole mesh pass.
constexpr unsigned kShadowUnit = 1, kTextureUnit = 0;

// The inverse transpose of the model's 3x3 part (column-major), so normals stay square to
// surfaces under uneven scale; computed here once per item rather than per vertex.
std::array<float, 9> NormalMatrix(const Mat4& m, float& det) {
    // Capitals are the cofactors of the small letters. A scale of (2, 1, 1) gives A = 1, E = 2, I
    // = 2 and det = 2, so the diagonal becomes (0.5, 1, 1): normals shrink along the axis the
    // surface was stretched on.
    const float a = m(0, 0), b = m(0, 1), c = m(0, 2), d = m(1, 0), e = m(1, 1), f = m(1, 2), g = m(2, 0),
                h = m(2, 1), i = m(2, 2);
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const float D = -(b * i - c * h), E = a * i - c * g, F = -(a * h - b * g);
    const float G = b * f - c * e, H = -(a * f - c * d), I = a * e - b * d;
    det = a * A + b * B + c * C;
    // A model flattened to no volume has a determinant of 0; the tiny replacement keeps the
    // division from giving infinity.
    const float k = 1.0f / (std::fabs(det) < 1e-12f ? 1e-12f : det);
    // inverse = adjugate / det, adjugate = transpose(cofactors); its transpose is the cofactors.
    return {A * k, D * k, G * k, B * k, E * k, H * k, C * k, F * k, I * k};
}

// Prepare needs the sign: a scale of (-1, 1, 1) gives -1, a mirrored model whose triangles wind
// the other way round.
float Determinant3(const Mat4& m) {
    return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
           m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
           m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

// Squaring approximates the step from display to linear light, so 0.5 becomes 0.25; alpha is a
// blend weight and stays as it is.
engine::Color Linear(engine::Color c) { return {c.r * c.r, c.g * c.g, c.b * c.b, c.a}; }

// The longest column, that is, the most any model axis is stretched: a scale of (1, 3, 2) gives 3.
// Prepare multiplies a mesh's bounding radius by it.
float MaxScale(const Mat4& m) {
    return std::max({std::hypot(m(0, 0), m(1, 0), m(2, 0)), std::hypot(m(0, 1), m(1, 1), m(2, 1)),
                     std::hypot(m(0, 2), m(1, 2), m(2, 2))});
}

// Makes a mipmapped texture from a square RGBA image and leaves it bound on the active unit. The
// caller owns the returned name; here the names end up in textures_, which the destructor deletes.
unsigned UploadImage(const ProceduralTextures::Image& img) {
    unsigned id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.size, img.size, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 img.rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    // Nearest between mip levels: half the fetches of full trilinear, which software GL feels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Pictures tile across surfaces, so coordinates beyond 1 must wrap instead of smearing the
    // edge texels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return id;
}

}  // namespace

SceneRenderer::~SceneRenderer() {
    // The sky program tells whether Init got far enough: the objects deleted below are all created
    // after it was built. A name that is still 0 is harmless, as GL ignores zeros in these
    // deletes.
    if (!sky_.id()) return;
    for (auto& [mesh, gpu] : meshes_) {
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(1, &gpu.ebo);
        glDeleteVertexArrays(1, &gpu.vao);
    }
    for (const Texture& t : textures_) glDeleteTextures(1, &t.id);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (msaaFbo_) glDeleteFramebuffers(1, &msaaFbo_);
    if (msaaColor_) glDeleteRenderbuffers(1, &msaaColor_);
    if (msaaDepth_) glDeleteRenderbuffers(1, &msaaDepth_);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
    if (timersOn_) glDeleteQueries(static_cast<GLsizei>(timers_.size()), timers_.data());
    glDeleteBuffers(1, &colorVbo_);
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteVertexArrays(1, &colorVao_);
    glDeleteVertexArrays(1, &skyVao_);
}

// Builds one program for each combination of the feature bits, with the bit mask itself as the
// index into meshPrograms_. A mask of kTextured | kShadowed, for instance, defines TEXTURED and
// SHADOWS. DrawMeshes picks programs by the same mask, so a new feature needs its bit, its define
// here and a larger kVariants.
bool SceneRenderer::BuildMeshPrograms(std::string& error) {
    for (int v = 0; v < kVariants; ++v) {
        // GLSL wants #version ahead of everything else, so the defines go between it and the
        // shader body.
        std::string head = "#version 330 core\n";
        if (v & kTextured) head += "#define TEXTURED\n";
        if (v & kShadowed) head += "#define SHADOWS\n";
        if (v & kPointLit) head += "#define POINTS\n";
        if (v & kInstanced) head += "#define INSTANCED\n";
        const std::string vs = head + shaders::kMeshVertex, fs = head + shaders::kMeshFragment;
        MeshProgram& m = meshPrograms_[static_cast<size_t>(v)];
        if (!m.program.Build(vs.c_str(), fs.c_str(), error)) return false;
        const GlProgram& p = m.program;
        // Filled by position: the order here must match the order of the fields in MeshUniforms.
        m.u = {p.Uniform("uModel"),        p.Uniform("uNormal"),     p.Uniform("uViewProj"),
               p.Uniform("uShadowMatrix"), p.Uniform("uColor"),      p.Uniform("uAlpha"),
               p.Uniform("uAmbient"),      p.Uniform("uSunDir"),     p.Uniform("uSunColor"),
               p.Uniform("uTexScale"),     p.Uniform("uEmission"),   p.Uniform("uTexture"),
               p.Uniform("uShadowMap"),    p.Uniform("uPointCount"), p.Uniform("uPointPos"),
               p.Uniform("uPointColor"),   p.Uniform("uPointRange"), p.Uniform("uPointDir"),
               p.Uniform("uPointCone"),    p.Uniform("uEye"),        p.Uniform("uFogColor"),
               p.Uniform("uFogRange")};
        // Sampler units are stored in the program, so setting them once here holds for every later
        // frame.
        p.Use();
        glUniform1i(m.u.texture, static_cast<int>(kTextureUnit));
        glUniform1i(m.u.shadowMap, static_cast<int>(kShadowUnit));
    }
    return true;
}

// Compiles the programs first and gives up at the first failure with the reason in `error`;
// buffers and textures are made after that point.
bool SceneRenderer::Init(std::string& error) {
    if (!BuildMeshPrograms(error)) return false;
    if (!shadow_.Build(shaders::kShadowVertex, shaders::kShadowFragment, error)) return false;
    if (!shadowInstanced_.Build(shaders::kShadowInstancedVertex, shaders::kShadowFragment, error))
        return false;
    if (!sky_.Build(shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
    if (!color_.Build(shaders::kColorVertex, shaders::kColorFragment, error)) return false;
    sky_.Use();
    glUniform1i(sky_.Uniform("uCloudTexture"), static_cast<int>(kTextureUnit));

    ProceduralTextures::Kind clouds = ProceduralTextures::Kind::Clouds;
    // textures_ and textureNames_ run in parallel, so both get an entry. TextureOf finds this one
    // by name too, and a material that uses it shares the upload.
    cloudTexture_ = static_cast<int>(textures_.size());
    textures_.push_back({UploadImage(ProceduralTextures::Paint(clouds)), 1.0f});
    textureNames_.push_back("nuvens");

    // Sized for a start, so meshes drawn one by one never read past the end of it.
    glGenBuffers(1, &instanceVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, 256 * kInstanceFloats * sizeof(float), nullptr, GL_STREAM_DRAW);
    // The sky has no vertex attributes, but a core profile still refuses to draw without a vertex
    // array bound.
    glGenVertexArrays(1, &skyVao_);
    glGenVertexArrays(1, &colorVao_);
    glGenBuffers(1, &colorVbo_);
    glBindVertexArray(colorVao_);
    glBindBuffer(GL_ARRAY_BUFFER, colorVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(DrawList::Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(DrawList::Vertex),
                          reinterpret_cast<void*>(offsetof(DrawList::Vertex, color)));
    glBindVertexArray(0);

    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string name = renderer ? renderer : "";
    // Software renderers start without multisampling, as it would cost them too much. The
    // environment variable is read afterwards and so can switch it back on, and the driver's limit
    // comes last: 99 is clamped to 16, then to 8 if the driver stops there. Text that is no number
    // counts as 0, which means off.
    if (name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
        name.find("swrast") != std::string::npos)
        msaaWanted_ = 0;
    if (const char* forced = std::getenv("QUIRANDEL_MSAA"))
        msaaWanted_ = std::clamp(std::atoi(forced), 0, 16);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    msaaWanted_ = std::min(msaaWanted_, static_cast<int>(maxSamples));

    // GPU time comes from timer queries, part of OpenGL 3.3; a driver may still answer none.
    glGenQueries(static_cast<GLsizei>(timers_.size()), timers_.data());
    timersOn_ = glGetError() == GL_NO_ERROR;
    return true;
}

// Returns an index into textures_, or -1 for an item to be drawn plain.
int SceneRenderer::TextureOf(const std::string* name) {
    if (!name) return -1;
    for (size_t i = 0; i < textureNames_.size(); ++i)
        if (textureNames_[i] == *name) return textures_[i].id ? static_cast<int>(i) : -1;
    // A picture painted the first time a material names it; unknown names draw plain.
    ProceduralTextures::Kind kind;
    // Each path below adds exactly one texture for this name, which keeps the two lists in step.
    // An unknown name gets an entry with id 0, so the next lookup ends in the loop above instead
    // of trying the name again.
    textureNames_.push_back(*name);
    if (!ProceduralTextures::KindOf(*name, kind)) {
        textures_.push_back({});
        return -1;
    }
    // The scale is repeats per metre: a picture that covers 4 metres gets 0.25.
    textures_.push_back(
        {UploadImage(ProceduralTextures::Paint(kind)), 1.0f / ProceduralTextures::MetresPerRepeat(kind)});
    return static_cast<int>(textures_.size() - 1);
}

// Returns the mesh's GPU copy, uploading it when it is new or has changed. Prepare keeps the
// address of the returned entry while it uploads further meshes, so meshes_ must be a container
// that leaves its entries in place as it grows.
const SceneRenderer::GpuMesh& SceneRenderer::Upload(const std::shared_ptr<engine::Mesh>& meshRef) {
    const engine::Mesh& mesh = *meshRef;
    GpuMesh& gpu = meshes_[&mesh];
    gpu.lastUsed = frame_;
    // The version catches edited data and the vertex count catches added or removed vertices. Code
    // that moves vertices without changing their number must raise the version, or the old shape
    // stays on screen.
    if (gpu.vao && gpu.mesh == meshRef && gpu.version == mesh.version && gpu.positions == mesh.vertexCount())
        return gpu;
    // The entry shares ownership, so a mesh dropped elsewhere stays in memory until EvictUnused
    // erases the entry.
    gpu.mesh = meshRef;
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ebo);
    }
    // 10 floats a vertex: position, normal, colour. A mesh with its own normals keeps its indices,
    // so shared vertices are shaded once; one without gets flat normals, a vertex per corner.
    const bool smooth = mesh.normals.size() == mesh.positions.size();
    const bool coloured = mesh.colors.size() == mesh.positions.size();
    const size_t count = mesh.positions.size();
    std::vector<float> data;
    std::vector<uint32_t> indices;
    indices.reserve(mesh.indices.size());
    auto put = [&](engine::Vector3 p, engine::Vector3 n, engine::Color c) {
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a});
    };
    if (smooth) {
        data.reserve(count * 10);
        for (size_t i = 0; i < count; ++i)
            put(mesh.positions[i], mesh.normals[i], coloured ? mesh.colors[i] : engine::Color::white());
    } else {
        data.reserve(mesh.indices.size() * 10);
    }
    // One or two indices left over at the end make no triangle and are ignored: 7 indices give two
    // triangles.
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t idx[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
        // A triangle with an index past the last vertex is skipped whole, before its corners are
        // read.
        if (idx[0] >= count || idx[1] >= count || idx[2] >= count) continue;
        if (smooth) {
            indices.insert(indices.end(), {idx[0], idx[1], idx[2]});
            continue;
        }
        // Left at its raw length, twice the triangle's area, so whatever uses this normal has to
        // normalise it. A triangle with no area gives a zero vector.
        const engine::Vector3 flat = engine::Vector3::Cross(mesh.positions[idx[1]] - mesh.positions[idx[0]],
                                                            mesh.positions[idx[2]] - mesh.positions[idx[0]]);
        for (uint32_t i : idx) {
            // Taken before `put` appends, the number of vertices so far is the index of the one
            // about to be added: the first triangle gets 0, 1, 2.
            indices.push_back(static_cast<uint32_t>(data.size() / 10));
            put(mesh.positions[i], flat, coloured ? mesh.colors[i] : engine::Color::white());
        }
    }
    // The vertex array records the element buffer and the attribute layout, so it must be bound
    // before they are set up.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = 10 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    BindInstanceAttributes();
    glBindVertexArray(0);
    gpu.indexCount = static_cast<int>(indices.size());
    gpu.version = mesh.version;
    gpu.positions = mesh.vertexCount();
    // The sphere goes round the box of the bounds: from (0, 0, 0) to (2, 2, 1) the diagonal is 3,
    // so the radius is 1.5 about (1, 1, 0.5). It is in mesh space; Prepare moves it into the
    // world.
    const engine::Vector3 lo = mesh.boundsMin(), hi = mesh.boundsMax();
    gpu.centre = (lo + hi) * 0.5f;
    gpu.radius = (hi - lo).magnitude() * 0.5f;
    return gpu;
}

void SceneRenderer::BindInstanceAttributes() {
    // Every mesh reads its copies from the start of the one instance buffer, refilled per draw.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const GLsizei stride = kInstanceFloats * sizeof(float);
    auto attribute = [&](unsigned location, int size, int offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(static_cast<size_t>(offset) * sizeof(float)));
        // Steps on once per copy instead of once per vertex.
        glVertexAttribDivisor(location, 1);
    };
    // A 4x4 matrix takes four locations and a 3x3 takes three. In floats, the model is at 0 to 15,
    // the normal matrix at 16 to 24, the colour at 25 to 28 and the emission at 29 to 31, so
    // kInstanceFloats has to be 32. DrawInstanced must append its data in this same order.
    for (unsigned c = 0; c < 4; ++c) attribute(3 + c, 4, static_cast<int>(c) * 4);
    for (unsigned c = 0; c < 3; ++c) attribute(7 + c, 3, 16 + static_cast<int>(c) * 3);
    attribute(10, 4, 25);
    attribute(11, 3, 29);
}

// Fills prepared_ and picks the sun, on which the passes after it depend. The entries point into
// list.items and into the mesh cache, so both must stay unchanged until the frame is drawn.
void SceneRenderer::Prepare(const DrawList& list) {
    prepared_.clear();
    for (const DrawList::Item& item : list.items) {
        if (!item.mesh) continue;
        const GpuMesh& gpu = Upload(item.mesh);
        if (gpu.indexCount == 0) continue;
        const engine::Vector3 c = item.model.TransformPoint(gpu.centre);
        const engine::Vector3 d = c - list.eye;
        // The distance is kept squared, which sorts the same way and saves a root. A negative
        // determinant marks the item as mirrored.
        prepared_.push_back({&item, &gpu, c, gpu.radius * MaxScale(item.model), engine::Vector3::Dot(d, d),
                             TextureOf(item.texture), Determinant3(item.model) < 0, 0});
    }
    // The first light of type 0 is the sun. Without one the colour stays black, which switches the
    // shadows off, while sunDir_ keeps its previous value.
    sunColor_ = engine::Color::black();
    for (const DrawList::Light& l : list.lights)
        if (l.type == 0) {
            sunDir_ = l.direction;
            sunColor_ = Linear(l.color);
            break;
        }
}

// Renders depth as seen from the sun into a square texture. Besides the texture it leaves
// shadowMatrix_, shadowCentre_ and shadowReach_, by which DrawMeshes decides which meshes look the
// shadows up.
void SceneRenderer::DrawShadowMap(const DrawList& list) {
    const RenderQuality q = RenderQuality::ForLevel(list.quality);
    shadowsOn_ = q.shadowMapSize > 0 && sunColor_.r + sunColor_.g + sunColor_.b > 0.01f;
    if (!shadowsOn_) return;
    // The texture is allocated again only when the quality level asks for another size; turning
    // shadows off keeps it for later.
    if (shadowSize_ != q.shadowMapSize) {
        if (!shadowTexture_) glGenTextures(1, &shadowTexture_);
        glBindTexture(GL_TEXTURE_2D, shadowTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, q.shadowMapSize, q.shadowMapSize, 0,
                     GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        // Filtered comparison: each lookup blends four texels, so edges are soft.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // A lookup outside the map reads depth 1, the farthest there is, and so passes the
        // comparison: places beyond the map count as lit.
        const float farPlane[4] = {1, 1, 1, 1};
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, farPlane);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
        // This framebuffer has depth but no colour, so drawing to and reading from colour buffers
        // must be turned off.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        shadowSize_ = q.shadowMapSize;
    }
    // Round the place the camera looks at: a little ahead of the eye, on the ground.
    const Mat4& v = list.view;
    // The third row of the view matrix points backwards, hence the minus signs; leaving out y
    // keeps the direction level. When the camera looks straight down almost nothing is left to
    // normalise, and the centre stays about below the eye.
    engine::Vector3 ahead{-v(2, 0), 0, -v(2, 2)};
    if (ahead.magnitude() > 1e-3f) ahead = ahead.normalized();
    // With a reach of 40 the centre lies 20 ahead of the eye and 2 below it.
    const engine::Vector3 centre = list.eye + ahead * (q.shadowReach * 0.5f) - engine::Vector3{0, 2, 0};
    shadowMatrix_ = SunShadow::Matrix(centre, sunDir_, q.shadowReach, shadowSize_);
    shadowCentre_ = centre;
    shadowReach_ = q.shadowReach;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Only the faces turned from the sun are drawn: the lit faces then never shadow themselves, and
    // open ground (which casts nothing) costs nothing.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths a little away from the sun, so that rounding does not make surfaces
    // shade themselves in specks.
    glPolygonOffset(1.5f, 2.0f);
    const float reach = q.shadowReach * 1.5f;
    const engine::Vector3 across = sunDir_.normalized();
    stats_.shadowCasters = 0;
    order_.clear();
    for (size_t i = 0; i < prepared_.size(); ++i) {
        const Prepared& p = prepared_[i];
        // See-through items cast no shadow, and neither does a mesh whose diameter is above the
        // level's largest caster.
        if (!p.item->castShadows || p.item->color.a < 0.999f || p.radius * 2 > q.largestCaster) continue;
        // Casters within reach across the light; along it, anything up to the sky may cast.
        engine::Vector3 off = p.centre - centre;
        // Takes out the part of the offset that runs along the light. With the sun straight
        // overhead, an offset of (3, 50, 4) becomes (3, 0, 4), a distance of 5, however high the
        // caster is.
        off = off - across * engine::Vector3::Dot(off, across);
        if (off.magnitude() > reach + p.radius) continue;
        order_.push_back(i);
    }
    // Copies of one mesh together, each run of them one draw.
    std::sort(order_.begin(), order_.end(), [&](size_t a, size_t b) {
        const Prepared &pa = prepared_[a], &pb = prepared_[b];
        return pa.gpu != pb.gpu ? pa.gpu < pb.gpu : pa.mirrored < pb.mirrored;
    });
    shadow_.Use();
    const int matrix = shadow_.Uniform("uMatrix");
    shadowInstanced_.Use();
    // The instanced program gets the bare shadow matrix, because each copy brings its own model
    // matrix; the single draws below upload the product of the two.
    glUniformMatrix4fv(shadowInstanced_.Uniform("uMatrix"), 1, GL_FALSE, shadowMatrix_.m.data());
    const GlProgram* used = &shadowInstanced_;
    for (size_t at = 0; at < order_.size();) {
        const Prepared& p = prepared_[order_[at]];
        size_t to = at + 1;
        while (to < order_.size() && prepared_[order_[to]].gpu == p.gpu &&
               prepared_[order_[to]].mirrored == p.mirrored)
            ++to;
        // Mirroring reverses the winding of the triangles, so the front face has to flip too, or
        // culling would drop the wrong side.
        glFrontFace(p.mirrored ? GL_CCW : GL_CW);
        stats_.shadowCasters += static_cast<int>(to - at);
        if (to - at > 1) {
            if (used != &shadowInstanced_) (used = &shadowInstanced_)->Use();
            // The false keeps shadow triangles out of the triangle count, just as the single draw
            // below leaves them out.
            DrawInstanced(at, to, false);
            at = to;
            continue;
        }
        if (used != &shadow_) (used = &shadow_)->Use();
        const Mat4 m = shadowMatrix_ * p.item->model;
        glUniformMatrix4fv(matrix, 1, GL_FALSE, m.m.data());
        glBindVertexArray(p.gpu->vao);
        glDrawElements(GL_TRIANGLES, p.gpu->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
        at = to;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glCullFace(GL_BACK);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneRenderer::DrawSky(const DrawList& list) {
    // Drawn after the opaque meshes at the far plane, so only the pixels nothing covers are shaded.
    glEnable(GL_DEPTH_TEST);
    // The sky lies at the depth the buffer was cleared to, so the test must accept equal values;
    // with GL_LESS it would vanish.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    sky_.Use();
    const Mat4& v = list.view;
    // The rows of the view matrix are the camera's axes in world space, from which the shader can
    // build a direction for each pixel. The third row points backwards and is negated.
    glUniform3f(sky_.Uniform("uRight"), v(0, 0), v(0, 1), v(0, 2));
    glUniform3f(sky_.Uniform("uUp"), v(1, 0), v(1, 1), v(1, 2));
    glUniform3f(sky_.Uniform("uForward"), -v(2, 0), -v(2, 1), -v(2, 2));
    // The inverse of a projection's diagonal is the tangent of half the field of view: for 60
    // degrees of height, projection(1, 1) is about 1.732 and the scale about 0.577.
    glUniform2f(sky_.Uniform("uScale"), 1.0f / list.projection(0, 0), 1.0f / list.projection(1, 1));
    glUniform3f(sky_.Uniform("uTop"), list.skyTop.r, list.skyTop.g, list.skyTop.b);
    glUniform3f(sky_.Uniform("uHorizon"), list.skyHorizon.r, list.skyHorizon.g, list.skyHorizon.b);
    glUniform3f(sky_.Uniform("uBottom"), list.skyBottom.r, list.skyBottom.g, list.skyBottom.b);
    const engine::Vector3 toSun = -sunDir_;
    glUniform3f(sky_.Uniform("uToSun"), toSun.x, toSun.y, toSun.z);
    // The root roughly undoes the squaring in Linear: a sun of (0.5, 0.5, 0.5) is stored as 0.25 a
    // channel, sums to 0.75 and gives about 0.87. No sun gives 0.
    const float sun = std::min(1.0f, std::sqrt(sunColor_.r + sunColor_.g + sunColor_.b));
    glUniform3f(sky_.Uniform("uSunColor"), sun, sun * 0.95f, sun * 0.85f);
    glUniform1i(sky_.Uniform("uClouds"), RenderQuality::ForLevel(list.quality).clouds ? 1 : 0);
    glUniform3f(sky_.Uniform("uFogColor"), list.fogColor.r, list.fogColor.g, list.fogColor.b);
    glUniform1f(sky_.Uniform("uFogAmount"), 0.6f);
    glActiveTexture(GL_TEXTURE0 + kTextureUnit);
    glBindTexture(GL_TEXTURE_2D, textures_[static_cast<size_t>(cloudTexture_)].id);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    ++stats_.triangles;
    // Depth writes must be back on before the next frame, since glClear obeys the depth mask as
    // well.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

// Uniform values belong to a program, so DrawMeshes calls this at each switch of variant, not once
// a frame.
void SceneRenderer::SetFrameUniforms(const MeshProgram& m, const DrawList& list) {
    const MeshUniforms& u = m.u;
    m.program.Use();
    const Mat4 viewProj = list.projection * list.view;
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, viewProj.m.data());
    glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, shadowMatrix_.m.data());
    const engine::Color ambient = Linear(list.ambient);
    glUniform3f(u.ambient, ambient.r, ambient.g, ambient.b);
    glUniform3f(u.sunDir, sunDir_.x, sunDir_.y, sunDir_.z);
    glUniform3f(u.sunColor, sunColor_.r, sunColor_.g, sunColor_.b);
    glUniform3f(u.eye, list.eye.x, list.eye.y, list.eye.z);
    // Without fog in the settings the haze still hides where the drawing stops.
    const RenderQuality q = RenderQuality::ForLevel(list.quality);
    const engine::Color fog = Linear(list.fog ? list.fogColor : list.skyHorizon);
    // With fog, the end is cut to the draw distance and the start kept at or below 90% of the end,
    // so the range has some width: a start of 950 with an end of 1000 becomes 900. Without fog and
    // with a draw distance of 1000, the haze runs from 550 to 1000.
    const float fogEnd = list.fog ? std::min(list.fogEnd, q.drawDistance) : q.drawDistance;
    const float fogStart = list.fog ? std::min(list.fogStart, fogEnd * 0.9f) : fogEnd * 0.55f;
    glUniform3f(u.fogColor, fog.r, fog.g, fog.b);
    glUniform2f(u.fogRange, fogStart, fogEnd);
}

// With a null `m` it just counts, which is how DrawMeshes chooses the variant; with a program it
// uploads the chosen lights as well. Both uses make the same choice. The program has to be in use
// already.
int SceneRenderer::PointLightsFor(const DrawList& list, const Prepared& p, const MeshProgram* m) {
    // The point and spot lights that reach this mesh, up to the shader's four: spots (the
    // headlight) first, then the lamps nearest the eye, whose pools are the ones seen.
    struct Pick {
        const DrawList::Light* light;
        float rank;
    };
    std::array<Pick, kMaxPointLights> picks{};
    int points = 0;
    for (const DrawList::Light& l : list.lights) {
        if (l.type == 0) continue;
        // A light matters if its sphere of range touches the mesh's bounding sphere.
        if ((l.position - p.centre).magnitude() > l.range + p.radius) continue;
        const engine::Vector3 d = l.position - list.eye;
        // Squared distances are 0 or more, so -1 puts a spot ahead of every lamp.
        const float rank = l.type == 2 ? -1.0f : engine::Vector3::Dot(d, d);
        if (points < kMaxPointLights) {
            picks[static_cast<size_t>(points++)] = {&l, rank};
            continue;
        }
        // With four picked, the one with the highest rank gives way to a better one: against 4, 9,
        // 25 and 100, a new 16 replaces the 100. Equal ranks replace nothing, so of five spots the
        // first four stay.
        auto worst = std::max_element(picks.begin(), picks.end(),
                                      [](const Pick& a, const Pick& b) { return a.rank < b.rank; });
        if (rank < worst->rank) *worst = {&l, rank};
    }
    if (!m) return points;
    for (int i = 0; i < points; ++i) {
        const DrawList::Light& l = *picks[static_cast<size_t>(i)].light;
        const engine::Color c = Linear(l.color);
        // The elements of a uniform array have consecutive locations, so adding i to the first
        // reaches element i.
        glUniform3f(m->u.pointPos + i, l.position.x, l.position.y, l.position.z);
        glUniform3f(m->u.pointColor + i, c.r, c.g, c.b);
        glUniform1f(m->u.pointRange + i, std::max(l.range, 0.01f));
        glUniform3f(m->u.pointDir + i, l.direction.x, l.direction.y, l.direction.z);
        // No cosine is below -1, so -2 marks a light without a cone.
        glUniform1f(m->u.pointCone + i, l.type == 2 ? l.spotCos : -2.0f);
    }
    glUniform1i(m->u.pointCount, points);
    return points;
}

// Runs twice a frame over the same prepared_ entries: first for the opaque items, then for those
// with an alpha below 0.999.
void SceneRenderer::DrawMeshes(const DrawList& list, bool seeThrough) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Faces wind clockwise seen from the front in the engine's left-handed space.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadowsOn_ ? shadowTexture_ : 0);
    // Back to the picture unit, because the texture binds in the loop below go to whichever unit
    // is active.
    glActiveTexture(GL_TEXTURE0 + kTextureUnit);
    if (seeThrough) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // See-through meshes are tested against the depth buffer but do not write to it, so one
        // does not cut out another drawn after it.
        glDepthMask(GL_FALSE);
    }
    const bool textures = RenderQuality::ForLevel(list.quality).textures;
    order_.clear();
    for (size_t i = 0; i < prepared_.size(); ++i) {
        Prepared& p = prepared_[i];
        if ((p.item->color.a < 0.999f) != seeThrough) continue;
        // Clearing the index here also keeps kTextured out of the variant, so a cheaper program is
        // used.
        if (!textures) p.texture = -1;
        // Only what reaches into the shadow map's square looks the shadows up.
        const bool shadowed =
            shadowsOn_ && (p.centre - shadowCentre_).magnitude() < shadowReach_ * 1.5f + p.radius;
        p.variant = (p.texture >= 0 ? kTextured : 0) | (shadowed ? kShadowed : 0) |
                    (PointLightsFor(list, p, nullptr) > 0 ? kPointLit : 0);
        order_.push_back(i);
    }
    // Opaque meshes by shader and picture within bands of distance, near bands first, so hidden
    // pixels fail the depth test before they are shaded while the state changes seldom; see-through
    // ones far to near, so they blend over what is behind them.
    auto band = [](float d2) { return d2 < 400.0f ? 0 : (d2 < 3600.0f ? 1 : (d2 < 40000.0f ? 2 : 3)); };
    std::sort(order_.begin(), order_.end(), [&](size_t a, size_t b) {
        const Prepared &pa = prepared_[a], &pb = prepared_[b];
        if (seeThrough) return pa.distance > pb.distance;
        const int ba = band(pa.distance), bb = band(pb.distance);
        if (ba != bb) return ba < bb;
        if (pa.variant != pb.variant) return pa.variant < pb.variant;
        if (pa.texture != pb.texture) return pa.texture < pb.texture;
        if (pa.gpu != pb.gpu) return pa.gpu < pb.gpu;
        return pa.distance < pb.distance;
    });
    // Neither start value can match a real variant or texture, so the first item sets up its own
    // state.
    int variant = -1, boundTexture = -2;
    const MeshProgram* m = nullptr;
    bool mirrored = false;
    glFrontFace(GL_CW);
    for (size_t at = 0; at < order_.size(); ++at) {
        const Prepared& p = prepared_[order_[at]];
        const DrawList::Item& item = *p.item;
        // Runs are formed for opaque meshes alone; see-through ones are drawn singly, in their
        // sorted order.
        const size_t run = seeThrough ? 1 : RunFrom(at);
        const int wanted = p.variant | (run > 1 ? kInstanced : 0);
        if (wanted != variant) {
            variant = wanted;
            m = &meshPrograms_[static_cast<size_t>(variant)];
            SetFrameUniforms(*m, list);
            // The texture may still be bound, but its scale is a uniform of the program just left.
            // Forgetting the texture makes the next lines set both again.
            boundTexture = -2;
        }
        const MeshUniforms& u = m->u;
        if (p.texture >= 0 && p.texture != boundTexture) {
            glBindTexture(GL_TEXTURE_2D, textures_[static_cast<size_t>(p.texture)].id);
            glUniform1f(u.texScale, textures_[static_cast<size_t>(p.texture)].scale);
            boundTexture = p.texture;
        }
        if (p.mirrored != mirrored) {
            glFrontFace(p.mirrored ? GL_CCW : GL_CW);
            mirrored = p.mirrored;
        }
        if (run > 1) {
            DrawInstanced(at, at + run);
            // The loop's own ++at adds the last step: a run of 3 starting at 4 leaves `at` at 6,
            // and the next round begins at 7.
            at += run - 1;
            continue;
        }
        glUniformMatrix4fv(u.model, 1, GL_FALSE, item.model.m.data());
        float det = 1;
        const std::array<float, 9> n = NormalMatrix(item.model, det);
        glUniformMatrix3fv(u.normal, 1, GL_FALSE, n.data());
        glUniform4f(u.color, item.color.r, item.color.g, item.color.b, 1.0f);
        glUniform1f(u.alpha, item.color.a);
        glUniform3f(u.emission, item.emission.r, item.emission.g, item.emission.b);
        // Lights are chosen again for each mesh drawn this way. An instanced draw needs none, as
        // RunFrom keeps point-lit meshes out of runs.
        if (variant & kPointLit) PointLightsFor(list, p, m);
        glBindVertexArray(p.gpu->vao);
        glDrawElements(GL_TRIANGLES, p.gpu->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
        stats_.triangles += p.gpu->indexCount / 3;
    }
    glFrontFace(GL_CW);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Counts how many entries from `from` on can share one draw, 1 at the least. Four entries A, A, A,
// B that differ just in their mesh give 3 from the first. It relies on the sort having put equal
// entries side by side; the sort does not look at mirroring, so a mirrored copy ends a run.
size_t SceneRenderer::RunFrom(size_t from) const {
    // Copies lit by their own point lights are drawn one by one: each has its own lights.
    const Prepared& first = prepared_[order_[from]];
    if (first.variant & kPointLit) return 1;
    size_t to = from + 1;
    while (to < order_.size()) {
        const Prepared& p = prepared_[order_[to]];
        if (p.gpu != first.gpu || p.variant != first.variant || p.texture != first.texture ||
            p.mirrored != first.mirrored)
            break;
        ++to;
    }
    return to - from;
}

// Draws the entries from `from` up to but not including `to` in one call. They must share mesh and
// mirroring, and the caller must already have set the instanced program, the texture and the front
// face.
void SceneRenderer::DrawInstanced(size_t from, size_t to, bool countTriangles) {
    instanceData_.clear();
    for (size_t at = from; at < to; ++at) {
        const DrawList::Item& item = *prepared_[order_[at]].item;
        instanceData_.insert(instanceData_.end(), item.model.m.begin(), item.model.m.end());
        float det = 1;
        const std::array<float, 9> n = NormalMatrix(item.model, det);
        instanceData_.insert(instanceData_.end(), n.begin(), n.end());
        instanceData_.insert(instanceData_.end(), {item.color.r, item.color.g, item.color.b, item.color.a,
                                                   item.emission.r, item.emission.g, item.emission.b});
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Replaces the storage but not the buffer's name, so the attribute pointers saved in the
    // meshes' vertex arrays remain valid, and a run may be longer than the room reserved in Init.
    // Fresh storage also lets the driver go on reading the previous draw's data without a wait.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)),
                 instanceData_.data(), GL_STREAM_DRAW);
    const GpuMesh& gpu = *prepared_[order_[from]].gpu;
    const auto copies = static_cast<GLsizei>(to - from);
    glBindVertexArray(gpu.vao);
    glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, copies);
    ++stats_.drawCalls;
    if (countTriangles) stats_.triangles += static_cast<long>(gpu.indexCount / 3) * copies;
}

// Draws the list's ready-made coloured triangles in the order given, unsorted. They are hidden
// behind nearer meshes but write no depth, and culling is off so that both sides show.
void SceneRenderer::DrawTriangles(const DrawList& list) {
    if (list.triangles.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    color_.Use();
    const Mat4 viewProj = list.projection * list.view;
    glUniformMatrix4fv(color_.Uniform("uViewProj"), 1, GL_FALSE, viewProj.m.data());
    glBindVertexArray(colorVao_);
    // The array buffer binding is not part of the vertex array, so it has to be bound again for
    // the upload.
    glBindBuffer(GL_ARRAY_BUFFER, colorVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.triangles.size() * sizeof(DrawList::Vertex)),
                 list.triangles.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(list.triangles.size()));
    ++stats_.drawCalls;
    stats_.triangles += static_cast<long>(list.triangles.size() / 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneRenderer::EvictUnused() {
    // Meshes not drawn for a while are likely gone; their pointer may be reused by a new mesh.
    if (frame_ % 120 != 0) return;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame_ - it->second.lastUsed > 120) {
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ebo);
            glDeleteVertexArrays(1, &it->second.vao);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

// Binds the multisampled framebuffer and returns true if the frame is to be drawn into it, in
// which case ResolveMultisample must follow. Below quality 2, or with fewer than two samples, it
// returns false and binds nothing.
bool SceneRenderer::BindMultisample(const DrawList& list, int width, int height) {
    const int samples = list.quality >= 2 ? msaaWanted_ : 0;
    if (samples < 2) return false;
    // Storage is made again only when the sample count or the window size has changed.
    if (samples != msaaSamples_ || width != msaaWidth_ || height != msaaHeight_) {
        if (!msaaFbo_) {
            glGenFramebuffers(1, &msaaFbo_);
            glGenRenderbuffers(1, &msaaColor_);
            glGenRenderbuffers(1, &msaaDepth_);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
        msaaSamples_ = samples;
        msaaWidth_ = width;
        msaaHeight_ = height;
        // A driver that cannot make it draws without: asked once, not every frame.
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) msaaWanted_ = 0;
    }
    // If the check above has just failed, this same frame already goes to the default framebuffer.
    glBindFramebuffer(GL_FRAMEBUFFER, msaaWanted_ ? msaaFbo_ : 0);
    return msaaWanted_ > 0;
}

// The blit merges the samples of each pixel into one. Source and target must be the same size for
// a multisampled blit, and depth is left behind because nothing after it needs any.
void SceneRenderer::ResolveMultisample(int width, int height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Times the frame with a ring of queries, one slot a frame. Reading a slot just before its reuse
// gives the GPU several frames to finish, so the CPU does not have to wait.
void SceneRenderer::StartTimer() {
    if (!timersOn_) return;
    const size_t slot = frame_ % timers_.size();
    // The slot's query from a few frames back is read first, if the driver has it.
    if (timerStarted_[slot]) {
        GLint ready = 0;
        glGetQueryObjectiv(timers_[slot], GL_QUERY_RESULT_AVAILABLE, &ready);
        // A result that is not ready is given up, as the query starts afresh below, and gpuMs
        // keeps its old value. Results come in nanoseconds: 4,000,000 is 4 ms.
        if (ready) {
            GLuint64 ns = 0;
            glGetQueryObjectui64v(timers_[slot], GL_QUERY_RESULT, &ns);
            stats_.gpuMs = static_cast<double>(ns) / 1e6;
        }
    }
    glBeginQuery(GL_TIME_ELAPSED, timers_[slot]);
    timerStarted_[slot] = true;
}

// Has to close the query StartTimer opened in the same frame, since GL allows one elapsed-time
// query to be active at a time.
void SceneRenderer::EndTimer() {
    if (timersOn_) glEndQuery(GL_TIME_ELAPSED);
}

void SceneRenderer::Draw(const DrawList& list, int width, int height) {
    // Counted up first, so the meshes uploaded or reused below are stamped with this frame's
    // number.
    ++frame_;
    const auto began = std::chrono::steady_clock::now();
    stats_.drawCalls = 0;
    stats_.triangles = 0;
    StartTimer();
    // Must come before the passes: it fills prepared_ and sets the sun that the shadow map, the
    // sky and the meshes use.
    Prepare(list);
    DrawShadowMap(list);
    msaaActive_ = BindMultisample(list, width, height);
    // The shadow pass may have left the viewport at the size of its map.
    glViewport(0, 0, width, height);
    // The sky covers every pixel the meshes leave, so only depth needs clearing.
    glClear(GL_DEPTH_BUFFER_BIT);
    // Opaque meshes, the sky behind them, then the see-through meshes, lines and particles.
    DrawMeshes(list, false);
    DrawSky(list);
    DrawMeshes(list, true);
    DrawTriangles(list);
    // Resolved before the timer ends, so its cost is part of the measured GPU time.
    if (msaaActive_) ResolveMultisample(width, height);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);  // as the HUD's drawing expects
    EndTimer();
    EvictUnused();
    // Covers the CPU's work of preparing and issuing the frame; the GPU may still be busy with it.
    stats_.cpuMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
}

}  // namespace quirandel::app
