#pragma once
// Hands the display engine the screens the window system sees (QScreen lives in QtGui, which the
// engine does not include) and reloads it whenever a screen comes, goes or changes its mode.
class QObject;

namespace DisplayScreens {
void install(QObject* context);
}
