// The lobby's question whether the network can be reached, and the web page its update and share
// buttons name (the game's store page is one of the links settings of screens/ScreenSettings.h).
#pragma once

// Whether the host reports the network reachable. The host probes the address of the
// host.probe_host setting (host.probe_port), so pointing it at the game's own service makes the
// lobby come out online when only that service can be reached.
bool MenuIsNetworkReachable();
