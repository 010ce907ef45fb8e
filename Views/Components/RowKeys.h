#pragma once
// The keyboard of a list, attached to the item that holds its rows: one Tab stop for the whole
// list, the arrow keys walk its rows, and Space, Return, the Menu key (or Shift+F10) and Delete
// act on the row the keyboard is on, as in a file manager. A row is an item carrying a RowFocus;
// it says what it does with a key by defining keyToggle(), keyOpen(), keyMenu() or keyTrash(),
// and a key it has no function for goes on to the items around the list. A list that ticks
// rows defines keySelectAll() for Ctrl+A. A list with no row is passed over by Tab. A row of
// column headers is such a list laid out across, walked with Left and Right.
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class RowKeys : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("RowKeys is attached to the item that holds a list's rows")
    QML_ATTACHED(RowKeys)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    // Walks the rows found inside the item (cards of rows, rows in a column), not the delegates
    // of a ListView.
    Q_PROPERTY(bool nested READ nested WRITE setNested NOTIFY enabledChanged)
    // Its rows stand side by side (a header's columns): Left and Right walk them.
    Q_PROPERTY(bool across MEMBER m_across NOTIFY enabledChanged)
    // Its rows are tiles in lines (a grid of photos): Left and Right step too.
    Q_PROPERTY(bool grid MEMBER m_grid NOTIFY enabledChanged)
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentChanged)
    // The row the keyboard is on while the list has the focus: -1 and null otherwise.
    Q_PROPERTY(int focusedIndex READ focusedIndex NOTIFY currentChanged)
    Q_PROPERTY(QQuickItem* focusedRow READ focusedRow NOTIFY currentChanged)
public:
    explicit RowKeys(QObject* attachee);
    static RowKeys* qmlAttachedProperties(QObject* object) { return new RowKeys(object); }

    bool enabled() const { return m_enabled; }
    void setEnabled(bool on);
    bool nested() const { return m_nested; }
    bool across() const { return m_across; }
    void setNested(bool on);
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    int focusedIndex() const;
    QQuickItem* focusedRow() const;

    // The row items in order, as the keys walk them (delegates of a ListView made on demand).
    int rowCount() const;
    QQuickItem* rowAt(int index) const;

signals:
    void enabledChanged();
    void currentChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void rowsChanged();

private:
    bool indexed() const;
    bool ownsFocus() const;
    QList<QQuickItem*> scanRows() const;
    void passOver(bool forward);
    void syncCurrent();
    void setRow(QQuickItem* row);
    void reachRows(int index);
    void moveTo(int index);
    bool act(const char* function);
    void showRow(QQuickItem* row) const;
    void takeBackAfterMenu();

    QPointer<QQuickItem> m_list;
    QPointer<QQuickItem> m_currentRow;
    bool m_enabled = false;
    bool m_nested = false;
    bool m_across = false;
    bool m_grid = false;
    int m_current = -1;
    QMetaObject::Connection m_menuWatch;
    QMetaObject::Connection m_focusWatch;
    QMetaObject::Connection m_itemWatch;
    QMetaObject::Connection m_rowWatch;
};
