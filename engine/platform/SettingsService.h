#pragma once
#include <memory>

#include "engine/loop/WorldSystem.h"
#include "engine/platform/SettingsStore.h"

namespace engine {

class World;

// The world's settings store: "settings.json" in StoragePaths::ConfigDir(), opened on first use.
// One per world, so two worlds in one process (tests, tools) never share a store.
class SettingsService : public WorldSystem {
public:
    explicit SettingsService(World&) {}

    SettingsStore& store();

private:
    std::unique_ptr<SettingsStore> store_;
};

}  // namespace engine
