#pragma once
// A small client of the debug server on its loopback port: the test's thread plays the
// emulation thread and polls while the client thread sends and reads.
#include <string>

namespace debug_client {

// The server's port, starting it on an ephemeral port at the first call.
int port();
// Sends raw bytes and reads until the server closes; polls the server meanwhile
// unless `poll` is false; `close_early` closes without reading.
std::string exchange_raw(const std::string& bytes, bool poll = true, bool close_early = false);
// One request line and its reply.
std::string ask(const std::string& line);

}  // namespace debug_client
