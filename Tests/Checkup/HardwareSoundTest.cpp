// The speaker tone and the microphone level against a sound server of the test's own: the tone
// recorded from a null output's monitor, the level read off a sine source.
#include "Tests/Support/PrivateSoundServer.h"
#include "Tests/Support/Wait.h"

#include "Views/Checkup/MicrophoneMeter.h"
#include "Views/Checkup/ToneGenerator.h"

#include <QtTest/QTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {
constexpr int kRate = 48000;

class HardwareSound : public ::testing::Test {
protected:
    PrivateSoundServer server;
    void SetUp() override {
        ASSERT_FALSE(server.address.isEmpty()) << "no private sound server: pulseaudio did not start";
    }
    void TearDown() override {
        ToneGenerator::shared().stop();
        ToneGenerator::shared().setServer({});
        MicrophoneMeter::setDefaultOptions({});
    }
    // Records the output "speakers" as stereo floats from before `start` runs until `done` holds
    // for what was recorded so far (or the wait runs out).
    std::vector<float> record(const std::function<void()>& start,
                              const std::function<bool(const std::vector<float>&)>& done) {
        QTemporaryDir dir;
        QProcess rec;
        QProcessEnvironment env;
        env.insert("PULSE_SERVER", server.address);
        env.insert("HOME", dir.path());
        rec.setProcessEnvironment(env);
        rec.setStandardOutputFile(dir.filePath("out.raw"));
        rec.setStandardErrorFile(QProcess::nullDevice());
        rec.start("/usr/bin/parec", {"--raw", "--format=float32le", "--channels=2", "--rate=48000",
                                     "--latency-msec=20", "--device=speakers.monitor"});
        if (!rec.waitForStarted(5000)) return {};
        // Recording has begun once the silence of the idle output arrives.
        const QString file = dir.filePath("out.raw");
        EXPECT_TRUE(Wait::until([&] { return QFileInfo(file).size() >= 8192; })) << "nothing recorded";
        start();
        EXPECT_TRUE(Wait::until([&] { return done(read(file)); }, 20000));
        rec.terminate();
        rec.waitForFinished(3000);
        return read(file);
    }
    static std::vector<float> read(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QByteArray bytes = f.readAll();
        std::vector<float> out(size_t(bytes.size()) / sizeof(float));
        memcpy(out.data(), bytes.constData(), out.size() * sizeof(float));
        return out;
    }
    static float peak(const std::vector<float>& s, int channel) {
        float p = 0;
        for (size_t i = channel; i < s.size(); i += 2)
            p = std::max(p, std::abs(s[i]));
        return p;
    }
    // The recording in steps of 10 ms: whether each sounds, and how often its wave crosses zero
    // (about 9 times for 440 Hz, 18 for 880 Hz). Counting the steps that sound measures a tone
    // by its samples: a server held up by a busy machine may play it late, or with gaps, but
    // plays all of it.
    struct Step {
        bool sounds = false;
        int crossings = 0;
    };
    static constexpr int kStep = kRate / 100;
    static std::vector<Step> steps(const std::vector<float>& s) {
        std::vector<Step> out(s.size() / 2 / kStep);
        for (size_t b = 0; b < out.size(); ++b)
            for (size_t f = b * kStep; f < (b + 1) * kStep; ++f) {
                out[b].sounds = out[b].sounds || std::abs(s[2 * f]) > 0.01 || std::abs(s[2 * f + 1]) > 0.01;
                const float a = s[2 * f] + s[2 * f + 1],
                            next = f + 1 < s.size() / 2 ? s[2 * f + 2] + s[2 * f + 3] : a;
                out[b].crossings += (a < 0) != (next < 0);
            }
        return out;
    }
    // Seconds of sound, of the tone above `minCrossings` and below `maxCrossings` crossings a step.
    static double sounding(const std::vector<float>& s, int minCrossings = 0, int maxCrossings = 1 << 20) {
        int n = 0;
        for (const Step& b : steps(s))
            n += b.sounds && b.crossings >= minCrossings && b.crossings <= maxCrossings;
        return n / 100.0;
    }
    // A tone was heard and ended: the tone generator stopped, and the last 0.3 s are silent.
    static bool heardAndEnded(const std::vector<float>& s, double seconds) {
        const std::vector<Step> b = steps(s);
        if (ToneGenerator::shared().playing() || sounding(s) < seconds - 0.05 || b.size() < 30) return false;
        return std::none_of(b.end() - 30, b.end(), [](const Step& x) { return x.sounds; });
    }
    float settleLevel(MicrophoneMeter& mic, int ms) {
        QTest::qWait(ms);
        return mic.level();
    }
};
} // namespace

