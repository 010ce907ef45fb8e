#pragma once
// One application shell for a whole test program, launched as a plain start would, past the
// first-run sheet (which has its own test). `beforeLaunch` runs once, before the launch, in
// the program's first call.
#include "App/AppDelegate.h"
#include "Core/Base/Settings.h"

#include <functional>

inline AppDelegate& launchedShell(const std::function<void()>& beforeLaunch = {}) {
    static AppDelegate* d = [&] {
        Settings::shared().set(SettingKey::onboarded, true);
        if (beforeLaunch) beforeLaunch();
        auto* d = new AppDelegate;
        d->applicationDidFinishLaunching();
        return d;
    }();
    return *d;
}
