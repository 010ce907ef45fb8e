#pragma once
// The Malware Check screen's state: the last scan's findings, the scan running off the main
// thread, and the move of one finding to the Trash: measured off the main thread, confirmed in
// the screen's own dialog, checked again just before the move, then a removed user unit stopped.
#include "Core/Security/ThreatFinding.h"
#include "Platform/Tools/ToolRunner.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

class ThreatPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList findings READ findings NOTIFY findingsChanged)
    Q_PROPERTY(bool scanning READ scanning NOTIFY scanningChanged)
    Q_PROPERTY(bool scanned READ scanned NOTIFY scanningChanged)
    Q_PROPERTY(int serious READ serious NOTIFY findingsChanged)
    Q_PROPERTY(QString headline READ headline NOTIFY findingsChanged)
    Q_PROPERTY(QString detailLine READ detailLine NOTIFY findingsChanged)
    // The alert's text; empty while no alert is up.
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    // The question before a move; empty while none is asked.
    Q_PROPERTY(QString confirmTitle READ confirmTitle NOTIFY confirmationChanged)
    Q_PROPERTY(QString confirmText READ confirmText NOTIFY confirmationChanged)
    Q_PROPERTY(bool removing READ removing NOTIFY removingChanged)
    // The launch argument that makes the screen scan as soon as it appears.
    Q_PROPERTY(bool autoRun READ autoRun CONSTANT)
public:
    struct Options {
        std::function<QList<ThreatFinding>()> scan;
        // Runs a tool by its conventional path (the unit stop and reload).
        std::function<Platform::ToolResult(const QString& path, const QStringList& args)> run;
        std::function<qint64(const QString&)> size;
        QString home; // removals stay inside it
        bool clamInstalled = false;
        bool autoRun = false;
    };
    explicit ThreatPageModel(QObject* parent = nullptr);
    ThreatPageModel(Options options, QObject* parent = nullptr);

    QVariantList findings() const;
    bool scanning() const { return m_scanning; }
    bool scanned() const { return m_scanned; }
    int serious() const;
    QString headline() const;
    QString detailLine() const;
    QString message() const { return m_message; }
    QString confirmTitle() const { return confirmation().title; }
    QString confirmText() const { return confirmation().text; }
    bool removing() const { return m_pending.has_value(); }
    bool autoRun() const { return m_options.autoRun; }
    QList<ThreatFinding> rawFindings() const;

    Q_INVOKABLE void scan();
    // Asks about moving the finding at that row to the Trash.
    Q_INVOKABLE void requestRemove(int row);
    Q_INVOKABLE void confirmRemove();
    Q_INVOKABLE void cancelRemove();
    Q_INVOKABLE void dismissMessage();
    Q_INVOKABLE void reveal(const QString& path) const;

    // A systemd unit name that may be handed to the service manager as one argument.
    static bool validUnitName(const QString& name);

signals:
    void findingsChanged();
    void scanningChanged();
    void messageChanged();
    void confirmationChanged();
    void removingChanged();

private:
    struct Entry {
        ThreatFinding finding;
        int type = -1; // the file type the scan saw (lstat), -1 when there was nothing
    };
    struct Pending {
        Entry entry;
        qint64 size = -1; // -1 while it is measured
    };
    struct Question {
        QString title, text;
    };
    Question confirmation() const;
    void setMessage(const QString& m);
    void finishRemoval(const QString& id);
    bool stillAsScanned(const Entry& e) const;
    static int fileType(const QString& path);

    Options m_options;
    QList<Entry> m_entries;
    bool m_scanning = false;
    bool m_scanned = false;
    QString m_message;
    std::optional<Pending> m_pending;
};
