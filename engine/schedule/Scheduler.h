#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/schedule/Routine.h"

namespace engine {

class Time;

// Delayed calls, repeating calls and suspended routines, run in due order once per frame.
// Work added while the pass runs waits for the next frame's pass.
class Scheduler {
public:
    explicit Scheduler(const Time& time) : time_(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void Invoke(std::weak_ptr<void> owner, std::function<void()> fn, float delay);
    void InvokeRepeating(std::weak_ptr<void> owner, std::function<void()> fn, float delay, float rate);
    // Runs the routine to its first wait; keeps it if it is not finished.
    void Start(std::weak_ptr<void> owner, Routine routine);

    // The once-per-frame pass.
    void RunDue();

    size_t pendingCount() const { return entries_.size(); }

    // Used by the awaitables.
    enum class WaitKind { Scaled, Realtime, NextFrame, Until };
    void Suspend(Routine::Handle h, WaitKind kind, float seconds, std::function<bool()> until = {});

private:
    struct Entry {
        double due = 0;     // game time (or real time for Realtime waits)
        uint64_t seq = 0;   // order of scheduling, breaks ties
        uint64_t pass = 0;  // the pass after which it may run
        WaitKind kind = WaitKind::Scaled;
        std::weak_ptr<void> owner;
        std::function<void()> fn;  // delayed call
        float repeat = -1.0f;      // > 0: repeating call
        Routine::Handle routine;   // or a suspended routine
        std::function<bool()> until;
    };
    bool IsDue(const Entry& e) const;
    void Resume(Routine::Handle h);
    static void Drop(Entry& e);

    const Time& time_;
    std::vector<Entry> entries_;
    uint64_t nextSeq_ = 0;
    uint64_t passCount_ = 0;
    bool running_ = false;
};

}  // namespace engine
