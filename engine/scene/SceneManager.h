#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;
class World;

// Progress of an asynchronous scene load; the switch happens at the end of a frame.
struct AsyncOperation {
    float progress = 0.0f;  // 0..1; 1 only once the new scene is active
    bool isDone = false;
    bool allowSceneActivation = true;
};

// Named scenes registered by the content layer, loaded synchronously or over several frames.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(World& world) : world_(world) {}

    void Register(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }
    bool Has(const std::string& name) const { return builders_.count(name) != 0; }
    std::vector<std::string> names() const;

    // Switches at the end of the current frame. Returns false for an unknown name.
    bool LoadScene(const std::string& name);
    // Builds one step per frame, then switches at the end of the frame where the build is complete.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    const std::string& activeSceneName() const;

    // Called by the world at the end of every frame.
    void EndOfFrame();

private:
    struct Pending {
        std::string name;
        std::unique_ptr<Scene> scene;
        std::shared_ptr<AsyncOperation> op;
        bool async = false;
        bool started = false;
    };
    void Advance(Pending& p);
    // A newer load replaces one still being built.
    void DiscardPending();

    World& world_;
    std::map<std::string, Builder> builders_;
    std::unique_ptr<Pending> pending_;
};

}  // namespace engine
