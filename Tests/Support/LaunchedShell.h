#pragma once
// One application shell for a whole test program, launched as a plain start would, past the
// first-run sheet (which has its own test).
#include "App/AppDelegate.h"
#include "Core/Base/Settings.h"

inline AppDelegate& launchedShell() {
    static AppDelegate* d = [] {
        Settings::shared().set("onboarded", true);
        auto* d = new AppDelegate;
        d->applicationDidFinishLaunching();
        return d;
    }();
    return *d;
}