TEST_F(HardwareSound, ToneIsPannedAndANewOneIsNotCutShort) {
    ASSERT_TRUE(server.pactl({"load-module", "module-null-sink", "sink_name=speakers"}));
    ASSERT_TRUE(server.pactl({"set-default-sink", "speakers"}));
    ToneGenerator::shared().setServer(server.address);
    const auto left = record([] { ToneGenerator::shared().play(-1, 440, 1.5); },
                             [](const std::vector<float>& s) { return heardAndEnded(s, 1.5); });
    ASSERT_FALSE(left.empty());
    EXPECT_NEAR(peak(left, 0), 0.25f, 0.02f);
    EXPECT_LT(peak(left, 1), 0.001f);
    EXPECT_NEAR(sounding(left), 1.5, 0.03) << left.size() / 2.0 / kRate;
    EXPECT_FALSE(ToneGenerator::shared().playing());

    // A second tone, an octave up, once more than half a second of the first was heard: the
    // first one's stop step, 2 s after it began, comes while the second plays.
    bool second = false;
    const auto twice = record([] { ToneGenerator::shared().play(0, 440, 1.5); },
                              [&](const std::vector<float>& s) {
                                  if (!second && sounding(s) >= 0.6) {
                                      ToneGenerator::shared().play(0, 880, 1.5);
                                      second = true;
                                  }
                                  return second && heardAndEnded(s, 2.1);
                              });
    ASSERT_TRUE(second);
    // The first tone until the second took over, then all 1.5 s of the second: the first one's
    // stop step stopped nothing.
    EXPECT_NEAR(sounding(twice, 14), 1.5, 0.05);
    EXPECT_GE(sounding(twice, 0, 12), 0.55);
    EXPECT_NEAR(peak(twice, 1), 0.25f, 0.02f);
}

TEST_F(HardwareSound, MicrophoneLevelFollowsTheInput) {
    ASSERT_TRUE(server.pactl({"load-module", "module-sine-source", "source_name=sine", "frequency=440"}));
    ASSERT_TRUE(server.pactl({"load-module", "module-null-source", "source_name=quiet"}));
    ASSERT_TRUE(server.pactl({"set-default-source", "sine"}));
    MicrophoneMeter::setDefaultOptions({server.address, {}});
    {
        MicrophoneMeter mic;
        mic.start();
        EXPECT_TRUE(Wait::until([&] { return std::abs(mic.level() - 0.85f) < 0.03f; })) << mic.level();
        EXPECT_TRUE(mic.running());
        EXPECT_FALSE(mic.denied());
        mic.stop();
        EXPECT_EQ(mic.level(), 0.f);
        EXPECT_EQ(settleLevel(mic, 200), 0.f) << "buffers in flight are dropped";
    }
    ASSERT_TRUE(server.pactl({"set-default-source", "quiet"}));
    {
        MicrophoneMeter mic;
        mic.start();
        EXPECT_LT(settleLevel(mic, 1000), 0.01f);
        EXPECT_TRUE(mic.running());
    }
    // A start overtaken by a stop opens nothing.
    {
        MicrophoneMeter mic;
        mic.start();
        mic.stop();
        QTest::qWait(800);
        EXPECT_FALSE(mic.running());
    }
}

TEST_F(HardwareSound, MonitorsOnlyIsNoMicrophone) {
    ASSERT_TRUE(server.pactl({"load-module", "module-null-sink", "sink_name=speakers"}));
    ASSERT_TRUE(server.pactl({"set-default-source", "speakers.monitor"}));
    MicrophoneMeter::setDefaultOptions({server.address, {}});
    MicrophoneMeter mic;
    mic.start();
    EXPECT_TRUE(Wait::until([&] { return mic.denied(); }));
    EXPECT_FALSE(mic.running());
    EXPECT_EQ(mic.deniedText(), "No microphone found. The built-in microphone may be broken or disabled.");
}
