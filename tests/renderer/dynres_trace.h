// Reads the dynamic-resolution trace the program writes (PSX_DYNRES_TRACE):
// a header "t_s,level,load,late,vblank_hz,decision", then one row per
// decision of the controller and one per applied step ("step 4->2 ...").
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace dynres_trace {

struct Row {
    double t = 0;
    int level = 0;
    std::string decision;
    // A step row: the levels it switched between (0 when the row is a decision).
    int from = 0, to = 0;
    bool step() const { return to > 0; }
};

inline std::vector<Row> read(const std::filesystem::path& file, std::string* header) {
    std::vector<Row> rows;
    std::ifstream in(file);
    std::string line;
    if (!std::getline(in, line)) return rows;
    *header = line;
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream s(line);
        for (std::string cell; std::getline(s, cell, ',');) cells.push_back(cell);
        if (cells.size() < 2) continue;
        Row r;
        r.t = std::atof(cells[0].c_str());
        r.level = std::atoi(cells[1].c_str());
        r.decision = cells.size() >= 6 ? cells[5] : "";
        if (r.decision.rfind("step ", 0) == 0 && std::sscanf(r.decision.c_str(), "step %d->%d", &r.from, &r.to) != 2)
            r.from = r.to = 0;
        rows.push_back(r);
    }
    return rows;
}

inline std::string text(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace dynres_trace
