#pragma once
// What the first-run sheet asks of the rest of the program (singleton `OnboardingActions`).
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

class OnboardingActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static OnboardingActions* create(QQmlEngine*, QJSEngine*);

    // Nothing prompts here: notifications need no permission, so this only wakes the engine.
    Q_INVOKABLE void requestPermission();
    // Whether the session's notification service answers.
    Q_INVOKABLE bool notificationsAnswer() const;
    Q_INVOKABLE void runCheckup();

private:
    explicit OnboardingActions(QObject* parent = nullptr) : QObject(parent) {}
};
