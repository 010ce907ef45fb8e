#pragma once
// The Computer Info page as QML creates it: the page with the desktop's clipboard, browser and
// screens (read here on the main thread and handed to the background read).
#include "Core/SystemTools/MacInfoPage.h"

#include <QtQml/qqml.h>

class MacInfoPageModel : public MacInfoPage {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit MacInfoPageModel(QObject* parent = nullptr);
    static Options desktop(Options options);
    MacInfoPageModel(Options options, QObject* parent);
};
