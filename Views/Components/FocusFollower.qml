import QtQuick

// Keeps the control the keyboard moves to in sight: declared in a scrolling page, it scrolls the
// page just far enough to show the focused control whole, a little room around it, whenever the
// focus lands on something inside the page that lies out of sight.
Item {
    id: follower
    required property Flickable page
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
        const top = page.contentY, bottom = page.contentY + page.height;
        const lowest = Math.max(0, page.contentHeight - page.height);
        // A control taller than the page (a long list) is only brought in when none of it shows.
        if (r.height + 2 * follower.margin > page.height) {
            if (r.y + r.height < top || r.y > bottom)
                page.contentY = Math.min(lowest, Math.max(0, r.y - follower.margin));
        } else if (r.y - follower.margin < top) {
            page.contentY = Math.max(0, r.y - follower.margin);
        } else if (r.y + r.height + follower.margin > bottom) {
            page.contentY = Math.min(lowest, r.y + r.height + follower.margin - page.height);
        }
    }
    onFocusItemChanged: follower.reveal(follower.focusItem)
}
