#include "CameraPreviewModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {
void closeHandle(int handle) {
    if (handle >= 0) ::close(handle);
}

CameraPreviewModel::Options& defaults() {
    static CameraPreviewModel::Options options{[] { return CameraPreviewModel::openVideoDevice("/dev"); },
                                               closeHandle};
    return options;
}
} // namespace

void CameraPreviewModel::setDefaultOptions(Options options) {
    defaults() = std::move(options);
}

CameraPreviewModel::Opened CameraPreviewModel::openVideoDevice(const QString& devRoot) {
    Opened result;
    QStringList nodes = QDir(devRoot).entryList({"video*"}, QDir::System | QDir::Files);
    std::sort(nodes.begin(), nodes.end(),
              [](const QString& a, const QString& b) { return a.mid(5).toInt() < b.mid(5).toInt(); });
    for (const QString& node : nodes) {
        const QByteArray path = QFile::encodeName(devRoot + '/' + node);
        const int fd = ::open(path.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            if (errno == EACCES || errno == EPERM) result.result = Opened::refused;
            continue;
        }
        v4l2_capability cap{};
        if (::ioctl(fd, VIDIOC_QUERYCAP, &cap) == 0) {
            const quint32 caps =
                (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
            if (caps & V4L2_CAP_VIDEO_CAPTURE) {
                const auto* card = reinterpret_cast<const char*>(cap.card);
                return {Opened::opened, QString::fromUtf8(card, int(strnlen(card, sizeof cap.card))), fd};
            }
        }
        ::close(fd);
    }
    return result;
}

CameraPreviewModel::CameraPreviewModel(QObject* parent) : QObject(parent), m_options(defaults()) {}

CameraPreviewModel::~CameraPreviewModel() {
    stop();
}

void CameraPreviewModel::start() {
    if (m_running) return;
    const int generation = ++m_generation;
    QPointer<CameraPreviewModel> self(this);
    const Options options = m_options;
    QThread* worker = QThread::create([self, options, generation] {
        const Opened opened = options.open();
        QMetaObject::invokeMethod(
            qApp,
            [self, options, opened, generation] {
                if (self)
                    self->answered(generation, opened);
                else if (opened.result == Opened::opened)
                    options.close(opened.handle);
            },
            Qt::QueuedConnection);
    });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

void CameraPreviewModel::answered(int generation, const Opened& opened) {
    if (generation != m_generation) {
        if (opened.result == Opened::opened) m_options.close(opened.handle);
        return;
    }
    switch (opened.result) {
    case Opened::none:
        m_message = QStringLiteral("No camera found. The built-in camera may be broken or disabled.");
        break;
    case Opened::refused:
        m_message = QStringLiteral("Camera access was denied.");
        break;
    case Opened::opened:
        m_handle = opened.handle;
        m_running = true;
        m_message = QStringLiteral("Camera: ") + opened.name;
        break;
    }
    emit stateChanged();
}

void CameraPreviewModel::stop() {
    ++m_generation;
    if (m_handle >= 0) m_options.close(m_handle);
    m_handle = -1;
    if (!m_running) return;
    m_running = false;
    emit stateChanged();
}
