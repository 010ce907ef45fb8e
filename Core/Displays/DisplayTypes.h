#pragma once
// One online display and one mode it can switch to, as the display engine last read them.
#include <QMetaType>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <optional>

struct DisplayMode {
    Q_GADGET
    Q_PROPERTY(QString id READ id)
    Q_PROPERTY(QString sizeKey READ sizeKey)
    Q_PROPERTY(bool hiDPI READ isHiDPI)
    Q_PROPERTY(int width MEMBER width)
    Q_PROPERTY(int height MEMBER height)
    Q_PROPERTY(int pixelWidth MEMBER pixelWidth)
    Q_PROPERTY(int pixelHeight MEMBER pixelHeight)
    Q_PROPERTY(double refresh MEMBER refresh)
public:
    quint32 mode = 0; // the system's handle for the mode (the RandR mode id)
    int width = 0, height = 0;
    int pixelWidth = 0, pixelHeight = 0;
    double refresh = 0;

    QString id() const;
    QString sizeKey() const;
    bool isHiDPI() const { return width < pixelWidth; }
    // Identity is the id alone: two entries of the same size, sharpness and whole rate are one.
    bool operator==(const DisplayMode& o) const { return id() == o.id(); }
};

struct DisplayInfo {
    Q_GADGET
    Q_PROPERTY(quint32 id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(bool isBuiltin MEMBER isBuiltin)
    Q_PROPERTY(bool isMain MEMBER isMain)
    Q_PROPERTY(QSizeF pointSize MEMBER pointSize)
    Q_PROPERTY(QSizeF pixelSize MEMBER pixelSize)
    Q_PROPERTY(double refresh MEMBER refresh)
    Q_PROPERTY(QVariant diagonalInches READ diagonalValue)
    Q_PROPERTY(QString colorSpace MEMBER colorSpace)
    Q_PROPERTY(bool hdr MEMBER hdr)
    Q_PROPERTY(double rotation MEMBER rotation)
    Q_PROPERTY(bool mirrored MEMBER mirrored)
    Q_PROPERTY(QRectF bounds MEMBER bounds)
    Q_PROPERTY(bool hiDPI READ isHiDPI)
public:
    quint32 id = 0;
    QString name;
    bool isBuiltin = false;
    bool isMain = false;
    QSizeF pointSize, pixelSize;
    double refresh = 0;
    std::optional<double> diagonalInches;
    QString colorSpace = QStringLiteral("—");
    bool hdr = false;
    double rotation = 0;
    bool mirrored = false;
    QRectF bounds;

    QVariant diagonalValue() const { return diagonalInches ? QVariant(*diagonalInches) : QVariant(); }
    bool isHiDPI() const { return pixelSize.width() > pointSize.width() + 1; }
    bool operator==(const DisplayInfo&) const = default;
};

Q_DECLARE_METATYPE(DisplayMode)
Q_DECLARE_METATYPE(DisplayInfo)
