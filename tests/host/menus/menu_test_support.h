// Shared helpers of the menu tests: the scripted dialog service (it records
// every box and answers the next scripted button, -1 once the script is used
// up) and the port INI in a private folder.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "host/startup/port/port_ini.h"

struct ShownBox {
    std::string title, text;
    std::vector<std::string> buttons;
};

class DialogScript {
public:
    // Installs the script as the dialog service and points the port INI at
    // "zendrel-port.ini" in `folder`; the destructor puts the SDL service back.
    DialogScript(const std::filesystem::path& folder, std::vector<int> answers);
    ~DialogScript();
    const std::vector<ShownBox>& shown() const;
    std::vector<std::string> titles() const;
    // The port INI as it is on disk now.
    ZendrelPortConfig on_disk() const;
    bool file_exists() const;
    // On-screen messages pushed by the menus (text and milliseconds).
    std::vector<std::pair<std::string, int>> messages() const;
};
