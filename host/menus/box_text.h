// The text of a message box laid out to fit a 1,280-pixel screen: every line
// longer than `kBoxLineChars` characters is broken at its last space (or, in
// a path without spaces, after its last separator) within that many.
#pragma once

#include <cstddef>
#include <string>

inline constexpr std::size_t kBoxLineChars = 96;

std::string box_text_fitted(const std::string& text);
