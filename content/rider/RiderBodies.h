#pragma once
#include <map>
#include <string>
#include <vector>

#include "content/catalog/ContentProblem.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "game/Personagem.h"

namespace quirandel::content {

// One rider body as data/riders/bodies.json describes it: a bone hierarchy and the shapes hung on
// its bones.
struct RiderBodyData {
    struct Bone {
        std::string name, parent, tag;
        engine::Vector3 position;  // in the parent bone's space
    };
    struct Shape {
        std::string bone;
        engine::PrimitiveType shape = engine::PrimitiveType::Box;
        engine::Vector3 at, size, euler;
        engine::Color color = engine::Color::white();
        // The piece of clothing it shows ("roupa Camisa", ...: the rider's clothing materials go on
        // it), from the colour it is drawn in; empty for skin, hair and the like.
        std::string slot;
    };
    int id = 0;
    std::string name, Genero;
    std::vector<Bone> bones;  // parents before children
    std::vector<Shape> shapes;
};

inline constexpr const char* kRiderBodiesFile = "riders/bodies.json";

// Reads every body; problems are recorded with the file and the path inside it and the bodies
// that read cleanly are still returned.
std::vector<RiderBodyData> LoadRiderBodies(const std::string& contentDir, ContentProblems& problems);
// Checks what a placed body needs: ids 0 and 1 (female and male), unique ids, every bone of the
// avatar present, one root tagged "Esqueleto", a bone tagged "Head", shapes on known bones.
void CheckRiderBodies(const std::vector<RiderBodyData>& bodies, ContentProblems& problems);

// The template of a body: a root tagged "Person" holding the bones and the shapes.
engine::Prefab RiderBodyPrefab(const RiderBodyData& body);
// The registry entries of every body, with the avatar naming each bone by its role.
std::vector<Personagem> RiderBodyRegistry(const std::vector<RiderBodyData>& bodies);

}  // namespace quirandel::content
