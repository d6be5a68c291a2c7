#include "services/adnetwork/UserConsent.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/util/Log.h"
#include "services/adnetwork/FullScreenAdOverlay.h"

namespace services {

UserConsent::UserConsent(engine::Engine& engine)
    : engine_(engine), overlay_(engine.Get<FullScreenAdOverlay>()) {}

UserConsent::~UserConsent() {
    // Expires the forms' tokens, so a ConsentForm that outlives the service does nothing in Show
    // and ignores a late choice.
    alive_.reset();
}

void UserConsent::BeginFrame() {
    queue_.Run(engine::Time::realtimeSinceStartup());
}

void UserConsent::Post(std::function<void()> fn) {
    // Read at every call. With the default 0.2, a request made at 10.0 s is answered in the first
    // frame at or after 10.2 s.
    const double delay = engine_.config().GetDouble("consent.delay", 0.2);
    queue_.Post(engine::Time::realtimeSinceStartup() + delay, std::move(fn));
}

std::string UserConsent::Setting(const char* key) const {
    return engine_.config().GetString(std::string("consent.") + key, "");
}

ConsentStatus UserConsent::ParseStatus(const std::string& text) {
    if (text == "notRequired") return ConsentStatus::NotRequired;
    if (text == "required") return ConsentStatus::Required;
    if (text == "obtained") return ConsentStatus::Obtained;
    if (text != "unknown")
        engine::Log::Warn(
            "Consent settings: status \"{}\" is not one of unknown, notRequired, required, "
            "obtained; taking unknown",
            text);
    return ConsentStatus::Unknown;
}

void UserConsent::RequestConsentInfoUpdate(UpdateCallback done) {
    // Capturing this is sound because the queue is a member, so its entries cannot outlive the
    // service. The settings are read when the answer comes due, not when it is asked for.
    Post([this, done = std::move(done)] {
        if (const std::string error = Setting("updateError"); !error.empty()) {
            // An error leaves the status, the form's availability and updated_ as an earlier
            // update set them.
            if (done) done(FormError{2, error});
            return;
        }
        // The stored choice of an earlier form wins over the configured starting status.
        if (!accepted_)
            status_ = ParseStatus(engine_.config().GetString("consent.status", "obtained"));
        formAvailable_ = engine_.config().GetBool("consent.formAvailable", true);
        updated_ = true;
        if (done) done(std::nullopt);
    });
}

void UserConsent::LoadConsentForm(LoadCallback done) {
    Post([this, done = std::move(done)] {
        if (!done) return;
        if (const std::string error = Setting("loadError"); !error.empty()) {
            // A configured load error is reported ahead of the check for an available form.
            done(nullptr, FormError{3, error});
        } else if (!IsConsentFormAvailable()) {
            done(nullptr,
                 FormError{4,
                           "No consent form is available; update the consent information first."});
        } else {
            done(std::make_shared<ConsentForm>(*this), std::nullopt);
        }
    });
}

void UserConsent::Chose(bool accepted) {
    accepted_ = accepted;
    // Either answer is a decision: the consent is on record; the "staysRequired"
    // setting lets a test keep asking.
    if (!engine_.config().GetBool("consent.staysRequired", false))
        status_ = ConsentStatus::Obtained;
}

ConsentForm::ConsentForm(UserConsent& service)
    : service_(&service), serviceAlive_(service.aliveToken()) {}

void ConsentForm::Show(std::function<void(std::optional<FormError>)> onDismissed) {
    if (serviceAlive_.expired()) return;
    UserConsent& service = *service_;
    // Moves onDismissed away, so it may run once per Show; each use returns straight after it.
    auto fail = [&service, &onDismissed](int code, std::string message) {
        service.Post([done = std::move(onDismissed), code, message = std::move(message)] {
            if (done) done(FormError{code, message});
        });
    };
    if (shown_) return fail(5, "This consent form was already shown; load a new one.");
    if (const std::string error = service.Setting("showError"); !error.empty())
        return fail(6, error);
    const bool opened = service.overlay().OpenConsent(
        [alive = serviceAlive_, &service, done = onDismissed](bool accepted) {
            // service is held by reference and may be used only while the token is alive.
            if (alive.expired()) return;
            service.Chose(accepted);
            service.Post([done] {
                if (done) done(std::nullopt);
            });
        });
    if (!opened) return fail(7, "Another full-screen page is on screen.");
    // Set only once the page is open, so a form that failed to open can be shown again.
    shown_ = true;
}

}  // namespace services
