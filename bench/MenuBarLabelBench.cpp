// Building and painting the tray labels: the stacked combined label with every metric on, and
// one per-metric label in each style, at a scale of 2. Target: under 0.2 ms each.
#include "Core/Base/SettingDefaults.h"
#include "Core/Base/Settings.h"
#include "Core/MenuBar/MenuBarLabel.h"
#include "Tests/Support/MenuBarFixtures.h"
#include "Views/MenuBar/LabelPainter.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdlib>

namespace {
// Times the building and painting of menu bar labels from one monitor filled with fixture
// readings. main points the settings at a temporary folder, turns the menu items on and publishes
// the ticks, then hands the monitor over through this pointer, so it must be set before a
// benchmark runs. Each benchmark writes its style into the shared settings first and then builds
// and renders the label on every pass.
SystemMonitor* monitor = nullptr;

void CombinedStacked(benchmark::State& state) {
    Settings& d = Settings::shared();
    d.set("menubar.style", "stacked");
    for (auto _ : state)
        benchmark::DoNotOptimize(
            LabelPainter::render(MenuBarLabel::from(*monitor, d, Rgb{1, 1, 1}, true, true).model(d), 2));
}

void PerMetric(benchmark::State& state, const char* style) {
    Settings& d = Settings::shared();
    d.set("menubar.itemStyle", style);
    for (auto _ : state) {
        // Taken inside the loop, so the reading's cost counts too. It is dereferenced below, which
        // relies on main having published readings first.
        const auto reading = MetricReading::of(MenuMetric::cpu, *monitor);
        benchmark::DoNotOptimize(
            LabelPainter::render(MetricMenuLabel::from(MenuMetric::cpu, *reading, d, Rgb{}).model(), 2));
    }
}
} // namespace

BENCHMARK(CombinedStacked)->Unit(benchmark::kMicrosecond);
// The second argument only names the run; the third is what reaches PerMetric as style.
BENCHMARK_CAPTURE(PerMetric, iconValue, "iconValue")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PerMetric, value, "value")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PerMetric, icon, "icon")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PerMetric, graph, "graph")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PerMetric, stacked, "stacked")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    QTemporaryDir home;
    // The environment has to be in place before the application object and the first use of the
    // settings. A platform already chosen by the caller is kept.
    setenv("XDG_CONFIG_HOME", home.path().toUtf8().constData(), 1);
    setenv("XDG_DATA_HOME", home.path().toUtf8().constData(), 1);
    if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    SettingDefaults::registerDefaults();
    for (const QString& k : SettingDefaults::menuItems())
        Settings::shared().set(k, true);
    SystemMonitor m;
    publishTicks(m, menuBarReadings(), 90);
    monitor = &m;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
