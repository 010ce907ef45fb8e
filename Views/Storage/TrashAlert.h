#pragma once
// The modal alert sheet behind every confirm-and-trash: the confirmer the application hands
// to `StorageActions`, shared by every screen that moves files to the Trash.
#include "Core/Storage/StorageActions.h"

namespace TrashAlert {
// The index of the button chosen (the first is the default), -1 when closed.
int show(const StorageActions::Alert& alert);
} // namespace TrashAlert
