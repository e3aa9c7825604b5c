#pragma once

// Hooks the engine's login prompt to the dialog service, so the first connection under an alias
// asks through the login dialog (or a test's scripted answers).
void InstallLoginPrompt();
// How many logins the prompt has let through: a connection that logged in again may run as
// another user, which the window must then show and write as.
int LoginCount();
