#pragma once
// The Processes page as QML creates it: the page with the desktop's clipboard and file manager.
#include "Core/Processes/ProcessesPage.h"

#include <QtQml/qqml.h>

class ProcessesPageModel : public ProcessesPage {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit ProcessesPageModel(QObject* parent = nullptr);
    // The desktop pieces added to any page's options (tests start from their own).
    static Options desktop(Options options);
    ProcessesPageModel(Options options, QObject* parent);
};
