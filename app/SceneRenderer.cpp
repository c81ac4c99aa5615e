#include "app/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"

namespace quirandel::app {

namespace {

constexpr int kMaxLights = 8;

const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormal;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = normalize(uNormal * aNormal);
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

const char* kMeshFs = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uAmbient;
uniform int uTextured;
uniform float uTextureSeed;
uniform int uLightCount;
uniform int uLightType[8];
uniform vec3 uLightPos[8];
uniform vec3 uLightDir[8];
uniform vec3 uLightColor[8];
uniform float uLightRange[8];
uniform float uLightSpotCos[8];
uniform vec3 uEye;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    // Both faces are drawn: light the one the camera sees.
    if (dot(n, uEye - vWorld) < 0.0) n = -n;
    vec4 base = uColor * vColor;
    if (uTextured == 1) {
        // A simple picture: a two-tone tile pattern laid on the surface in world space.
        vec3 p = floor(vWorld * (1.5 + uTextureSeed));
        float tile = mod(p.x + p.y + p.z, 2.0);
        base.rgb *= mix(0.78, 1.0, tile);
    }
    // Ambient light comes from the sky more than from the ground, so shapes read even unlit.
    vec3 light = uAmbient * mix(0.55, 1.15, n.y * 0.5 + 0.5);
    for (int i = 0; i < uLightCount; ++i) {
        vec3 toLight;
        float atten = 1.0;
        if (uLightType[i] == 0) {
            toLight = -uLightDir[i];
        } else {
            vec3 d = uLightPos[i] - vWorld;
            float dist = length(d);
            toLight = d / max(dist, 1e-4);
            atten = clamp(1.0 - dist / uLightRange[i], 0.0, 1.0);
            atten *= atten;
            if (uLightType[i] == 2) {
                float c = dot(-toLight, uLightDir[i]);
                atten *= smoothstep(uLightSpotCos[i], mix(uLightSpotCos[i], 1.0, 0.2), c);
            }
        }
        light += uLightColor[i] * max(dot(n, toLight), 0.0) * atten;
    }
    vec3 rgb = base.rgb * light + uEmission;
    if (uFog == 1) {
        float f = clamp((length(vWorld - uEye) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
        rgb = mix(rgb, uFogColor, f);
    }
    fragColor = vec4(rgb, base.a);
}
)";

const char* kSkyVs = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFs = R"(#version 330 core
in vec2 vNdc;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec2 uScale;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(uForward + uRight * vNdc.x * uScale.x + uUp * vNdc.y * uScale.y);
    float h = dir.y;
    vec3 c = h > 0.0 ? mix(uHorizon, uTop, pow(clamp(h, 0.0, 1.0), 0.6))
                     : mix(uHorizon, uBottom, pow(clamp(-h, 0.0, 1.0), 0.4));
    fragColor = vec4(c, 1.0);
}
)";

const char* kColorVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kColorFs = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

