#pragma once

// What the program does before its window exists: the application object with the classic fonts,
// the termination signals and the login prompt. The executable and the start-up
// benchmark share it.
void StartUp(int& argc, char** argv);
