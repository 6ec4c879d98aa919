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
  no_display,   // no desktop display to open it on (none named, or the one named does not open)
  failed,       // the dialog ran but ended without an answer (a signal, an error)
};

// Opens the dialog with a title and filters (first one preselected) and waits
// for the user. Only an existing regular file counts as chosen.
PlatformFileChoice platform_choose_file(const std::string& title, const std::vector<PlatformFileFilter>& filters,
                                        std::string* path);

// True when the environment names a desktop display (DISPLAY or
// WAYLAND_DISPLAY set and not empty): the dialog, and any window, needs one.
bool platform_desktop_display_named();

// The displays the environment names, each tried by opening a connection to
// it (closed again at once): a variable left from a session that is gone
// names a display that does not open.
struct PlatformDesktopDisplay {
  bool named = false;   // DISPLAY or WAYLAND_DISPLAY set and not empty
  bool opened = false;  // one of the named displays answered
  std::vector<std::string> variables;  // the set variables, DISPLAY first
  std::vector<std::string> names;      // their values, in the same order
};
PlatformDesktopDisplay platform_desktop_display_open();

// The absolute path of the dialog program ("/usr/bin/zenity" by default); an
// empty or relative path makes the dialog unavailable.
void platform_file_chooser_set_program(const std::string& program);
