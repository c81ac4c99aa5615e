#pragma once

namespace quirandel::app::shaders {

// Lit meshes. The sun and the sky light are worked out per vertex (exact for the flat faces of a
// low-poly world), so the per-pixel work is a texture fetch, the sun's shadow, the few point
// lights near the mesh and the fog. Colours are lit in linear light and written back in sRGB.
// Both come without their #version line: the renderer puts it first with the defines of a variant
// (TEXTURED, SHADOWS, POINTS), so software GL runs no branch a mesh does not need.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Depth from the sun, for the shadow map.
extern const char* const kShadowVertex;
extern const char* const kShadowInstancedVertex;
extern const char* const kShadowFragment;
// The sky behind everything: gradient, sun disc and a layer of clouds.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Camera-facing lines and particles in plain colour.
extern const char* const kColorVertex;
extern const char* const kColorFragment;

}  // namespace quirandel::app::shaders
