#include "host/common/child_program.h"

#include <stdexcept>

#include "platform/process.h"

namespace host_test {

int run_child(const std::string& program, const std::vector<std::string>& args, const std::filesystem::path& folder,
              std::string* output, const std::vector<std::pair<std::string, std::string>>& env) {
    PlatformProcessOptions o;
    o.program = program;
    o.arguments = args;
    o.working_folder = folder.string();
    o.environment = env;
    o.capture_output = true;
    o.capture_errors_too = true;
    std::string error;
    PlatformProcess* p = platform_process_start(o, &error);
    if (!p) throw std::runtime_error("cannot start " + program + ": " + error);
    char buffer[4096];
    long n;
    while ((n = platform_process_read(p, buffer, sizeof buffer)) > 0) output->append(buffer, (size_t)n);
    int code = -1;
    platform_process_wait(p, &code);
    platform_process_close(p);
    return code;
}

}  // namespace host_test
