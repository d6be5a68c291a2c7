// UserConsent: the stand-in of the user-consent service. It answers whether consent is
// needed, loads the consent form and shows it as a modal of the overlay. Its answers
// come from the run's settings ("consent." ...: "status" of "unknown", "notRequired",
// "required" or "obtained"; "formAvailable"; "updateError", "loadError", "showError"
// texts that make that call fail; "delay" in seconds of real time) and are delivered
// on the main loop.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Subsystem.h"
#include "services/adnetwork/CallbackQueue.h"

namespace engine {
class Engine;
}

namespace services {

class ConsentForm;
class FullScreenAdOverlay;

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

struct FormError {
    int code = 0;
    std::string message;
};

class UserConsent final : public engine::Subsystem {
public:
    using UpdateCallback = std::function<void(std::optional<FormError>)>;
    using LoadCallback =
        std::function<void(std::shared_ptr<ConsentForm> form, std::optional<FormError> error)>;

    explicit UserConsent(engine::Engine& engine);
    ~UserConsent() override;

    // Asks for the consent state with default parameters; the status and the form's
    // availability are known once `done` runs without an error.
    void RequestConsentInfoUpdate(UpdateCallback done);
    bool IsConsentFormAvailable() const { return updated_ && formAvailable_; }
    ConsentStatus GetConsentStatus() const { return status_; }
    void LoadConsentForm(LoadCallback done);
    // The player's last choice on the form (true = accepted), if any.
    std::optional<bool> personalisedAdsAccepted() const { return accepted_; }

    // For the form.
    void Post(std::function<void()> fn);
    FullScreenAdOverlay& overlay() { return overlay_; }
    std::weak_ptr<bool> aliveToken() const { return alive_; }
    std::string Setting(const char* key) const;
    // The form's answer: the player chose, the status moves on.
    void Chose(bool accepted);

    void BeginFrame() override;

private:
    static ConsentStatus ParseStatus(const std::string& text);

    engine::Engine& engine_;
    FullScreenAdOverlay& overlay_;
    CallbackQueue queue_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    ConsentStatus status_ = ConsentStatus::Unknown;
    bool updated_ = false;
    bool formAvailable_ = false;
    std::optional<bool> accepted_;
};

// ConsentForm: one loaded consent form; shown once per load. (Declared here with its
// service: it is nothing without it.)
class ConsentForm : public std::enable_shared_from_this<ConsentForm> {
public:
    explicit ConsentForm(UserConsent& service);
    // Opens the form; `onDismissed` runs after the player chose, or with an error when
    // the form cannot be shown.
    void Show(std::function<void(std::optional<FormError>)> onDismissed);

private:
    UserConsent* service_;
    std::weak_ptr<bool> serviceAlive_;
    bool shown_ = false;
};

}  // namespace services
