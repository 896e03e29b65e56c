// Registers the screens (options, help, credits) with the scene factory.
#pragma once

void RegisterScreenScenes();
