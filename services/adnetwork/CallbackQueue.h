// CallbackQueue: the stand-ins' answers, each due after a delay of real time and run on
// the main loop when its owner drains the queue. Nothing ever waits on it: a call
// that "takes a second" is one entry that becomes due a second later.
#pragma once

#include <functional>
#include <vector>

namespace services {

class CallbackQueue {
public:
    // Runs `fn` at the first Run whose `now` is at least `at` (seconds of real time).
    // Entries due together run in the order posted.
    void Post(double at, std::function<void()> fn);
    // Runs every due entry. Entries posted by a running entry wait for the next Run,
    // so an answer never arrives inside the call that caused it.
    void Run(double now);
    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        double at;
        unsigned long long order;
        std::function<void()> fn;
    };
    std::vector<Entry> entries_;
    std::vector<Entry> due_;
    unsigned long long next_ = 0;
};

}  // namespace services
