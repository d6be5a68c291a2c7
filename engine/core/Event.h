// Event<Args...>: an ordered list of listeners raised synchronously. A listener
// bound to an owner is skipped once the owner is destroyed.
#pragma once

#include <deque>
#include <functional>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    // Listener that lives as long as its owner.
    void AddListener(const Object* owner, Callback fn) {
        listeners_.push_back({OwnerRef(owner), true, std::move(fn)});
    }
    // Listener that lives as long as the event.
    void AddListener(Callback fn) { listeners_.push_back({{}, false, std::move(fn)}); }

    // Calls every live listener in the order added. Listeners added during the
    // raise are kept but first called on the next raise.
    void Invoke(Args... args) {
        const size_t count = listeners_.size();
        ++raising_;
        for (size_t i = 0; i < count; ++i) {
            // Index access: deque references stay valid while listeners are appended.
            Listener& l = listeners_[i];
            if (l.owned && !l.owner) {
                deadSeen_ = true;
                continue;
            }
            l.fn(args...);
        }
        if (--raising_ == 0 && deadSeen_) Prune();
    }

    void RemoveAllListeners() {
        if (raising_ > 0) {
            // Keep storage stable under a running raise; just silence everyone.
            for (Listener& l : listeners_) l.fn = [](Args...) {};
            return;
        }
        listeners_.clear();
    }

    size_t ListenerCount() const { return listeners_.size(); }

private:
    // Owners are engine objects; the Ref only uses their identity.
    static Ref<Object> OwnerRef(const Object* o) { return Ref<Object>(const_cast<Object*>(o)); }

    void Prune() {
        deadSeen_ = false;
        std::erase_if(listeners_, [](const Listener& l) { return l.owned && !l.owner; });
    }

    struct Listener {
        Ref<Object> owner;
        bool owned;
        Callback fn;
    };
    std::deque<Listener> listeners_;
    int raising_ = 0;
    bool deadSeen_ = false;
};

}  // namespace engine
