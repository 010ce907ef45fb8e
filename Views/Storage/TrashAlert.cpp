#include "TrashAlert.h"
#include "Views/Components/Sheets.h"

int TrashAlert::show(const StorageActions::Alert& alert) {
    return Sheets::ask(
        {alert.title, alert.text, alert.buttons, alert.style == StorageActions::Alert::warning});
}
