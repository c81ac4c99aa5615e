#pragma once

// One advertisement of a provider: loads in the background, tells whether it is ready, and covers
// the game when shown until the player closes it. Its events (AdEvents) may arrive on any thread.
class Ad {
public:
    virtual ~Ad() = default;
    virtual void Load() = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};
