import QtQuick

// Keeps the control the keyboard moves to in sight: declared in a scrolling page, it scrolls the
// page just far enough to show the focused control whole, a little room around it, whenever the
// focus lands on something inside the page that lies out of sight. A strip that scrolls
// sideways says `across`.
Item {
    id: follower
    required property Flickable page
    property bool across: false
    property real margin: 12
    readonly property Item focusItem: Window.activeFocusItem

    width: 0
    height: 0
    visible: false

    function inside(item: Item): bool {
        for (let i = item; i; i = i.parent)
            if (i === follower.page.contentItem)
                return true;
        return false;
    }
    function reveal(item: Item) {
        const page = follower.page;
        if (!item || !page || !follower.inside(item))
            return;
        const r = item.mapToItem(page.contentItem, 0, 0, item.width, item.height);
        const across = follower.across;
        const start = across ? r.x : r.y, length = across ? r.width : r.height;
        const seen = across ? page.width : page.height;
        const at = across ? page.contentX : page.contentY;
        const furthest = Math.max(0, (across ? page.contentWidth : page.contentHeight) - seen);
        let to = at;
        // A control longer than the page (a long list) is only brought in when none of it shows.
        if (length + 2 * follower.margin > seen) {
            if (start + length < at || start > at + seen)
                to = Math.min(furthest, Math.max(0, start - follower.margin));
        } else if (start - follower.margin < at) {
            to = Math.max(0, start - follower.margin);
        } else if (start + length + follower.margin > at + seen) {
            to = Math.min(furthest, start + length + follower.margin - seen);
        }
        if (across)
            page.contentX = to;
        else
            page.contentY = to;
    }
    onFocusItemChanged: follower.reveal(follower.focusItem)
}
