// InvokeScheduler: delayed (and repeating) calls owned by components, on scaled time.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Component;

class InvokeScheduler {
public:
    void Add(Component& owner, std::string_view name, double at, float repeat,
             std::function<void()> fn);
    void Cancel(const Component& owner);
    void Cancel(const Component& owner, std::string_view name);
    bool IsInvoking(const Component& owner, std::string_view name) const;
    // Calls every call due by scaled time `now`; calls of destroyed owners are dropped.
    void Process(double now);
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        Ref<Component> owner;
        const Component* ownerPtr;
        std::string name;
        double at;
        float repeat;
        std::function<void()> fn;
        bool cancelled;
    };
    std::vector<Entry> entries_;
    std::vector<Entry> due_;
};

}  // namespace engine
