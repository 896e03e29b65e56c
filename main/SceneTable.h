// The program's scenes: registers the builder of every scene class with the scene factory.
#pragma once

void RegisterGameScenes();
