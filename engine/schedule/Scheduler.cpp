#include "engine/schedule/Scheduler.h"

#include <algorithm>

#include "engine/time/Time.h"

namespace engine {

namespace {
// The scheduler of the routine being resumed, so awaitables find where to register.
Scheduler* Of(Routine::Handle h) { return h.promise().scheduler; }
}  // namespace

void Wait::await_suspend(Routine::Handle h) const { Of(h)->Suspend(h, Scheduler::WaitKind::Scaled, seconds); }
void WaitRealtime::await_suspend(Routine::Handle h) const {
    Of(h)->Suspend(h, Scheduler::WaitKind::Realtime, seconds);
}
void NextFrame::await_suspend(Routine::Handle h) const {
    Of(h)->Suspend(h, Scheduler::WaitKind::NextFrame, 0.0f);
}
void WaitUntil::await_suspend(Routine::Handle h) const {
    Of(h)->Suspend(h, Scheduler::WaitKind::Until, 0.0f, condition);
}

Scheduler::~Scheduler() {
    for (Entry& e : entries_) Drop(e);
}

void Scheduler::Drop(Entry& e) {
    if (e.routine) {
        e.routine.destroy();
        e.routine = {};
    }
}

void Scheduler::Invoke(std::weak_ptr<void> owner, std::function<void()> fn, float delay) {
    Entry e;
    e.due = time_.timeAsDouble() + std::max(0.0f, delay);
    e.seq = nextSeq_++;
    e.pass = passCount_ + (running_ ? 1 : 0);
    e.owner = std::move(owner);
    e.fn = std::move(fn);
    entries_.push_back(std::move(e));
}

void Scheduler::InvokeRepeating(std::weak_ptr<void> owner, std::function<void()> fn, float delay,
                                float rate) {
    Invoke(std::move(owner), std::move(fn), delay);
    // A rate of 0 or less would run every frame forever, so such an entry runs once only.
    entries_.back().repeat = rate > 0.0f ? rate : -1.0f;
}

void Scheduler::Start(std::weak_ptr<void> owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return;
    h.promise().scheduler = this;
    h.promise().owner = std::move(owner);
    Resume(h);
}

void Scheduler::Resume(Routine::Handle h) {
    h.resume();
    if (h.done()) h.destroy();
    // Otherwise the awaitable has registered it again through Suspend.
}

void Scheduler::Suspend(Routine::Handle h, WaitKind kind, float seconds, std::function<bool()> until) {
    Entry e;
    e.kind = kind;
    e.due =
        (kind == WaitKind::Realtime ? time_.unscaledTime() : time_.timeAsDouble()) + std::max(0.0f, seconds);
    e.seq = nextSeq_++;
    // A routine never resumes twice in the pass that suspended it.
    e.pass = passCount_ + (running_ || kind == WaitKind::NextFrame ? 1 : 0);
    e.owner = h.promise().owner;
    e.routine = h;
    e.until = std::move(until);
    entries_.push_back(std::move(e));
}

// Frame lengths arrive as floats (0.02f is a little under 0.02), so a clock summed from them
// misses whole seconds by a few nanoseconds per frame; within this margin a wait counts as over,
// and a 3 s wait at 50 frames a second ends on the 150th frame, not the 151st.
constexpr double kDueMargin = 1e-5;

bool Scheduler::IsDue(const Entry& e) const {
    if (e.pass > passCount_) return false;
    switch (e.kind) {
        case WaitKind::NextFrame: return true;
        case WaitKind::Until: return e.until();
        case WaitKind::Realtime: return time_.unscaledTime() >= e.due - kDueMargin;
        case WaitKind::Scaled: return time_.timeAsDouble() >= e.due - kDueMargin;
    }
    return false;
}

void Scheduler::RunDue() {
    // Take what is due now, in due order; anything scheduled while running waits for the next pass.
    std::vector<Entry> due;
    std::vector<Entry> keep;
    keep.reserve(entries_.size());
    for (Entry& e : entries_) {
        if (e.owner.expired()) {
            Drop(e);
        } else if (IsDue(e)) {
            due.push_back(std::move(e));
        } else {
            keep.push_back(std::move(e));
        }
    }
    entries_ = std::move(keep);
    std::stable_sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    running_ = true;
    for (Entry& e : due) {
        if (e.owner.expired()) {  // destroyed by an earlier entry of this pass
            Drop(e);
            continue;
        }
        if (e.routine) {
            Routine::Handle h = std::exchange(e.routine, {});
            Resume(h);
        } else {
            if (e.repeat > 0.0f) {
                Entry next;
                next.due = e.due + e.repeat;
                next.seq = nextSeq_++;
                next.pass = passCount_ + 1;
                next.owner = e.owner;
                next.fn = e.fn;
                next.repeat = e.repeat;
                entries_.push_back(std::move(next));
            }
            e.fn();
        }
    }
    running_ = false;
    ++passCount_;
}

}  // namespace engine
