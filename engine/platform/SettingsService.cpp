/*
 * Builds the store on the first call only, so the config directory is created and read when first
 * needed.
 */
#include "engine/platform/SettingsService.h"

#include "engine/platform/StoragePaths.h"

namespace engine {

SettingsStore& SettingsService::store() {
    if (!store_)
        store_ = std::make_unique<SettingsStore>(StoragePaths::ConfigDir() / SettingsStore::kFileName);
    return *store_;
}

}  // namespace engine
