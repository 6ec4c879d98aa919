// The render-pass engine's answers to the guest core, for the core's tests:
// during a pass every store is refused (class 5) and every device read is
// refused. They take the renderer port's two entries (a renderer linked as
// well fills only what is still empty).
#include "runtime/services/memory_services.h"

namespace {
int refuse_store(const PsxRenderPassStoreTarget*, u32, u32, u32) { return 5; }
int refuse_read(u32, u32) { return 0; }
[[maybe_unused]] const bool s_filled = (g_renderer_port.render_pass_store_to = refuse_store,
                                        g_renderer_port.render_pass_mmio_read_allowed = refuse_read, true);
}  // namespace
