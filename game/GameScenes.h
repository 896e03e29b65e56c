// Registers the machine scene with the scene factory.
#pragma once

void RegisterMachineScenes();
