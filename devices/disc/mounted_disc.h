// One disc image as a start reads it: the chosen file's resolution (its cue
// sheet read once) and one reader opened on what it mounts. The launcher's
// check opens it; the identity scan, the text guard and the drive read the
// same sectors through the same reader.
#pragma once

#include <filesystem>
#include <memory>

#include "devices/disc/disc_path.h"
#include "devices/disc/iso_reader.h"

namespace QuillomarV4 {

class MountedDisc {
public:
    // Resolves `chosen` (or takes `known`, a resolution of it already made)
    // and opens the reader on what it mounts; a reader that did not open
    // keeps its reason (GetLastError).
    static std::shared_ptr<MountedDisc> open(const std::filesystem::path& chosen,
                                             const DiscPathResolution* known = nullptr);

    const std::filesystem::path& chosen() const { return chosen_; }
    const DiscPathResolution& resolution() const { return resolution_; }
    bool mounted() const { return reader_->IsOpen(); }
    PS1::ISOReader& reader() { return *reader_; }
    // The reader, for an owner that outlives this record (the drive).
    const std::shared_ptr<PS1::ISOReader>& shared_reader() const { return reader_; }

private:
    std::filesystem::path chosen_;
    DiscPathResolution resolution_;
    std::shared_ptr<PS1::ISOReader> reader_ = std::make_shared<PS1::ISOReader>();
};

}  // namespace QuillomarV4