unsigned Compile(GLenum type, const char* src, std::string& error) {
    unsigned s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

unsigned Link(const char* vs, const char* fs, std::string& error) {
    unsigned v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    unsigned f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    unsigned p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

GLint Loc(unsigned program, const char* name) { return glGetUniformLocation(program, name); }

void SetColor3(unsigned program, const char* name, engine::Color c) {
    glUniform3f(Loc(program, name), c.r, c.g, c.b);
}

// The inverse transpose of the model's 3x3 part (column-major), so normals stay square to
// surfaces under uneven scale; computed here once per item rather than per vertex.
std::array<float, 9> NormalMatrix(const Mat4& m) {
    const float a = m(0, 0), b = m(0, 1), c = m(0, 2), d = m(1, 0), e = m(1, 1), f = m(1, 2), g = m(2, 0),
                h = m(2, 1), i = m(2, 2);
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const float D = -(b * i - c * h), E = a * i - c * g, F = -(a * h - b * g);
    const float G = b * f - c * e, H = -(a * f - c * d), I = a * e - b * d;
    float det = a * A + b * B + c * C;
    if (std::fabs(det) < 1e-12f) det = 1e-12f;
    const float k = 1.0f / det;
    // inverse = adjugate / det, adjugate = transpose(cofactors); its transpose is the cofactors.
    // Column-major storage of the cofactor matrix [A B C; D E F; G H I].
    return {A * k, D * k, G * k, B * k, E * k, H * k, C * k, F * k, I * k};
}

engine::Vector3 Cross(engine::Vector3 a, engine::Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace

SceneRenderer::~SceneRenderer() {
    if (!meshProgram_) return;
    for (auto& [mesh, gpu] : meshes_) {
        glDeleteBuffers(1, &gpu.vbo);
        if (gpu.ebo) glDeleteBuffers(1, &gpu.ebo);
        glDeleteVertexArrays(1, &gpu.vao);
    }
    glDeleteBuffers(1, &colorVbo_);
    glDeleteVertexArrays(1, &colorVao_);
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteProgram(meshProgram_);
    glDeleteProgram(skyProgram_);
    glDeleteProgram(colorProgram_);
}

bool SceneRenderer::Init(std::string& error) {
    meshProgram_ = Link(kMeshVs, kMeshFs, error);
    if (!meshProgram_) return false;
    skyProgram_ = Link(kSkyVs, kSkyFs, error);
    if (!skyProgram_) return false;
    colorProgram_ = Link(kColorVs, kColorFs, error);
    if (!colorProgram_) return false;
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
    return true;
}

const SceneRenderer::GpuMesh& SceneRenderer::Upload(const std::shared_ptr<engine::Mesh>& meshRef) {
    const engine::Mesh& mesh = *meshRef;
    GpuMesh& gpu = meshes_[&mesh];
    gpu.lastUsed = frame_;
    gpu.mesh = meshRef;
    if (gpu.vao && gpu.version == mesh.version && gpu.positions == mesh.vertexCount()) return gpu;
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
    }
    // 10 floats a vertex: position, normal, colour. A mesh with its own normals keeps its indices,
    // so shared vertices are shaded once; one without gets flat normals, a vertex per corner.
    const bool smooth = mesh.normals.size() == mesh.positions.size();
    const bool coloured = mesh.colors.size() == mesh.positions.size();
    std::vector<float> data;
    std::vector<uint32_t> indices;
    const size_t count = mesh.positions.size();
    if (smooth) {
        data.reserve(count * 10);
        for (size_t i = 0; i < count; ++i) {
            engine::Vector3 p = mesh.positions[i], n = mesh.normals[i];
            engine::Color c = coloured ? mesh.colors[i] : engine::Color::white();
            data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a});
        }
        indices.reserve(mesh.indices.size());
        for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
            if (a < count && b < count && c < count) indices.insert(indices.end(), {a, b, c});
        }
    } else {
        data.reserve(mesh.indices.size() * 10);
    }
    for (size_t t = 0; !smooth && t + 2 < mesh.indices.size(); t += 3) {
        uint32_t idx[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
        if (idx[0] >= count || idx[1] >= count || idx[2] >= count) continue;
        engine::Vector3 flat = Cross(mesh.positions[idx[1]] - mesh.positions[idx[0]],
                                     mesh.positions[idx[2]] - mesh.positions[idx[0]]);
        for (uint32_t i : idx) {
            engine::Vector3 p = mesh.positions[i];
            engine::Vector3 n = smooth ? mesh.normals[i] : flat;
            engine::Color c = coloured ? mesh.colors[i] : engine::Color::white();
            data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a});
        }
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    gpu.indexed = smooth;
    if (smooth) {
        if (!gpu.ebo) glGenBuffers(1, &gpu.ebo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
    }
    const GLsizei stride = 10 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    gpu.vertexCount = smooth ? static_cast<int>(indices.size()) : static_cast<int>(data.size() / 10);
    gpu.version = mesh.version;
    gpu.positions = mesh.vertexCount();
    return gpu;
}

