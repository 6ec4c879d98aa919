// The preparation status records that the status report lists.
#pragma once

#include "mods/resident/resident_pack.h"

namespace resident {

struct Record {
    std::string title;
    std::string format;
    std::string state;
    std::string error;
    std::string path;
    std::unique_ptr<PSXResidentPack> pack;
    double ms = 0.0;
};

// All records, in the order their (title, format) was first prepared.
std::vector<Record>& records();

}  // namespace resident
