// The speaker tone and the microphone level against a sound server of the test's own: the tone
// recorded from a null output's monitor, the level read off a sine source.
#include "Tests/Support/PrivateSoundServer.h"

#include "Views/Checkup/MicrophoneMeter.h"
#include "Views/Checkup/ToneGenerator.h"

#include <QtTest/QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {
constexpr int kRate = 48000;

class HardwareSound : public ::testing::Test {
protected:
    PrivateSoundServer server;
    void SetUp() override {
        if (server.address.isEmpty()) GTEST_SKIP() << "no private sound server";
    }
    void TearDown() override {
        ToneGenerator::shared().stop();
        ToneGenerator::shared().setServer({});
        MicrophoneMeter::setDefaultOptions({});
    }
    // Records the output "speakers" as stereo floats while `during` runs.
    std::vector<float> record(const std::function<void()>& during) {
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
        for (int i = 0; i < 100 && QFileInfo(dir.filePath("out.raw")).size() < 8192; ++i)
            QTest::qWait(30);
        QTest::qWait(100);
        during();
        rec.terminate();
        rec.waitForFinished(3000);
        QFile f(dir.filePath("out.raw"));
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
    // Seconds between the first and the last sounding frame.
    static double span(const std::vector<float>& s) {
        qsizetype first = -1, last = -1;
        for (size_t i = 0; i < s.size(); ++i)
            if (std::abs(s[i]) > 0.01) {
                if (first < 0) first = qsizetype(i / 2);
                last = qsizetype(i / 2);
            }
        return first < 0 ? 0 : double(last - first) / kRate;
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
    const auto left = record([] {
        ToneGenerator::shared().play(-1, 440, 1.5);
        QTest::qWait(2300);
    });
    ASSERT_FALSE(left.empty());
    EXPECT_NEAR(peak(left, 0), 0.25f, 0.02f);
    EXPECT_LT(peak(left, 1), 0.001f);
    EXPECT_NEAR(span(left), 1.5, 0.1) << left.size() / 2.0 / kRate;
    EXPECT_FALSE(ToneGenerator::shared().playing());

    const auto twice = record([] {
        ToneGenerator::shared().play(0, 440, 1.5);
        QTest::qWait(1000);
        ToneGenerator::shared().play(0, 440, 1.5);
        QTest::qWait(2300);
    });
    // 1 s of the first tone, then all 1.5 s of the second: the first one's stop step, 0.5 s into
    // the second, stopped nothing.
    EXPECT_NEAR(span(twice), 2.5, 0.15);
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
        EXPECT_NEAR(settleLevel(mic, 1500), 0.85f, 0.03f);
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
    QTest::qWait(800);
    EXPECT_TRUE(mic.denied());
    EXPECT_FALSE(mic.running());
    EXPECT_EQ(mic.deniedText(), "No microphone found. The built-in microphone may be broken or disabled.");
}