void SceneRenderer::DrawSky(const DrawList& list) {
    // Drawn after the meshes at the far plane, so only the pixels nothing covers are shaded.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glUseProgram(skyProgram_);
    const Mat4& v = list.view;
    glUniform3f(Loc(skyProgram_, "uRight"), v(0, 0), v(0, 1), v(0, 2));
    glUniform3f(Loc(skyProgram_, "uUp"), v(1, 0), v(1, 1), v(1, 2));
    glUniform3f(Loc(skyProgram_, "uForward"), -v(2, 0), -v(2, 1), -v(2, 2));
    glUniform2f(Loc(skyProgram_, "uScale"), 1.0f / list.projection(0, 0), 1.0f / list.projection(1, 1));
    SetColor3(skyProgram_, "uTop", list.skyTop);
    SetColor3(skyProgram_, "uHorizon", list.skyHorizon);
    SetColor3(skyProgram_, "uBottom", list.skyBottom);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

void SceneRenderer::DrawMeshes(const DrawList& list, bool seeThrough) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // The engine's axes are left-handed; drawing both faces spares us a winding convention.
    glDisable(GL_CULL_FACE);
    glUseProgram(meshProgram_);
    Mat4 viewProj = list.projection * list.view;
    glUniformMatrix4fv(Loc(meshProgram_, "uViewProj"), 1, GL_FALSE, viewProj.m.data());
    SetColor3(meshProgram_, "uAmbient", list.ambient);
    glUniform3f(Loc(meshProgram_, "uEye"), list.eye.x, list.eye.y, list.eye.z);
    glUniform1i(Loc(meshProgram_, "uFog"), list.fog ? 1 : 0);
    SetColor3(meshProgram_, "uFogColor", list.fogColor);
    glUniform2f(Loc(meshProgram_, "uFogRange"), list.fogStart, list.fogEnd);

    const int lights = std::min<int>(kMaxLights, static_cast<int>(list.lights.size()));
    glUniform1i(Loc(meshProgram_, "uLightCount"), lights);
    for (int i = 0; i < lights; ++i) {
        const DrawList::Light& l = list.lights[static_cast<size_t>(i)];
        auto at = [&](const char* field) {
            char name[40];
            std::snprintf(name, sizeof name, "%s[%d]", field, i);
            return Loc(meshProgram_, name);
        };
        glUniform1i(at("uLightType"), l.type);
        glUniform3f(at("uLightPos"), l.position.x, l.position.y, l.position.z);
        glUniform3f(at("uLightDir"), l.direction.x, l.direction.y, l.direction.z);
        glUniform3f(at("uLightColor"), l.color.r, l.color.g, l.color.b);
        glUniform1f(at("uLightRange"), std::max(l.range, 0.01f));
        glUniform1f(at("uLightSpotCos"), l.spotCos);
    }

    const GLint model = Loc(meshProgram_, "uModel"), normal = Loc(meshProgram_, "uNormal"), color = Loc(meshProgram_, "uColor"),
                emission = Loc(meshProgram_, "uEmission"), textured = Loc(meshProgram_, "uTextured"),
                seed = Loc(meshProgram_, "uTextureSeed");
    if (seeThrough) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    }
    // Opaque meshes near to far, so hidden pixels fail the depth test before they are shaded;
    // see-through ones far to near, so they blend over what is behind them.
    order_.clear();
    for (size_t i = 0; i < list.items.size(); ++i)
        if ((list.items[i].color.a < 0.999f) == seeThrough) order_.push_back(i);
    auto distance = [&](size_t i) {
        engine::Vector3 d = list.items[i].model.TransformPoint({0, 0, 0}) - list.eye;
        return d.x * d.x + d.y * d.y + d.z * d.z;
    };
    std::sort(order_.begin(), order_.end(), [&](size_t a, size_t b) {
        return seeThrough ? distance(a) > distance(b) : distance(a) < distance(b);
    });
    for (size_t index : order_) {
        const DrawList::Item& item = list.items[index];
        const GpuMesh& gpu = Upload(item.mesh);
        if (gpu.vertexCount == 0) continue;
        glUniformMatrix4fv(model, 1, GL_FALSE, item.model.m.data());
        std::array<float, 9> n = NormalMatrix(item.model);
        glUniformMatrix3fv(normal, 1, GL_FALSE, n.data());
        glUniform4f(color, item.color.r, item.color.g, item.color.b, item.color.a);
        glUniform3f(emission, item.emission.r, item.emission.g, item.emission.b);
        glUniform1i(textured, item.texture ? 1 : 0);
        glUniform1f(seed, item.texture ? static_cast<float>(std::hash<std::string>{}(*item.texture) % 4) * 0.5f : 0.0f);
        glBindVertexArray(gpu.vao);
        ++stats_.drawCalls;
        stats_.triangles += gpu.vertexCount / 3;
        if (gpu.indexed) glDrawElements(GL_TRIANGLES, gpu.vertexCount, GL_UNSIGNED_INT, nullptr);
        else glDrawArrays(GL_TRIANGLES, 0, gpu.vertexCount);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneRenderer::DrawTriangles(const DrawList& list) {
    if (list.triangles.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glUseProgram(colorProgram_);
    Mat4 viewProj = list.projection * list.view;
    glUniformMatrix4fv(Loc(colorProgram_, "uViewProj"), 1, GL_FALSE, viewProj.m.data());
    glBindVertexArray(colorVao_);
    glBindBuffer(GL_ARRAY_BUFFER, colorVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.triangles.size() * sizeof(DrawList::Vertex)),
                 list.triangles.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(list.triangles.size()));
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
            if (it->second.ebo) glDeleteBuffers(1, &it->second.ebo);
            glDeleteVertexArrays(1, &it->second.vao);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

void SceneRenderer::Draw(const DrawList& list, int width, int height) {
    ++frame_;
    const auto began = std::chrono::steady_clock::now();
    stats_.drawCalls = 0;
    stats_.triangles = 0;
    glViewport(0, 0, width, height);
    glClearColor(list.skyHorizon.r, list.skyHorizon.g, list.skyHorizon.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Opaque meshes, the sky behind them, then the see-through meshes, lines and particles.
    DrawMeshes(list, false);
    DrawSky(list);
    DrawMeshes(list, true);
    DrawTriangles(list);
    EvictUnused();
    stats_.cpuMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
}

}  // namespace quirandel::app
