#include "App/QuickRenderer.h"
#include "Platform/Kernel/ChildEnvironment.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QProcess>
#include <QQuickWindow>
#include <cstdio>

bool QuickRenderer::isSoftwareGL(const QString& glRenderer) {
    const QString r = glRenderer.toLower();
    for (const char* word : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "lavapipe"})
        if (r.contains(QLatin1String(word))) return true;
    return false;
}

bool QuickRenderer::isHeadless(const QString& platform) {
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

QuickRenderer::Choice QuickRenderer::choose(const QString& quickBackend, const QString& rhiBackend,
                                            const QString& platform,
                                            const std::optional<QString>& glRenderer) {
    if (!quickBackend.trimmed().isEmpty() || !rhiBackend.trimmed().isEmpty()) return Choice::AsSet;
    if (isHeadless(platform)) return Choice::Software;
    // No context at all: the OpenGL renderer could not draw either.
    if (!glRenderer || glRenderer->isEmpty()) return Choice::Software;
    return isSoftwareGL(*glRenderer) ? Choice::Software : Choice::OpenGL;
}

int QuickRenderer::probeMain(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QOpenGLContext context;
    if (!context.create()) return 1;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!context.makeCurrent(&surface)) return 1;
    const auto* s = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    if (s) std::fputs(s, stdout);
    context.doneCurrent();
    return 0;
}

namespace {
std::optional<QString> probeGLRenderer(const QString& platform) {
    QProcess probe;
    // The same display the windows will open on.
    QProcessEnvironment env = Platform::ChildEnvironment::forPrograms();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    probe.setProcessEnvironment(env);
    probe.setProcessChannelMode(QProcess::SeparateChannels);
    probe.setStandardErrorFile(QProcess::nullDevice());
    probe.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(QuickRenderer::kProbeArgument)});
    if (!probe.waitForFinished(5000)) {
        probe.kill();
        probe.waitForFinished(1000);
        return std::nullopt;
    }
    if (probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0) return std::nullopt;
    return QString::fromUtf8(probe.readAllStandardOutput()).trimmed();
}
} // namespace

QuickRenderer::Choice QuickRenderer::applyAtStart() {
    const QString quick = qEnvironmentVariable("QT_QUICK_BACKEND");
    const QString rhi = qEnvironmentVariable("QSG_RHI_BACKEND");
    const QString platform = QGuiApplication::platformName();
    // The probe costs a start of this program, so it runs only when its answer decides.
    const bool decided = !quick.trimmed().isEmpty() || !rhi.trimmed().isEmpty() || isHeadless(platform);
    const Choice c =
        choose(quick, rhi, platform, decided ? std::optional<QString>(QString()) : probeGLRenderer(platform));
    if (c == Choice::Software) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        // Frames wait for the changes that come together (a tick's readings and its processes
        // a few milliseconds apart) for about a display refresh, rather than Qt's five
        // milliseconds, so that the processor draws a tick once.
        if (!qEnvironmentVariableIsSet("QT_QPA_UPDATE_IDLE_TIME")) qputenv("QT_QPA_UPDATE_IDLE_TIME", "16");
    }
    if (c == Choice::OpenGL) QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    return c;
}
