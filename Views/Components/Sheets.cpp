#include "Sheets.h"
#include "Views/Style/ModuleFiles.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>

namespace {
QPointer<QQuickWindow>& host() {
    static QPointer<QQuickWindow> w;
    return w;
}

void closeOpenPopups(QQuickItem* item) {
    // A popup hangs among the object children of the item it is declared in, wherever it draws.
    for (QObject* child : item->children())
        if (child->inherits("QQuickPopup") && child->property("opened").toBool())
            QMetaObject::invokeMethod(child, "close");
    for (QQuickItem* child : item->childItems())
        closeOpenPopups(child);
}

bool within(const QQuickItem* item, const QQuickItem* ancestor) {
    for (const QQuickItem* i = item; i; i = i->parentItem())
        if (i == ancestor) return true;
    return false;
}

bool inPopupItem(const QQuickItem* item) {
    for (const QQuickItem* i = item; i; i = i->parentItem())
        if (i->inherits("QQuickPopupItem")) return true;
    return false;
}

// The sheets shown in one window, the last on top. Lives as a child of its window, watching its
// keys and its focus for the top sheet: Qt Quick's own Tab walks the whole window's chain, and
// a timer, a click or a view beneath could take the focus out from under the sheet.
class SheetKeeper : public QObject {
    Q_OBJECT
public:
    explicit SheetKeeper(QQuickWindow* window) : QObject(window), m_window(window) {
        window->installEventFilter(this);
        connect(window, &QQuickWindow::activeFocusItemChanged, this, &SheetKeeper::reclaim,
                Qt::QueuedConnection);
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                [this] { disconnect(m_window, nullptr, this, nullptr); });
    }
    static SheetKeeper* of(QQuickWindow* window) {
        if (!window) return nullptr;
        if (auto* k = window->findChild<SheetKeeper*>(QString(), Qt::FindDirectChildrenOnly)) return k;
        return new SheetKeeper(window);
    }
    void hold(QQuickItem* sheet, bool shown) {
        m_sheets.removeAll(sheet);
        m_sheets.removeAll(nullptr);
        if (shown) {
            m_sheets.append(sheet);
            startOver(sheet);
        }
    }
    // What had the keys before a menu took them, for a sheet that menu opens.
    QQuickItem* beneath() const { return m_beneath; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_window || event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) return false;
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        QQuickItem* sheet = top();
        QQuickItem* from = m_window->activeFocusItem();
        // A drop-down's list opened from the sheet has its own Tab.
        if (!sheet || inPopupItem(from)) return false;
        const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
        if (!from || !within(from, sheet)) from = sheet;
        // The window's chain wraps around, so walking it from inside the sheet comes back into
        // the sheet after its last (or before its first) control. A sheet with no control of
        // its own keeps the focus where it is: the walk stops once it is back where it began.
        QQuickItem* first = nullptr;
        for (QQuickItem* next = from->nextItemInFocusChain(forward); next && next != from && next != first;
             next = next->nextItemInFocusChain(forward)) {
            if (next != sheet && within(next, sheet)) {
                next->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                break;
            }
            if (!first) first = next;
        }
        return true;
    }

private:
    QQuickItem* top() {
        for (qsizetype i = m_sheets.size() - 1; i >= 0; --i)
            if (QQuickItem* s = m_sheets[i]; s && s->window() == m_window && s->isVisible()) return s;
        return nullptr;
    }
    void reclaim() {
        QQuickItem* sheet = top();
        QQuickItem* focus = m_window->activeFocusItem();
        if (focus && !inPopupItem(focus) && !Sheets::holdsKeys(m_window)) m_beneath = focus;
        if (!sheet || !focus || within(focus, sheet) || inPopupItem(focus)) return;
        sheet->forceActiveFocus(Qt::OtherFocusReason);
    }

    // A sheet opens as it did the first time, on the control it names for the keys or on
    // none (the sheet then puts them on its default button), whatever was focused in it when it
    // last closed.
    void startOver(QQuickItem* sheet) {
        m_first.removeIf([](const auto& f) { return f.first.isNull(); });
        auto it =
            std::find_if(m_first.begin(), m_first.end(), [sheet](const auto& f) { return f.first == sheet; });
        if (it == m_first.end()) {
            m_first.append(
                std::pair(QPointer<QQuickItem>(sheet), QPointer<QQuickItem>(sheet->scopedFocusItem())));
            return;
        }
        QQuickItem* now = sheet->scopedFocusItem();
        if (it->second)
            it->second->setFocus(true);
        else if (now)
            now->setFocus(false);
    }

    QQuickWindow* m_window;
    QPointer<QQuickItem> m_beneath;
    QList<QPointer<QQuickItem>> m_sheets;
    // Each sheet this window has shown, with what had the keys in it when it first opened.
    QList<std::pair<QPointer<QQuickItem>, QPointer<QQuickItem>>> m_first;
};

// Carries the alert's answer to whoever asked, once: a button, the window closing or the sheet
// going away, whichever comes first.
class AlertAnswer : public QObject {
    Q_OBJECT
public:
    AlertAnswer(QObject* sheet, Sheets::Answer answered) : QObject(sheet), m_answered(std::move(answered)) {}
    ~AlertAnswer() override { chosen(-1); }
public slots:
    void chosen(int index) {
        if (m_answered) std::exchange(m_answered, nullptr)(index);
    }

private:
    Sheets::Answer m_answered;
};

