/*
 * Suspends coroutines on timed or conditional waits and resumes them from the innermost outward.
 * Each await_transform records in the promise what must hold before the next resume. Ready reads
 * that record from the deepest child, and Step resumes that child, then each parent whose child
 * has finished. Step checks no wait itself, so Ready must be asked first, except for a routine's
 * first run.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Time.h"
#include "engine/util/Log.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    // A routine that throws ends; the game goes on.
    try {
        // Rethrowing gives the exception a type to catch. Nothing escapes, so the coroutine
        // reaches its final suspend and a waiting parent continues as after a normal end.
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error("routine ended by an exception: {}", e.what());
    } catch (...) {
        Log::Error("routine ended by an unknown exception");
    }
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = WaitKind::Scaled;
    // At time 2.0 a wait of 0.5 gives 2.5; the first later frame at or past that is ready.
    until = Time::time() + static_cast<double>(w.seconds);
    suspendedFrame = Time::frameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = WaitKind::Realtime;
    until = Time::realtimeSinceStartup() + static_cast<double>(w.seconds);
    suspendedFrame = Time::frameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = WaitKind::Frame;
    suspendedFrame = Time::frameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = WaitKind::Until;
    predicate = std::move(w.predicate);
    suspendedFrame = Time::frameCount();
    return {};
}

Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine routine) {
    Handle h = routine.Release();
    if (!h) return {true};
    h.resume();
    // A child that never waited is freed here, and the parent goes on without suspending.
    if (h.done()) {
        h.destroy();
        return {true};
    }
    child = h;
    wait = WaitKind::None;
    return {false};
}

bool Routine::Ready(Handle h) {
    while (h.promise().child) h = h.promise().child;
    const promise_type& p = h.promise();
    // Never resume in the frame that suspended it: a zero wait still yields a frame.
    if (Time::frameCount() <= p.suspendedFrame) return false;
    switch (p.wait) {
        case WaitKind::None:
        case WaitKind::Frame:
            return true;
        case WaitKind::Scaled:
            return Time::time() >= p.until;
        case WaitKind::Realtime:
            return Time::realtimeSinceStartup() >= p.until;
        case WaitKind::Until:
            return !p.predicate || p.predicate();
    }
    return true;
}

bool Routine::Step(Handle root) {
    // Find the innermost routine and its parent.
    Handle parent{};
    Handle h = root;
    while (h.promise().child) {
        parent = h;
        h = h.promise().child;
    }
    // Cleared before the resume, because the body records its next wait while it runs.
    h.promise().wait = WaitKind::None;
    h.promise().predicate = nullptr;
    h.resume();
    // Unwind every nested routine that has finished, resuming its parent at once.
    while (h.done() && parent) {
        h.destroy();
        parent.promise().child = {};
        h = parent;
        // Find the parent's parent again (chains are short).
        parent = {};
        for (Handle p = root; p && p != h; p = p.promise().child) parent = p;
        h.resume();
    }
    // A finished root keeps its frame; destroying it is left to the caller.
    return root.done();
}

void Routine::DestroyChain(Handle h) {
    if (!h) return;
    // Handles do not own their frames, so destroying only h would leak the nested ones.
    Handle child = h.promise().child;
    h.promise().child = {};
    DestroyChain(child);
    h.destroy();
}

}  // namespace engine
