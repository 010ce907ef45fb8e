/*
 * Translates a StorageActions alert into a sheet request and passes the answer callback along.
 */
#include "TrashAlert.h"
#include "Views/Components/Sheets.h"

void TrashAlert::show(const StorageActions::Alert& alert, StorageActions::Answer answered) {
    Sheets::ask({alert.title, alert.text, alert.buttons, alert.style == StorageActions::Alert::warning},
                std::move(answered));
}
