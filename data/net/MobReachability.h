#pragma once
// The host's answer whether the network can be reached.

// 1 or 2 when reachable, 0 otherwise (also when the host cannot answer). The
// name is not used; the host probes its own configured address.
int CheckReachability(const char* name);
