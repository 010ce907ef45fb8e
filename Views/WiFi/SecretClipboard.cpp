/*
 * Both copy methods end in put(), which marks the data, hands it to the clipboard and starts the
 * timer. The timer, application quit and the destructor all lead to clearIfOurs().
 */
#include "SecretClipboard.h"

#include "QRCodeItem.h"
#include "Views/SharedForQml.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QJSEngine>

SecretClipboard& SecretClipboard::shared() {
    // Never deleted, so no destructor reaches for the clipboard during static teardown; the quit
    // signal does the clearing. The delay is 30 seconds.
    static SecretClipboard* instance = new SecretClipboard(30000);
    return *instance;
}

SecretClipboard* SecretClipboard::create(QQmlEngine*, QJSEngine*) {
    return sharedForQml(shared());
}

SecretClipboard::SecretClipboard(int clearAfterMs, QObject* parent) : QObject(parent) {
    m_clear.setParent(this); // found among the children by whoever waits for it to run out
    m_clear.setSingleShot(true);
    m_clear.setInterval(clearAfterMs);
    connect(&m_clear, &QTimer::timeout, this, &SecretClipboard::clearIfOurs);
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                &SecretClipboard::clearIfOurs);
}

SecretClipboard::~SecretClipboard() {
    clearIfOurs();
}

void SecretClipboard::put(QMimeData* data) {
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
    QGuiApplication::clipboard()->setMimeData(data);
    // The clipboard owns the data and drops it once anything else is copied, which clears this.
    m_ours = data;
    // Restarts a running countdown, so a second copy gets the full delay.
    m_clear.start();
}

void SecretClipboard::copyText(const QString& text) {
    auto* data = new QMimeData;
    data->setText(text);
    put(data);
}

void SecretClipboard::copyQR(const QString& payload) {
    const QImage image = QRCodeItem::render(payload);
    if (image.isNull()) return;
    auto* data = new QMimeData;
    data->setImageData(image);
    put(data);
}

void SecretClipboard::clearIfOurs() {
    m_clear.stop();
    // The pointer is null once the clipboard has dropped our data, and without a GUI application
    // there is no clipboard to ask.
    if (!m_ours || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    QClipboard* c = QGuiApplication::clipboard();
    // Compares the object, not its content.
    if (c->mimeData() == m_ours.data()) c->clear();
    m_ours = nullptr;
}
