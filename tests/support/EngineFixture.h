// A fresh engine per test with a log of lifecycle calls that tests can compare.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace enginetest {

class EngineTest : public ::testing::Test {
protected:
    // Declared before the engine so it outlives the OnDisable/OnDestroy calls of teardown.
    std::vector<std::string> calls;
    engine::Engine eng;
    engine::Scene& scene() { return eng.scenes().activeScene(); }
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) eng.Frame(dt);
    }
};

// Records every lifecycle call as "name.Callback".
class Recorder : public engine::Component {
public:
    explicit Recorder(std::vector<std::string>* sink = nullptr) : log(sink) {}
    std::vector<std::string>* log;
    std::string label;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) {
        if (log) log->push_back((label.empty() ? gameObject().name() : label) + "." + what);
    }
};

}  // namespace enginetest
