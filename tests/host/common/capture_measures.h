// Measures of window captures the end-to-end tests share: how much of a
// picture differs from another, is lit, how many colours it has, and whether
// the stand-in title's menu shows its two items.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <set>

#include "host/common/x_window.h"

namespace host_test {

// The share of pixels that differ by more than a little in any channel
// (pictures of unequal size differ everywhere).
inline double differing(const Picture& a, const Picture& b) {
    if (a.width != b.width || a.height != b.height || a.rgb.empty()) return 1.0;
    long n = 0;
    for (size_t i = 0; i + 2 < a.rgb.size(); i += 3)
        for (int c = 0; c < 3; ++c)
            if (std::abs((int)a.rgb[i + c] - (int)b.rgb[i + c]) > 24) {
                ++n;
                break;
            }
    return (double)n / (a.width * (double)a.height);
}

// Colours (5 bits a channel) and the share of pixels that are not black.
inline size_t colours(const Picture& p) {
    std::set<int> s;
    for (size_t i = 0; i + 2 < p.rgb.size(); i += 3)
        s.insert(p.rgb[i] >> 3 | (p.rgb[i + 1] >> 3) << 5 | (p.rgb[i + 2] >> 3) << 10);
    return s.size();
}
inline double lit(const Picture& p) {
    long n = 0;
    for (size_t i = 0; i + 2 < p.rgb.size(); i += 3) n += p.rgb[i] + p.rgb[i + 1] + p.rgb[i + 2] > 48;
    return p.rgb.empty() ? 0.0 : n / (p.rgb.size() / 3.0);
}

// The title menu's text: bright pixels (the letters' white or green dots)
// in the rows of the menu item drawn from frame row `row` (of the 240 the
// title shows; START from 180, RANKING from 200), in the middle half across.
inline long menu_text(const Picture& p, int row) {
    long n = 0;
    for (int y = p.height * (row + 1) / 240; y < p.height * (row + 15) / 240; ++y)
        for (int x = p.width / 4; x < p.width * 3 / 4; ++x) {
            const Picture::Rgb c = p.at(x, y);
            n += std::max({c.r, c.g, c.b}) > 80;
        }
    return n;
}
// Both menu items show letters: each row holds at least a few letters' dots
// (the green line under START is too dark to count).
inline bool menu_shown(const Picture& p) {
    const long letter = (long)p.width * p.height / (368 * 240) * 20;
    return menu_text(p, 180) > 5 * letter && menu_text(p, 200) > 7 * letter;
}

}  // namespace host_test
