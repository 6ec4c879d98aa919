// Resolving a chosen disc file and opening the one reader a start shares.
#include "devices/disc/mounted_disc.h"

namespace QuillomarV4 {

std::shared_ptr<MountedDisc> MountedDisc::open(const std::filesystem::path& chosen, const DiscPathResolution* known) {
    auto m = std::make_shared<MountedDisc>();
    m->chosen_ = chosen;
    m->resolution_ = known ? *known : resolve_disc_path(chosen);
    const DiscPathResolution& r = m->resolution_;
    if (r.mount_path.empty()) return m;
    // The sheet read while resolving is the one the reader mounts.
    if (r.sheet) m->reader_->Open(r.mount_path.string(), *r.sheet);
    else m->reader_->Open(r.mount_path.string());
    return m;
}

}  // namespace QuillomarV4
