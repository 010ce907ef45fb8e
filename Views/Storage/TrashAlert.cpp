#include "TrashAlert.h"

#include <QMessageBox>
#include <QPushButton>

int TrashAlert::show(const StorageActions::Alert& alert) {
    QMessageBox box(alert.style == StorageActions::Alert::warning ? QMessageBox::Warning
                                                                  : QMessageBox::Information,
                    QStringLiteral("Rurodida"), alert.title);
    box.setInformativeText(alert.text);
    QList<QAbstractButton*> buttons;
    if (alert.buttons.isEmpty()) {
        box.setStandardButtons(QMessageBox::Ok);
    } else {
        // One role for all, so every desktop's layout keeps them in the order given.
        for (const QString& text : alert.buttons)
            buttons << box.addButton(text, QMessageBox::ActionRole);
        box.setDefaultButton(qobject_cast<QPushButton*>(buttons.first()));
        if (buttons.size() > 1) box.setEscapeButton(buttons.last());
    }
    box.exec();
    return alert.buttons.isEmpty() ? 0 : int(buttons.indexOf(box.clickedButton()));
}
