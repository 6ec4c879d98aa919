// Text translation: per-language tables read from the `.toml` files of a
// `translations` folder, and the hook that redirects the game's Shift-JIS
// strings to translated copies, patches translated text into RAM and
// replaces matching VRAM uploads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct CPUState;

// Loads the tables of `language` (or PSX_LANG) from `translations/` under
// `base_dir`; a base that is a file (the game.toml) means its folder.
void text_xlate_init(const std::string& base_dir, const std::string& language);
// Switches the language (PSX_LANG, when set, wins) and reloads on a change.
void text_xlate_set_language(const std::string& language);
// The "xlate" debug command's JSON for `sub`; the length written.
int text_xlate_debug_json(const char* sub, char* buf, size_t size);
// A CPU-to-VRAM upload has completed: applies the VRAM patches it matches.
void text_xlate_vram_upload(int x, int y, int w, int h);
// A dispatch of `target` while the translation's bit of the dispatch armed word
// is set (the core asks through trace/content_port.h).
extern "C" void text_xlate_on_dispatch(CPUState* cpu, uint32_t target);
