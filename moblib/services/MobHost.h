#pragma once
// Puts the desktop host in place for the game, configured from the settings
// and the document directory, and takes it down again.

namespace host {
class DesktopHost;
}

host::DesktopHost* MobInstallDesktopHost();
void MobRemoveDesktopHost();
