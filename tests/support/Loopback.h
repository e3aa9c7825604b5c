#pragma once

// A TCP socket listening on 127.0.0.1 on a port the system chose, close-on-exec; its descriptor,
// the port in port. Throws when it cannot listen.
int ListenOnLoopback(int& port);
