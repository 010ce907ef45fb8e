#pragma once
// The keyboard test's key watch: while it runs, every key the application receives lights its
// key on the drawing and goes nowhere else (shortcuts included); modifier keys light up and pass
// on. Once every key the keyboard can report has been seen, and no verdict is given yet, it
// records Works.
#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QSet>
#include <QVariantList>

class KeyboardTest : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)
    Q_PROPERTY(QVariantList pressed READ pressedList NOTIFY pressedChanged)
    Q_PROPERTY(int pressedCount READ pressedCount NOTIFY pressedChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY pressedChanged)

public:
    explicit KeyboardTest(QObject* parent = nullptr);
    ~KeyboardTest() override;

    bool active() const { return m_active; }
    QVariantList pressedList() const;
    int pressedCount() const { return int(m_pressed.size()); }
    QString countText() const;

    Q_INVOKABLE void start();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void clear();
    Q_INVOKABLE bool isPressed(int code) const { return m_pressed.contains(quint16(code)); }

signals:
    void activeChanged();
    void pressedChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void record(quint32 nativeScanCode);

    bool m_active = false;
    QSet<quint16> m_pressed;
    // Keys off the drawing, by their native code: counted as seen, never shown.
    QSet<quint32> m_others;
};
