#pragma once

// On its first call the Firebird client puts a handler of its own on SIGINT and SIGTERM (a
// handler the program set before stays, chained behind it) and, on either signal, shuts down
// every attachment of the process from a thread of its own: the program goes on with dead
// connections and can neither roll back nor detach. A program that ends on these signals by
// itself calls this, before or after the first attach; the client then leaves its attachments to
// the program. Raises the engine's error when the client refuses.
void LeaveTerminationSignalsToApplication();

struct TFbClient;
// The engine's part: called once the client library is loaded, registers the refusal if the
// program asked for it.
void RefuseClientSignalShutdown(const TFbClient& client);
