#pragma once
// What the File Tools screen's pages call: the file dialogs, each tool run on the files chosen,
// and the last outcome as one sentence (and the QR text read, shown as plain text only).
#include <QJSValue>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqml.h>

struct ToolResult;

class FileToolActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString message READ message NOTIFY finished)
    Q_PROPERTY(QString output READ output NOTIFY finished)
    Q_PROPERTY(bool failed READ failed NOTIFY finished)
    Q_PROPERTY(QString qrText READ qrText NOTIFY finished)
    Q_PROPERTY(QString outFolder MEMBER m_outFolder NOTIFY outFolderChanged)
    // The image formats this machine writes, as {label, value} choices.
    Q_PROPERTY(QVariantList formatOptions READ formatOptions CONSTANT)
public:
    explicit FileToolActions(QObject* parent = nullptr);
    QString message() const { return m_message; }
    QString output() const { return m_output; }
    bool failed() const { return m_failed; }
    QString qrText() const { return m_qrText; }
    QVariantList formatOptions() const;

    // kind: "images", "documents", "archives" or "any". Both answer later: `done` gets an array
    // of the chosen paths, empty when cancelled.
    Q_INVOKABLE void chooseFiles(const QString& kind, bool many, const QJSValue& done);
    Q_INVOKABLE void chooseFolder(const QJSValue& done);
    Q_INVOKABLE void chooseOutFolder();

    Q_INVOKABLE void convert(const QStringList& paths, const QString& format, int longestSide);
    Q_INVOKABLE void imagesToPdf(const QStringList& paths);
    Q_INVOKABLE void documentToPdf(const QString& path);
    Q_INVOKABLE void compress(const QStringList& paths);
    Q_INVOKABLE void extract(const QString& path);
    Q_INVOKABLE void makeQR(const QString& text);
    Q_INVOKABLE void readQR(const QString& path);
    Q_INVOKABLE void copyText(const QString& text);
    Q_INVOKABLE void showOutput();
    Q_INVOKABLE void clear();

signals:
    void finished();
    void outFolderChanged();

private:
    QString folderFor(const QString& input) const;
    // Why a tool's `refused` entries were left out.
    enum class LeftOut { fromArchive, intoArchive };
    void report(const ToolResult& r, const QString& made, LeftOut why = LeftOut::fromArchive);

    QString m_message, m_output, m_qrText, m_outFolder;
    bool m_failed = false;
};
