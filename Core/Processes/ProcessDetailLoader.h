#pragma once
// The inspector's loader: for the one selected process it gathers, on its own queue, the
// command line, the parent's name, the start time and the signature, then the open files and
// sockets, and publishes them as one record in two steps. A newer selection drops older results.
#include "Core/Processes/ProcessTypes.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

class SerialQueue;

struct ProcessConnection {
    Q_GADGET
    Q_PROPERTY(QString fd MEMBER fd)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString state MEMBER state)
    Q_PROPERTY(QVariant remoteHost READ remoteHostValue)
    Q_PROPERTY(QVariant remotePort READ remotePortValue)
    Q_PROPERTY(QString id READ id)
public:
    QString fd;
    QString name;
    QString state;
    std::optional<QString> remoteHost;
    std::optional<QString> remotePort;
    bool operator==(const ProcessConnection&) const = default;
    QString id() const { return fd + "-" + name; }
    QVariant remoteHostValue() const { return remoteHost ? QVariant(*remoteHost) : QVariant(); }
    QVariant remotePortValue() const { return remotePort ? QVariant(*remotePort) : QVariant(); }
};

struct ProcessDetailInfo {
    Q_GADGET
    Q_PROPERTY(int pid MEMBER pid)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QStringList arguments MEMBER arguments)
    Q_PROPERTY(QVariant parentName READ parentNameValue)
    Q_PROPERTY(int parentPid MEMBER parentPid)
    Q_PROPERTY(QVariant startedAt READ startedAtValue)
    Q_PROPERTY(QString signature MEMBER signature)
    Q_PROPERTY(double threads READ threadCount)
    Q_PROPERTY(QStringList openFiles MEMBER openFiles)
    Q_PROPERTY(QStringList listening MEMBER listening)
    Q_PROPERTY(bool filesLoaded MEMBER filesLoaded)
public:
    // `unsignedCode` is the unsigned case: the plain word is taken by the language.
    enum class SignatureKind { apple, developer, unsignedCode, unknown };
    Q_ENUM(SignatureKind)

    qint32 pid = 0;
    QString name;
    // The command line's words by their bytes: a space inside a word and the space between two
    // words are told apart only here.
    QStringList arguments;
    std::optional<QString> parentName;
    qint32 parentPid = 0;
    std::optional<QDateTime> startedAt;
    QString signature;
    SignatureKind signatureKind = SignatureKind::unknown;
    qint64 threads = 0;
    QStringList openFiles;
    QList<ProcessConnection> connections;
    QStringList listening;
    bool filesLoaded = false;
    bool operator==(const ProcessDetailInfo&) const = default;
    QVariant parentNameValue() const { return parentName ? QVariant(*parentName) : QVariant(); }
    QVariant startedAtValue() const { return startedAt ? QVariant(*startedAt) : QVariant(); }
    double threadCount() const { return double(threads); }
};

struct OpenFiles {
    QStringList files;
    QList<ProcessConnection> connections;
    QStringList listening;
    bool operator==(const OpenFiles&) const = default;
};

struct Signature {
    QString text;
    ProcessDetailInfo::SignatureKind kind = ProcessDetailInfo::SignatureKind::unknown;
};

class ProcessDetailLoader : public QObject {
    Q_OBJECT
    Q_PROPERTY(ProcessDetailInfo info READ info NOTIFY infoChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)

public:
    // Where each reading comes from; an empty one is the machine's own (the statics below).
    struct Options {
        std::function<std::optional<QStringList>(qint32)> arguments;
        std::function<std::optional<QString>(qint32)> nameOf;
        std::function<Signature(const QString&)> signature;
        std::function<OpenFiles(qint32)> openFiles;
        std::function<std::optional<QDateTime>(qint32)> startTime;
    };

    explicit ProcessDetailLoader(QObject* parent = nullptr);
    explicit ProcessDetailLoader(Options options, QObject* parent = nullptr);
    ~ProcessDetailLoader() override;

    void load(const ProcessRow& row);
    Q_INVOKABLE void clear();
    const ProcessDetailInfo& info() const { return m_info; }
    bool loading() const { return m_loading; }
    qint32 currentPid() const { return m_currentPid; }

    static std::optional<QStringList> arguments(qint32 pid);
    static std::optional<QString> name(qint32 pid);
    static Signature signature(const QString& path);
    static std::optional<QString> organization(const QString& summary);
    static OpenFiles openFiles(qint32 pid);

    // The argument area in the kernel's argument-count, path, arguments layout: at most 64
    // arguments, up to the first empty one, each by its bytes.
    static std::optional<QStringList> parseArgumentArea(const QByteArray& area);
    // A process's NUL-separated command line and executable in that layout.
    static QByteArray packArguments(const QByteArray& commandLine, const QString& executable);
    // A file's path by its bytes from the line's FD and NODE columns (the kernel's own link to
    // that descriptor, when it still names that file); empty when there is none.
    using FileLink = std::function<QString(const QString& fd, const QString& node)>;
    // The listing's names, each read back by `link` or else with lsof's escapes undone once.
    static OpenFiles parseOpenFiles(const QString& lsofOutput, const FileLink& link = {});
    // lsof's NAME column as the bytes it stands for: "\\", "\xNN" and "\n" (and the other C
    // escapes) undone once. Its "^A" for a control stays as written: a name may hold "^A" itself,
    // and lsof writes both alike.
    static QString unescapeListedName(const QString& name);

signals:
    void infoChanged();
    void loadingChanged();

private:
    void setInfo(const ProcessDetailInfo& i);
    void setLoading(bool l);

    Options m_options;
    ProcessDetailInfo m_info;
    bool m_loading = false;
    qint32 m_currentPid = 0;
    int m_generation = 0;
    std::unique_ptr<SerialQueue> m_queue;
};

Q_DECLARE_METATYPE(ProcessConnection)
Q_DECLARE_METATYPE(ProcessDetailInfo)
