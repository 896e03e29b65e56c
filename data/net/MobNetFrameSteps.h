#pragma once
// How the network layer reaches the main thread. Its objects register frame steps here (the
// HTTP client's delivery of finished transfers, the cloud service's state machine); the
// application runs them once a frame on its main thread with MobNetRunFrameSteps. The network
// layer itself knows nothing of the frame loop that calls it.

#include <functional>

using MobNetFrameStep = std::function<void(float dt)>;

// Registers `step` under (owner, key) unless a step is registered there already.
void MobNetAddFrameStep(const void* owner, const char* key, MobNetFrameStep step);
bool MobNetHasFrameStep(const void* owner, const char* key);
// Removes every step of `owner`; a step may remove its own owner's steps while it runs.
void MobNetRemoveFrameSteps(const void* owner);
// Runs every registered step once, in the order they were registered. Main thread.
void MobNetRunFrameSteps(float dt);
