#pragma once
// The desktop's "open file" dialog, run as a child program (no shell) with an
// argument vector; the chosen path comes back on its standard output.
#include <string>
#include <vector>

struct PlatformFileFilter {
  std::string description;            // "PlayStation BIOS (*.bin)"
  std::vector<std::string> patterns;  // "*.bin"
};

enum class PlatformFileChoice {
  chosen,       // *path holds the file
  cancelled,    // the user closed the dialog without a choice
  unavailable,  // no dialog program, or it could not be started
  no_display,   // no desktop display to open it on (DISPLAY and WAYLAND_DISPLAY unset)
  failed,       // the dialog ran but ended without an answer (a signal, an error)
};

// Opens the dialog with a title and filters (first one preselected) and waits
// for the user. Only an existing regular file counts as chosen.
PlatformFileChoice platform_choose_file(const std::string& title, const std::vector<PlatformFileFilter>& filters,
                                        std::string* path);

// True when the environment names a desktop display (DISPLAY or
// WAYLAND_DISPLAY set and not empty): the dialog, and any window, needs one.
bool platform_desktop_display_named();

// The absolute path of the dialog program ("/usr/bin/zenity" by default); an
// empty or relative path makes the dialog unavailable.
void platform_file_chooser_set_program(const std::string& program);
