// ServiceSlot: where the live implementation of a service interface is found. The
// service's component claims the slot when it wakes and frees it when destroyed, so a
// caller asks "is the service there?" instead of holding a pointer that can dangle.
#pragma once

namespace services {

template <class Interface>
class ServiceSlot {
public:
    // The live service, or null when none exists (scene without it, or shut down).
    static Interface* Get() { return current_; }
    // The newest service wins, as for the game's own long-lived objects.
    static void Claim(Interface* service) { current_ = service; }
    // Frees the slot only if `service` still holds it.
    static void Release(Interface* service) {
        if (current_ == service) current_ = nullptr;
    }

private:
    static inline Interface* current_ = nullptr;
};

}  // namespace services
