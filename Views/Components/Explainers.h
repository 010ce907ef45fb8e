#pragma once
// The built-in plain-language explanation of each screen, looked up by the screen's title.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace ScreenExplainers {
// The table's text for a screen title; none for a title without an entry.
std::optional<QString> text(const QString& title);
int count();
// What a header shows: nothing while explanations are switched off; otherwise the given
// explainer when there is one (the table is then not consulted), else the table's text.
// An empty text counts as none.
std::optional<QString> explanation(bool enabled, const std::optional<QString>& explainer,
                                   const QString& title);
} // namespace ScreenExplainers

// The QML face of the table: `Explainers.explanation(title, explainer)`, where an undefined or
// null explainer means "not given". Reads `appearance.explainers` at every call.
class Explainers : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE QString text(const QString& title) const;
    Q_INVOKABLE QString explanation(const QString& title, const QVariant& explainer) const;
};
