#include "engine/core/InvokeScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace engine {

void InvokeScheduler::Add(Component& owner, std::string_view name, double at, float repeat,
                          std::function<void()> fn) {
    entries_.push_back(
        {Ref<Component>(owner), &owner, std::string(name), at, repeat, std::move(fn), false});
}

void InvokeScheduler::Cancel(const Component& owner) {
    // Also the calls being made right now, so a repeating call can cancel itself.
    for (auto* list : {&entries_, &due_})
        for (Entry& e : *list)
            if (e.ownerPtr == &owner) e.cancelled = true;
}

void InvokeScheduler::Cancel(const Component& owner, std::string_view name) {
    for (auto* list : {&entries_, &due_})
        for (Entry& e : *list)
            if (e.ownerPtr == &owner && e.name == name) e.cancelled = true;
}

bool InvokeScheduler::IsInvoking(const Component& owner, std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return !e.cancelled && e.ownerPtr == &owner && e.owner && e.name == name;
    });
}

void InvokeScheduler::Process(double now) {
    if (entries_.empty()) return;
    // Move the due calls out first: a call may add or cancel others.
    due_.clear();
    size_t out = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.cancelled || !e.owner) continue;
        if (e.at <= now) {
            due_.push_back(std::move(e));
            continue;
        }
        if (out != i) entries_[out] = std::move(e);
        ++out;
    }
    entries_.resize(out);
    // std::stable_sort takes a heap buffer even for one element, and one due call
    // is the common frame.
    if (due_.size() > 1)
        std::stable_sort(due_.begin(), due_.end(),
                         [](const Entry& a, const Entry& b) { return a.at < b.at; });
    for (size_t i = 0; i < due_.size(); ++i) {
        Entry& e = due_[i];
        if (e.cancelled || !e.owner) continue;
        e.fn();
        if (e.repeat > 0.0f && e.owner && !e.cancelled) {
            // A repeating call cancelled from inside itself stays cancelled.
            Entry next = std::move(e);
            next.at += std::max(static_cast<double>(next.repeat), 1e-4);
            if (next.at <= now) next.at = now + next.repeat;
            entries_.push_back(std::move(next));
        }
    }
    due_.clear();
}

}  // namespace engine
