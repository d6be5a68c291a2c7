// Object: the base of everything a scene owns; carries the generation-checked
// identity that Ref<T> uses to know whether its target still exists.
#pragma once

#include <cstdint>

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the lifetime of the process (slots are reused, ids are not).
    uint64_t InstanceId() const { return (static_cast<uint64_t>(generation_) << 32) | slot_; }

    // True while the object exists. Destroy() takes effect at the end of the frame,
    // so an object stays alive for the rest of the frame in which it was destroyed.
    static bool IsAlive(uint32_t slot, uint32_t generation);

    uint32_t slot() const { return slot_; }
    uint32_t generation() const { return generation_; }

    // Set by Destroy(); the object is deleted at the end of the frame.
    bool destroyRequested() const { return destroyRequested_; }

protected:
    friend class World;
    bool destroyRequested_ = false;

private:
    uint32_t slot_;
    uint32_t generation_;
};

}  // namespace engine
