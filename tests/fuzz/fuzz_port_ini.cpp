// The port INI: load, look-ups and a save.
#include <cstdint>
#include <string>

#include "fuzz_common.h"
#include "host/startup/port/port_ini.h"

using namespace zendrel_fuzz;

// Loads the input as an INI file, looks up every key it yields both as text and as a number, then
// saves; only a crash counts as failure.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = put_file("zendrel-port.ini", data, size);
    ZendrelPortConfig ini;
    ini.load(path);
    for (const auto& kv : ini.entries()) {
        ini.get(kv.first, "");
        ini.number(kv.first, -2);
    }
    ini.number("window_scale", 1);
    ini.save();
    return 0;
}
