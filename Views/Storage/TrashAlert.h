#pragma once
// The modal alert sheet behind every confirm-and-trash: the confirmer the application hands
// to `StorageActions`, shared by every screen that moves files to the Trash.
#include "Core/Storage/StorageActions.h"

namespace TrashAlert {
// Shows the alert and returns; `answered` gets the index of the button chosen (the first is the
// default), -1 when closed.
void show(const StorageActions::Alert& alert, StorageActions::Answer answered);
} // namespace TrashAlert
