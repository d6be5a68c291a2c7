// Ref<T>: a weak, checked reference to an engine object. It reads as false once
// its target has been destroyed, so "is it still there?" is always a safe question.
#pragma once

#include <cassert>
#include <cstddef>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Bind(target); }
    Ref(T& target) { Bind(&target); }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) {
        if (U* p = other.Get()) Bind(p);
    }

    // The target, or nullptr once it is gone.
    T* Get() const { return Alive() ? ptr_ : nullptr; }
    explicit operator bool() const { return Alive(); }

    // Dereferencing a dead Ref is a programming error; check with `if (ref)` first.
    T* operator->() const {
        assert(Alive() && "Ref: target was destroyed; test the Ref before using it");
        return ptr_;
    }
    T& operator*() const {
        assert(Alive() && "Ref: target was destroyed; test the Ref before using it");
        return *ptr_;
    }

    void Reset() { *this = Ref(); }

    // The same target (two dead Refs compare equal to null).
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return static_cast<const void*>(Get()) == static_cast<const void*>(o.Get());
    }
    bool operator==(std::nullptr_t) const { return !Alive(); }
    bool operator==(const T* p) const { return Get() == p; }

    // A Ref of a derived type, or null when the target is not one.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

private:
    template <class U>
    friend class Ref;

    bool Alive() const { return ptr_ != nullptr && Object::IsAlive(slot_, generation_); }
    void Bind(T* p) {
        if (!p) return;
        ptr_ = p;
        const Object* o = p;
        slot_ = o->slot();
        generation_ = o->generation();
    }

    T* ptr_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
