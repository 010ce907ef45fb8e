import QtQuick
import Rurodida

// The tip of a clickable bar chart: the hovered bar's label, figure and colour in the chart's
// top-leading corner. It takes no pointer events, so it never hides a bar.
HoverTip {
    id: tip
    required property BarChartBase chart
    readonly property var bar: chart.hover >= 0 && chart.hover < chart.bars.length ? chart.bars[chart.hover] : undefined
    x: 6
    y: 6
    opacity: bar !== undefined ? 1 : 0
    visible: opacity > 0
    title: bar !== undefined ? bar.label : ""
    value: bar !== undefined ? bar.detail : ""
    valueColor: bar !== undefined ? bar.color : Theme.label
    secondary: "Click to see these files"
    Behavior on opacity { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }
}
