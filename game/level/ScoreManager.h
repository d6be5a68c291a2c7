// ScoreManager: the distance score of this visit of the scene, the best shot
// distance, and a three-second pop-up of the latest scoring shot.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/gui/GUIStyle.h"

class ScoreManager : public engine::Component {
public:
    std::shared_ptr<const engine::GUISkin> skin;  // the GUI skin while set
    int Score = 0;                                // distance score; 0 on the first frame
    float BestDistance = 0.0f;                    // metres; 0 on the first frame
    int Kills = 0;                                // scoring kills of this visit
    // GUI pixels the score's labels move down, clear of an ad banner along the top
    // edge (the HUD sets it; 0 without one).
    float top = 0.0f;
    bool showTotals = true;  // SCORE and BEST; off while the kill's film plays (the pop-up stays)
    // The labels belong to the HUD: while this object (the HUD's) is inactive, as under
    // a replay of the kill, nothing is drawn. Unset: always drawn.
    engine::Ref<engine::GameObject> shownWith;

    // A kill worth `score` from `distance` metres: longer shots pay more.
    void AddScore(int score, float distance);

    void Start() override;
    void Update() override;
    void OnGUI() override;

    // The pop-up of the latest scoring shot, as drawn.
    bool showingDistance() const { return showdistance; }
    float latestDistance() const { return lastestDistance; }
    int latestPoints() const { return scorePlus; }

private:
    float lastestDistance = 0.0f;
    double timeTemp = 0.0;  // scaled clock of the latest scoring shot
    bool showdistance = false;
    int scorePlus = 0;
    std::string text_;  // reused by every GUI pass
};
