/*
 * Drives the consent service through its callback-based answers: a test puts values into the
 * engine configuration, asks for an information update, loads a form, shows it on the overlay and
 * checks the resulting status or error. The fixture's helpers turn callbacks into return values by
 * running two frames after the request. A setting has to be in place before the step it affects,
 * and the forms here are loaded after an update.
 */
#include "services/adnetwork/UserConsent.h"

#include <gtest/gtest.h>

#include "support/AdNetworkFixture.h"

namespace {

using services::ConsentStatus;

class UserConsentTest : public adstest::AdNetworkFixture {
protected:
    services::UserConsent& consent() { return eng.Get<services::UserConsent>(); }
    std::optional<services::FormError> Update() {
        // Starts out holding an error, so an empty result proves two things: the callback ran, and
        // it carried no error. A callback that never came would leave "no answer" behind and fail
        // the ASSERT_FALSE checks.
        std::optional<services::FormError> result{services::FormError{-1, "no answer"}};
        consent().RequestConsentInfoUpdate([&result](auto e) { result = e; });
        Frames(2);
        return result;
    }
    std::shared_ptr<services::ConsentForm> LoadForm() {
        std::shared_ptr<services::ConsentForm> form;
        // The error argument is ignored; a failed load shows up as a null form.
        consent().LoadConsentForm([&form](auto f, auto) { form = f; });
        Frames(2);
        return form;
    }
};

class ConsentChoiceTest : public UserConsentTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ConsentChoiceTest, RequiredConsentIsAskedOnAModalAndThenObtained) {
    const bool accept = GetParam();
    {
        eng.config().Set("consent.status", "required");
        ASSERT_FALSE(Update());
        EXPECT_EQ(consent().GetConsentStatus(), ConsentStatus::Required);
        auto form = LoadForm();
        ASSERT_TRUE(form);
        bool dismissed = false;
        // Becomes true only when the callback runs without an error, so a dismissal that reports a
        // failure does not count.
        form->Show([&dismissed](auto e) { dismissed = !e; });
        EXPECT_TRUE(overlay().showingConsent());
        Click(accept ? overlay().acceptButton() : overlay().declineButton());
        EXPECT_FALSE(overlay().busy());
        EXPECT_TRUE(dismissed);
        // Either answer is a decision on record.
        EXPECT_EQ(consent().GetConsentStatus(), ConsentStatus::Obtained);
        EXPECT_EQ(consent().personalisedAdsAccepted(), accept);
        // The choice outlives the next update of the consent information.
        ASSERT_FALSE(Update());
        EXPECT_EQ(consent().GetConsentStatus(), ConsentStatus::Obtained);
    }
}
INSTANTIATE_TEST_SUITE_P(AcceptOrDecline, ConsentChoiceTest, ::testing::Bool());

TEST_F(UserConsentTest, FailuresAnswerWithAnError) {
    eng.config().Set("consent.updateError", "offline");
    auto error = Update();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "offline");
    EXPECT_FALSE(consent().IsConsentFormAvailable());

    eng.config().Set("consent.updateError", "");
    eng.config().Set("consent.formAvailable", false);
    EXPECT_FALSE(Update());
    EXPECT_FALSE(LoadForm()) << "no form to load";

    eng.config().Set("consent.formAvailable", true);
    ASSERT_FALSE(Update());
    auto form = LoadForm();
    ASSERT_TRUE(form);
    // Set after the form has loaded, so that loading succeeds and the failure belongs to showing.
    eng.config().Set("consent.showError", "cannot present");
    std::optional<services::FormError> shown;
    form->Show([&shown](auto e) { shown = e; });
    Frames(2);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->message, "cannot present");
    EXPECT_FALSE(overlay().busy());
}

TEST_F(UserConsentTest, UnknownStatusTextIsTakenAsNotYetDetermined) {
    eng.config().Set("consent.status", "maybe");
    ASSERT_FALSE(Update());
    EXPECT_EQ(consent().GetConsentStatus(), ConsentStatus::Unknown);
}

}  // namespace
