/*
 * Turns the cleanup undo record into the card's offer text; a changed version and a finished
 * restore both end in the same refresh().
 */
#include "RestoreCardModel.h"

#include "Core/Cleanup/CleanupTexts.h"
#include "Core/Storage/CleanupUndo.h"

void RestoreCardModel::setVersion(int v) {
    // m_version starts at -1, so a first value of 0 already causes a read.
    if (v == m_version) return;
    m_version = v;
    emit versionChanged();
    refresh();
}

void RestoreCardModel::refresh() {
    // Cleared first: with nothing restorable, or no record, the text stays empty and offer() is
    // false.
    m_offerText.clear();
    const QList<CleanupUndo::Entry> entries = CleanupUndo::restorable();
    if (!entries.isEmpty())
        if (const auto record = CleanupUndo::lastRecord()) {
            qint64 size = 0;
            for (const CleanupUndo::Entry& e : entries)
                size += e.size;
            m_offerText = CleanupTexts::restoreOffer(int(entries.size()), size, record->date);
        }
    emit changed();
}

void RestoreCardModel::restore() {
    const auto [restored, failed] = CleanupUndo::restore();
    m_result = CleanupTexts::restoreOutcome(restored, failed);
    refresh();
}
