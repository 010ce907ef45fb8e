#pragma once
// The share card: this computer's specs and health as a few lines for a picture. It carries no
// serial number or other identifier, since it is made to be posted.
#include "Core/SystemTools/MacInfoPage.h"

#include <QObject>
#include <QVariantList>
#include <optional>

class ShareCardPage : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QString scoreText READ scoreText NOTIFY changed)
    Q_PROPERTY(QString headline READ headline NOTIFY changed)
public:
    struct Health {
        bool sampled = false;
        std::optional<int> score;
        QString headline;
    };
    struct Options {
        MacInfoPage::Options info;
        std::function<Health()> health; // default: the health assessment of the shared monitor
        bool followMonitor = true;      // redraw when the shared monitor publishes
    };
    explicit ShareCardPage(QObject* parent = nullptr);
    ShareCardPage(Options options, QObject* parent);

    bool loaded() const { return m_info->loaded(); }
    QString title() const;
    QVariantList rows() const;
    QString scoreText() const;
    QString headline() const;

    Q_INVOKABLE void start() { m_info->start(); }

    // The card's lines as label and value; the battery line only with a battery.
    static QList<std::pair<QString, QString>> lines(const MacSpecs& specs, const QString& osLine,
                                                    const MacInfoPage::Facts& facts);

signals:
    void changed();

private:
    Options m_options;
    MacInfoPage* m_info;
};
