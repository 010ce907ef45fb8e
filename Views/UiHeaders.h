// The Qt headers that the module's files, its compiled QML and its type registration read,
// precompiled once for the whole module.
#pragma once
#include "Core/Base/CommonHeaders.h"

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QJSEngine>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqml.h>
#include <QtQml/qqmlprivate.h>
#include <QtQml/qqmlregistration.h>
