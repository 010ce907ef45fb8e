/*
 * Finds a camera, attaches it to a capture session and reports progress through a message and
 * stateChanged. The first start searches and attaches; stop only halts the camera, so a later
 * start reuses it, while failed drops it and forces a new search. Searching and building the
 * camera go through replaceable options, read when a model is constructed.
 */
#include "CameraPreviewModel.h"

#include <QCamera>
#include <QCameraDevice>
#include <QDir>
#include <QFile>
#include <QMediaCaptureSession>
#include <QMediaDevices>

#include <cerrno>
#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {
const QString kNoCamera = QStringLiteral("No camera found. The built-in camera may be broken or disabled.");

// Qt's device list decides whether a camera is found. The probe afterwards only tells a refusal
// from an absence: a capture node it can open still counts as none, because Qt offered no device
// for it.
CameraPreviewModel::Found systemCamera() {
    const QCameraDevice d = QMediaDevices::defaultVideoInput();
    if (!d.isNull()) return {CameraPreviewModel::Found::found, d.description(), d.id()};
    // The media devices leave out nodes this user may not open; those are a refusal.
    const CameraPreviewModel::Found node = CameraPreviewModel::probeVideoNodes("/dev");
    return {node.result == CameraPreviewModel::Found::refused ? node.result : CameraPreviewModel::Found::none,
            {},
            {}};
}

// The camera has no parent, so the caller owns it. Returns null if the device has gone since its
// id was read.
QCamera* cameraOf(const QByteArray& id) {
    for (const QCameraDevice& d : QMediaDevices::videoInputs())
        if (d.id() == id) return new QCamera(d);
    return nullptr;
}

CameraPreviewModel::Options& defaults() {
    static CameraPreviewModel::Options options{systemCamera, cameraOf};
    return options;
}
} // namespace

// Affects models constructed afterwards.
void CameraPreviewModel::setDefaultOptions(Options options) {
    defaults() = std::move(options);
}

// The first node that can capture wins, even after an earlier one was refused. A refusal is
// reported only if no node qualifies.
CameraPreviewModel::Found CameraPreviewModel::probeVideoNodes(const QString& devRoot) {
    Found result;
    // Device nodes are not regular files, so QDir lists them only with the System filter.
    QStringList nodes = QDir(devRoot).entryList({"video*"}, QDir::System | QDir::Files);
    // Compares the number after "video", so video2 comes before video10, which plain text order
    // would reverse.
    std::sort(nodes.begin(), nodes.end(),
              [](const QString& a, const QString& b) { return a.mid(5).toInt() < b.mid(5).toInt(); });
    for (const QString& node : nodes) {
        const QByteArray path = QFile::encodeName(devRoot + '/' + node);
        const int fd = ::open(path.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            if (errno == EACCES || errno == EPERM) result.result = Found::refused;
            continue;
        }
        v4l2_capability cap{};
        // One device can expose several nodes. If V4L2_CAP_DEVICE_CAPS is set, device_caps
        // describes this node while capabilities covers the whole device, so a node without
        // capture would pass if only the latter were tested.
        const bool capture =
            ::ioctl(fd, VIDIOC_QUERYCAP, &cap) == 0 &&
            (((cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities) &
             V4L2_CAP_VIDEO_CAPTURE);
        ::close(fd);
        if (capture) {
            const auto* card = reinterpret_cast<const char*>(cap.card);
            // strnlen keeps the read inside the fixed-size name field even if no terminator is
            // present.
            return {Found::found, QString::fromUtf8(card, int(strnlen(card, sizeof cap.card))), path};
        }
    }
    return result;
}

CameraPreviewModel::CameraPreviewModel(QObject* parent)
    : QObject(parent), m_options(defaults()), m_session(std::make_unique<QMediaCaptureSession>()) {}

CameraPreviewModel::~CameraPreviewModel() {
    stop();
    // The session lets go of the camera before it is deleted, so it never holds a dangling
    // pointer.
    m_session->setCamera(nullptr);
    delete m_camera;
}

QObject* CameraPreviewModel::session() const {
    return m_session.get();
}

void CameraPreviewModel::start() {
    if (m_running) return;
    // Search and setup are skipped while a camera is still attached from an earlier start.
    if (!m_attached) {
        const Found f = m_options.find();
        if (f.result != Found::found) {
            m_message = f.result == Found::refused ? QStringLiteral("Camera access was denied.") : kNoCamera;
            emit stateChanged();
            return;
        }
        m_name = f.name;
        m_camera = m_options.makeCamera(f.id);
        if (m_camera) {
            // A device that cannot be opened says so at once or once it is started.
            if (m_camera->error() != QCamera::NoError) {
                delete m_camera;
                m_camera = nullptr;
                m_message = kNoCamera;
                emit stateChanged();
                return;
            }
            connect(m_camera, &QCamera::errorOccurred, this, [this](QCamera::Error e) {
                if (e != QCamera::NoError) failed();
            });
            m_session->setCamera(m_camera);
        }
        m_attached = true;
    }
    if (m_camera) m_camera->start();
    m_running = true;
    m_message = QStringLiteral("Camera: ") + m_name;
    emit stateChanged();
}

void CameraPreviewModel::failed() {
    // The next start looks for a camera afresh: this one may have been unplugged.
    if (m_camera) {
        m_camera->stop();
        m_session->setCamera(nullptr);
        // This can run inside the camera's own errorOccurred signal, so deletion waits for the
        // event loop.
        m_camera->deleteLater();
        m_camera = nullptr;
    }
    m_attached = false;
    m_running = false;
    m_message = kNoCamera;
    emit stateChanged();
}

void CameraPreviewModel::stop() {
    if (m_camera) m_camera->stop();
    // stateChanged is emitted only when the model was running; the camera stays attached.
    if (!m_running) return;
    m_running = false;
    emit stateChanged();
}
