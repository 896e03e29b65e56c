// Registers the machine scene and its pick bonus with the scene factory.
#pragma once

void RegisterMachineScenes();
