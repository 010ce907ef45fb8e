#include "Views/Items/ViewTypes.h"

#include "Views/Items/FmtBridge.h"
#include "Views/Items/GaugeItems.h"
#include "Views/Items/ScreenExplainers.h"
#include "Views/Items/Sparkline.h"
#include "Views/Items/SymbolImages.h"
#include "Views/Items/Theme.h"
#include "Views/Items/TimeSeriesChart.h"

#include <QQmlEngine>

namespace {
void registerTypesOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    const char* uri = "Rurodida";
    qmlRegisterSingletonType<Theme>(uri, 1, 0, "Theme", [](QQmlEngine*, QJSEngine*) -> QObject* {
        QQmlEngine::setObjectOwnership(&Theme::shared(), QQmlEngine::CppOwnership);
        return &Theme::shared();
    });
    qmlRegisterSingletonType<FmtBridge>(uri, 1, 0, "Fmt",
                                        [](QQmlEngine*, QJSEngine*) -> QObject* { return new FmtBridge; });
    qmlRegisterSingletonType<HoverBridge>(
        uri, 1, 0, "Hover", [](QQmlEngine*, QJSEngine*) -> QObject* { return new HoverBridge; });
    qmlRegisterSingletonType<ExplainersObject>(
        uri, 1, 0, "Explainers", [](QQmlEngine*, QJSEngine*) -> QObject* { return new ExplainersObject; });
    qmlRegisterType<Sparkline>(uri, 1, 0, "Sparkline");
    qmlRegisterType<DualSparkline>(uri, 1, 0, "DualSparkline");
    qmlRegisterType<TimeSeriesChart>(uri, 1, 0, "TimeSeriesChart");
    qmlRegisterType<SplitTimeSeriesChart>(uri, 1, 0, "SplitTimeSeriesChart");
    qmlRegisterType<DualTimeSeriesChart>(uri, 1, 0, "DualTimeSeriesChart");
    qmlRegisterType<RingArc>(uri, 1, 0, "RingArc");
    qmlRegisterType<UsageBarShape>(uri, 1, 0, "UsageBarShape");
    qRegisterMetaType<LineSample>();
    qRegisterMetaType<ChartBand>();
    qRegisterMetaType<QList<LineSample>>();
    qRegisterMetaType<QList<ChartBand>>();
}
} // namespace

void registerViewTypes(QQmlEngine& engine) {
    registerTypesOnce();
    if (!engine.imageProvider(QStringLiteral("symbol")))
        engine.addImageProvider(QStringLiteral("symbol"), new SymbolImageProvider);
}
