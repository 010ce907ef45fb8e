/*
 * Passes the first-run sheet's requests on to the shared alert engine, checkup engine and
 * notifier, and keeps no state of its own.
 */
#include "Views/Onboarding/OnboardingActions.h"

#include "Core/Alerts/AlertEngine.h"
#include "Core/Checkup/CheckupEngine.h"
#include "Platform/Desktop/Notifier.h"
#include "Views/SharedForQml.h"

#include <QJSEngine>

// The object is built on the first call and never deleted here; later calls reuse the same
// pointer.
OnboardingActions* OnboardingActions::create(QQmlEngine*, QJSEngine*) {
    static OnboardingActions* actions = new OnboardingActions;
    return sharedForQml(actions);
}

void OnboardingActions::requestPermission() {
    AlertEngine::shared().requestPermission();
}

bool OnboardingActions::notificationsAnswer() const {
    return Notifier::shared().available();
}

void OnboardingActions::runCheckup() {
    CheckupEngine::shared().run();
}
