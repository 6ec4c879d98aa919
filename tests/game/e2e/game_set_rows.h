// What the generated game tables (build/game/game_dispatch.cpp) say of a
// guest address, for the end-to-end road's check of what the dispatcher ran.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace game_test {

// True when `a` has a dispatch row of its own whose host function is not one
// of the untranslated entries (which end in the unresolved-target report).
inline bool translated_in_game_set(const std::string& tables, std::uint32_t a) {
    char row[40], stub[64];
    std::snprintf(row, sizeof row, "{0x%08Xu, 0x00000000u,", a);
    std::snprintf(stub, sizeof stub, "void func_%08X(CPUState* ctx) { psx_unknown_dispatch", a);
    return tables.find(row) != std::string::npos && tables.find(stub) == std::string::npos;
}

// True when `a` is a row of the game set, an entry or a resume point, of a
// translated routine.
inline bool row_in_game_set(const std::string& tables, std::uint32_t a) {
    char entry[40], resume[48];
    std::snprintf(entry, sizeof entry, "{0x%08Xu, 0x00000000u,", a);
    std::snprintf(resume, sizeof resume, "{0x%08Xu, 0x%08Xu,", a, a);
    return translated_in_game_set(tables, a) || tables.find(resume) != std::string::npos;
}

}  // namespace game_test
