#pragma once
// A small client of the debug server on its loopback port: the test's thread plays the
// emulation thread and polls while the client thread sends and reads.
#include <filesystem>
#include <string>

struct CPUState;

namespace debug_client {

// The server's port, starting it on an ephemeral port at the first call.
int port();
// Sends raw bytes and reads until the server closes; polls the server meanwhile
// unless `poll` is false; `close_early` closes without reading.
std::string exchange_raw(const std::string& bytes, bool poll = true, bool close_early = false);
// One request line and its reply.
std::string ask(const std::string& line);

// The command tests' diagnostics folder below the working folder, named `prefix`
// and the first test's name, made once per process and handed to the diagnostics.
const std::filesystem::path& diagnostics_folder(const char* prefix);
// The folder above, the server started, and `cpu` (reading guest words through
// the memory map) handed to it.
void start_with_cpu(const char* prefix, CPUState* cpu);

}  // namespace debug_client
