#pragma once
// The Ports & Dev Servers screen's state while it is shown: the rows of the newest finished
// load, the four figures over them, and the row whose stop waits for the user's confirmation.
#include "Core/SystemTools/Ports.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

class PortsPage : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList ports READ portRows NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QVariant figures READ figuresValue NOTIFY changed)
    Q_PROPERTY(QVariant confirm READ confirmValue NOTIFY changed)
    // What the rights the program runs with let it show, under the list.
    Q_PROPERTY(QString footnote READ footnote CONSTANT)
public:
    struct Options {
        // Defaults: Ports::load, Ports::stop and the global thread pool; a stop reloads after
        // `reloadAfterStopMs`.
        std::function<QList<ListeningPort>()> load;
        std::function<bool(const ListeningPort&)> stop;
        std::function<void(std::function<void()>)> background;
        int reloadAfterStopMs = 1000;
        std::optional<bool> admin; // default: running as root, when every process is in view
    };
    explicit PortsPage(QObject* parent = nullptr);
    PortsPage(Options options, QObject* parent = nullptr);

    const QList<ListeningPort>& rows() const { return m_ports; }
    QVariantList portRows() const;
    bool loading() const { return m_loading; }
    QVariantMap figures() const;
    QVariantMap confirm() const;
    QVariant figuresValue() const { return figures(); }
    QVariant confirmValue() const { return confirm(); }
    QString footnote() const;

    Q_INVOKABLE void reload();
    Q_INVOKABLE void askStop(const QString& id);
    Q_INVOKABLE void cancelStop();
    Q_INVOKABLE void confirmStop();

    void applyLoad(quint64 generation, const QList<ListeningPort>& rows);
    // The text of a row's details line and whether it offers Open and Stop.
    QString details(const ListeningPort& row) const;
    static bool canOpen(const ListeningPort& row);
    static bool canStop(const ListeningPort& row);

signals:
    void changed();

private:
    Options m_options;
    QList<ListeningPort> m_ports;
    bool m_loading = true;
    std::optional<ListeningPort> m_confirm;
    quint64 m_issued = 0, m_applied = 0;
};