QQmlEngine* engineOf(QQuickItem* item) {
    if (QQmlEngine* e = qmlEngine(item)) return e;
    for (QQuickItem* child : item->childItems())
        if (QQmlEngine* e = engineOf(child)) return e;
    return nullptr;
}
} // namespace

Sheets* Sheets::create(QQmlEngine*, QJSEngine*) {
    return new Sheets;
}

void Sheets::follow(QQuickItem* sheet) const {
    if (!sheet) return;
    const auto place = [sheet] {
        QQuickWindow* window = sheet->window();
        if (!window) return;
        // Watching from now on: a menu opened before the sheet is asked for is known.
        SheetKeeper::of(window);
        if (sheet->parentItem() != window->contentItem()) sheet->setParentItem(window->contentItem());
        QMetaObject::invokeMethod(sheet, "adopt");
    };
    // Queued: the window is handed down the item tree while the signal is emitted, and moving
    // an item then would change the tree being walked. By then that window may be gone: the
    // sheet's window of the moment is the one.
    connect(sheet, &QQuickItem::windowChanged, sheet, place, Qt::QueuedConnection);
    place();
}

void Sheets::closePopups(QQuickItem* inWindow) const {
    if (inWindow) closePopupsIn(inWindow->window());
}

void Sheets::closePopupsIn(QQuickWindow* window) {
    if (window) closeOpenPopups(window->contentItem());
}

bool Sheets::inPopup(QQuickItem* item) const {
    return inPopupItem(item);
}

QQuickItem* Sheets::beneathPopup(QQuickItem* sheet, QQuickItem* focus) const {
    if (!focus || !inPopupItem(focus)) return focus;
    SheetKeeper* k = sheet ? SheetKeeper::of(sheet->window()) : nullptr;
    QQuickItem* back = k ? k->beneath() : nullptr;
    return back && back->window() == sheet->window() ? back : nullptr;
}

void Sheets::hold(QQuickItem* sheet, bool shown) const {
    if (SheetKeeper* k = sheet ? SheetKeeper::of(sheet->window()) : nullptr) k->hold(sheet, shown);
}

bool Sheets::pressesButton(int key, QQuickItem* button) const {
    if (key == Qt::Key_Space) return true;
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    for (const QQuickItem* i = button; i; i = i->parentItem())
        if (i->property("holdsKeys").toBool()) return false;
    return true;
}

bool Sheets::holdsKeys(const QQuickWindow* window) {
    for (QQuickItem* i = window ? window->activeFocusItem() : nullptr; i; i = i->parentItem())
        if (i->property("holdsKeys").toBool()) return true;
    return false;
}

void Sheets::setHost(QQuickWindow* window) {
    host() = window;
}

QQuickWindow* Sheets::hostWindow() {
    QQuickWindow* window = host();
    if (!window || !window->isVisible()) window = qobject_cast<QQuickWindow*>(QGuiApplication::focusWindow());
    return window && window->isVisible() ? window : nullptr;
}

QQuickItem* Sheets::open(const QString& file, const QVariantMap& properties) {
    QQuickWindow* window = hostWindow();
    QQmlEngine* engine = window ? engineOf(window->contentItem()) : nullptr;
    if (!engine) return nullptr;
    QQmlComponent component(engine, ModuleFiles::url(file));
    auto* sheet = qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties));
    if (!sheet) {
        qWarning("%s", qPrintable(component.errorString()));
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(sheet, QQmlEngine::CppOwnership);
    sheet->setParentItem(window->contentItem());
    sheet->setProperty("shown", true);
    return sheet;
}

void Sheets::ask(const Question& question, Answer answered) {
    QQuickWindow* window = host();
    if (!window || !window->isVisible()) window = qobject_cast<QQuickWindow*>(QGuiApplication::focusWindow());
    QQmlEngine* engine = window && window->isVisible() ? engineOf(window->contentItem()) : nullptr;
    if (!engine) return answered(-1);
    QQmlComponent component(engine, ModuleFiles::url("Components/Sheet"));
    QStringList buttons = question.buttons;
    if (buttons.isEmpty()) buttons << QStringLiteral("OK");
    QQuickItem* sheet = qobject_cast<QQuickItem*>(
        component.createWithInitialProperties({{"title", question.title},
                                               {"message", question.text},
                                               {"buttons", buttons},
                                               {"warning", question.warning},
                                               {"objectName", QStringLiteral("alertSheet")}}));
    if (!sheet) return answered(-1);
    QQmlEngine::setObjectOwnership(sheet, QQmlEngine::CppOwnership);
    sheet->setParentItem(window->contentItem());
    // Whichever comes first answers; the sheet goes once it has.
    auto* answer =
        new AlertAnswer(sheet, [lone = question.buttons.isEmpty(), sheet = QPointer<QQuickItem>(sheet),
                                answered = std::move(answered)](int index) {
            if (sheet) {
                sheet->setProperty("shown", false);
                sheet->deleteLater();
            }
            answered(lone && index >= 0 ? 0 : index);
        });
    QObject::connect(sheet, SIGNAL(chosen(int)), answer, SLOT(chosen(int)));
    QObject::connect(window, &QWindow::visibleChanged, answer, [answer](bool visible) {
        if (!visible) answer->chosen(-1);
    });
    sheet->setProperty("shown", true);
}

#include "Sheets.moc"
