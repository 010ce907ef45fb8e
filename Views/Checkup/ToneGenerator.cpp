#include "ToneGenerator.h"

#include "Core/Checkup/HardwareTests.h"
#include "Platform/Desktop/SoundPipes.h"
#include "Views/SharedForQml.h"

#include <QPointer>
#include <QQmlEngine>
#include <QTimer>
#include <algorithm>

namespace {
constexpr unsigned kRate = 48000;
}

ToneGenerator::ToneGenerator(QObject* parent) : QObject(parent) {}

ToneGenerator::~ToneGenerator() = default;

ToneGenerator& ToneGenerator::shared() {
    static ToneGenerator* tone = new ToneGenerator;
    return *tone;
}

ToneGenerator* ToneGenerator::create(QQmlEngine*, QJSEngine*) {
    return sharedForQml(shared());
}

void ToneGenerator::play(double pan, double frequency, double duration) {
    stop();
    setProblem({});
    const int generation = ++m_generation;
    auto tone = std::make_shared<HardwareTests::Tone>(HardwareTests::makeTone(frequency, kRate, pan));
    auto left = std::make_shared<qint64>(qint64(duration * kRate));
    auto fill = [tone, left](float* out, int frames) {
        const qint64 n = std::min<qint64>(frames, *left);
        HardwareTests::renderTone(*tone, out, n);
        std::fill(out + 2 * n, out + 2 * frames, 0.f);
        *left -= n;
        return *left > 0;
    };
    QPointer<ToneGenerator> self(this);
    // An output that cannot be opened plays nothing, and the speaker test says why.
    auto failed = [self, generation] {
        QMetaObject::invokeMethod(
            self.data(),
            [self, generation] {
                if (!self || self->m_generation != generation) return;
                self->stop();
                self->setProblem(QStringLiteral("No sound server is answering, so no tone can play."));
            },
            Qt::QueuedConnection);
    };
    m_pipe = Platform::startPlayer({m_server, {}, kRate, 2}, fill, failed);
    emit playingChanged();
    // The samples end the tone on time; the stop step waits out what the server still holds.
    QTimer::singleShot(int(duration * 1000) + 500, this, [this, generation] {
        // A newer tone has taken over: its own stop step ends it.
        if (m_generation == generation) stop();
    });
}

void ToneGenerator::setProblem(const QString& problem) {
    if (problem == m_problem) return;
    m_problem = problem;
    emit problemChanged();
}

void ToneGenerator::stop() {
    ++m_generation;
    if (!m_pipe) return;
    m_pipe.reset();
    emit playingChanged();
}
