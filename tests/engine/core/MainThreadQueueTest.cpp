#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// Posts from Update, so the test sees where in the frame the queue runs.
class Poster : public Component {
public:
    std::vector<std::string>* calls = nullptr;
    void Update() override {
        calls->push_back("Update");
        Engine::Current().mainThreadQueue()->Post([c = calls] { c->push_back("task"); });
    }
    void LateUpdate() override { calls->push_back("LateUpdate"); }
};

}  // namespace

TEST_F(EngineTest, MainThreadQueueRunsPostsOfTheFrameBeforeLateUpdate) {
    scene().Create("P").AddComponent<Poster>().calls = &calls;
    Frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"Update", "task", "LateUpdate", "Update", "task",
                                               "LateUpdate"}));
}

TEST_F(EngineTest, MainThreadQueueKeepsOrderAcrossThreadsAndDefersRePosts) {
    auto queue = eng.mainThreadQueue();
    std::vector<int> seen;
    // Four workers, each posting its numbers in order; the main loop must see every post
    // once and each worker's posts in the order it made them.
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back([queue, &seen, w] {
            for (int i = 0; i < 250; ++i)
                queue->Post([&seen, w, i] { seen.push_back(w * 1000 + i); });
        });
    for (auto& t : workers) t.join();
    EXPECT_EQ(queue->Pending(), 1000u);
    Frames(1);
    ASSERT_EQ(seen.size(), 1000u);
    std::vector<int> last(4, -1);
    for (int v : seen) {
        EXPECT_GT(v % 1000, last[v / 1000]);
        last[v / 1000] = v % 1000;
    }

    // A task posting again runs in the next frame, not in the same drain.
    int runs = 0;
    std::function<void()> again = [&] {
        ++runs;
        queue->Post(again);
    };
    queue->Post(again);
    Frames(3);
    EXPECT_EQ(runs, 3);
}

TEST(MainThreadQueue, OutlivesTheEngineForLateWorkers) {
    std::shared_ptr<MainThreadQueue> queue;
    bool ran = false;
    {
        Engine eng;
        queue = MainThreadQueue::Current();
        queue->Post([&] { ran = true; });
    }
    // The engine dropped what was waiting; a worker finishing now posts safely.
    EXPECT_EQ(queue->Pending(), 0u);
    queue->Post([&] { ran = true; });
    EXPECT_FALSE(ran);
}
