#pragma once
// Copies a password or its join-code image to the clipboard marked as a secret (clipboard
// managers that honour the mark keep no copy), and clears the clipboard again after a while and
// at quit, unless something else was copied meanwhile.
#include <QMimeData>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqml.h>

class SecretClipboard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static SecretClipboard& shared();
    static SecretClipboard* create(QQmlEngine*, QJSEngine*);
    // No default: QML would make one of its own with it instead of asking create().
    explicit SecretClipboard(int clearAfterMs, QObject* parent = nullptr);
    ~SecretClipboard() override;

    Q_INVOKABLE void copyText(const QString& text);
    Q_INVOKABLE void copyQR(const QString& payload);
    // Clears the clipboard if it still holds what was copied here.
    void clearIfOurs();

private:
    void put(QMimeData* data);

    QTimer m_clear;
    QPointer<QMimeData> m_ours;
};
