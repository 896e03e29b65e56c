#pragma once
// Puts the desktop host in place for the game, configured from the settings
// and the document directory, and takes it down again.

namespace host {
class DesktopHost;
}

host::DesktopHost* MobInstallDesktopHost();
void MobRemoveDesktopHost();

// Whether the host has a first answer to "is the network reachable": the desktop
// host's probe runs on its own thread and answers "no" until its first probe is
// done, so start-up waits (in frames) for that, at most two seconds. Any other
// host answers at once: true.
bool MobReachabilitySettled();
