// The one source of the precompiled-header targets: the headers are built with it.
