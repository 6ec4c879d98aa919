// The guest-observable time of three roads (the BIOS intro, the demo disc and
// the stand-in game's boot, title and play), recorded in a child process that
// runs the program's start-up routine headless: at every interrupt poll the
// resume address, the cycle count and the address execution goes on at, and at
// every device-register access its address, width, value and cycle count. The
// records of each vertical blank fold into one digest; a road's text has one
// line per vertical blank (record counts, digest, the cycle count and the
// machine's state digests at the blank).
#pragma once

#include <filesystem>
#include <string>

namespace kit_timing {

enum Road { kIntro, kDemo, kStandin };

// The road's name as it names its golden file (intro, demo, standin).
const char* road_name(Road road);

// Runs the road in a child process with `folder` as its working folder and
// returns the road's text ("" when the child failed).
std::string record_road(Road road, const std::filesystem::path& folder);

// The checked-in golden file of a road.
std::filesystem::path golden_path(Road road);

}  // namespace kit_timing
