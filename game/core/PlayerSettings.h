// PlayerSettings: the player's own settings (look, volumes, full screen, graphics
// quality, action camera, HUD extras), kept as a JSON file in the data folder and laid over the
// run's settings under the keys every component reads ("look.sensitivity", ...).
#pragma once

#include <filesystem>
#include <string>

#include "engine/base/Result.h"
#include "engine/core/Event.h"
#include "engine/util/Log.h"

namespace engine {
class Config;
}

class PlayerSettings {
public:
    // The file mirrors the settings' dotted keys: {"look":{"sensitivity":1.0,...},...}.
    struct Look {
        float sensitivity = 1.0f;
        bool invertY = false;
        template <class V>
        void Fields(V& v) {
            v("sensitivity", sensitivity);
            v("invertY", invertY);
        }
    };
    struct Audio {
        float musicVolume = 1.0f;
        float effectsVolume = 1.0f;
        template <class V>
        void Fields(V& v) {
            v("musicVolume", musicVolume);
            v("effectsVolume", effectsVolume);
        }
    };
    struct Window {
        bool fullscreen = false;
        template <class V>
        void Fields(V& v) {
            v("fullscreen", fullscreen);
        }
    };
    struct Render {
        // "Low", "Medium", "High" or "Auto" (the renderer reads and checks it).
        std::string quality = "Auto";
        template <class V>
        void Fields(V& v) {
            v("quality", quality);
        }
    };
    struct ActionCamera {
        bool enabled = true;
        bool howToShown = false;  // the guide line has had its one showing of the first hunt
        template <class V>
        void Fields(V& v) {
            v("enabled", enabled);
            v("howToShown", howToShown);
        }
    };
    struct Hud {
        bool showAmmo = true;
        bool showMagnification = true;
        bool showWind = true;
        bool showRange = true;
        // The HUD's touch buttons: "auto" (while the latest input is a touch),
        // "always" or "never"; anything else reads as "auto".
        std::string touchControls = kTouchAuto;
        template <class V>
        void Fields(V& v) {
            v("showAmmo", showAmmo);
            v("showMagnification", showMagnification);
            v("showWind", showWind);
            v("showRange", showRange);
            v("touchControls", touchControls);
        }
    };

    // A game controller in the hunt: its look, its rumble, and which control does what
    // (the names of engine/input/PadControl.h; a name it does not know keeps the
    // default). On the screens the d-pad or left stick moves, A presses and B goes back.
    struct Controller {
        float lookSpeed = 1.0f;  // the stick's turn rate, times the look sensitivity
        float deadZone = 0.15f;  // share of the stick's travel that does nothing
        bool rumble = true;      // shake on the shot and on a hit
        std::string fire = "righttrigger";
        std::string zoom = "lefttrigger";
        std::string zoomIn = "rightshoulder";
        std::string zoomOut = "leftshoulder";
        std::string holdBreath = "a";
        std::string reload = "x";
        std::string hint = "y";
        std::string pause = "start";
        std::string camera = "back";  // steps through the bullet camera's choices
        template <class V>
        void Fields(V& v) {
            v("lookSpeed", lookSpeed);
            v("deadZone", deadZone);
            v("rumble", rumble);
            v("fire", fire);
            v("zoom", zoom);
            v("zoomIn", zoomIn);
            v("zoomOut", zoomOut);
            v("holdBreath", holdBreath);
            v("reload", reload);
            v("hint", hint);
            v("pause", pause);
            v("camera", camera);
        }
    };

    Look look;
    Audio audio;
    Window window;
    Render render;
    ActionCamera actionCamera;
    Hud hud;
    Controller controller;

    template <class V>
    void Fields(V& v) {
        v("look", look);
        v("audio", audio);
        v("window", window);
        v("render", render);
        v("actionCamera", actionCamera);
        v("hud", hud);
        v("controller", controller);
    }

    // The graphics qualities the settings screen steps through, in order.
    static constexpr const char* kQualities[] = {"Auto", "Low", "Medium", "High"};
    static constexpr const char* kTouchAuto = "auto";
    static constexpr const char* kTouchAlways = "always";
    static constexpr const char* kTouchNever = "never";

    // Look sensitivity the settings screen offers; values outside are clamped.
    static constexpr float kMinSensitivity = 0.1f;
    static constexpr float kMaxSensitivity = 4.0f;
    static constexpr float kMinPadLookSpeed = 0.1f;
    static constexpr float kMaxPadLookSpeed = 4.0f;
    static constexpr float kMaxPadDeadZone = 0.9f;

    static constexpr const char* kFileName = "settings.json";
    static std::filesystem::path PathIn(const std::filesystem::path& dataFolder);

    // Reads the file over `defaults`: keys it leaves out keep their default. A file
    // that cannot be read, is not JSON or holds a wrong type is an error of one line
    // naming the file; the caller keeps its defaults. Numbers are clamped to range.
    static engine::Result<PlayerSettings> Load(const std::filesystem::path& path,
                                               const PlayerSettings& defaults);
    // Writes the whole file atomically (a crash leaves the old file whole). The file
    // LayOver could not read is refused for the rest of the run: it may hold settings
    // the player wants back once it is mended.
    engine::Result<void> Save(const std::filesystem::path& path) const;
    // Save, on the settings' own writer thread, so the calling frame never waits for
    // the disk (a durable write is two fsyncs: tens of milliseconds on a busy disk).
    // Writes happen in the order asked; a failure is logged as "<what>: <reason>" on
    // that channel at that level. The values are taken now. Main loop only.
    void SaveSoon(const std::filesystem::path& path, std::string what, engine::Log::Channel channel,
                  engine::Log::Level level) const;
    // Waits until every SaveSoon asked so far is on disk (tests; the end of a run
    // waits by itself).
    static void FinishSaves();

    // The values the run's settings hold now (their own defaults where unset).
    static PlayerSettings FromConfig(const engine::Config& config);
    // Writes every value into the run's settings under its dotted key.
    void ApplyTo(engine::Config& config) const;

    // At start-up: lays the data folder's file (if any) over `config`. A damaged file
    // costs one error line and leaves `config` as it was, but for its numbers, which
    // are held in range whether they come from the file or from `config` itself; the
    // damaged file is then kept from Save. Leftovers of killed saves are removed.
    static void LayOver(engine::Config& config, const std::filesystem::path& dataFolder);

    // Raised after the settings screen changed the run's settings, so whatever read
    // them at start (look, volumes) picks the new values up.
    static engine::Event<>& Changed();

    // Keeps every number in its range (a hand-edited file may hold anything).
    void Clamp();

private:
    // The settings file of this run that could not be read, or empty.
    static std::filesystem::path& KeptFile();
};
