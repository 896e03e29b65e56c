// Registers the machine scene (and the pick bonus) with the scene factory.
#pragma once

void RegisterMachineScenes();
