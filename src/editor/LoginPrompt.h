#pragma once

// Hooks the engine's login prompt to the dialog service, so the first connection under an alias
// asks through the toolkit's login dialog (or a test's scripted answers).
void InstallLoginPrompt();
