// The render-pass engine's answers to the guest core, for tests that link the
// core without the renderer: during a pass every store is refused (class 5)
// and every device read is refused. Weak, so a test linking the engine gets it.
#include "runtime/services/memory_services.h"

extern "C" {
__attribute__((weak)) int render_pass_store_to(const PsxRenderPassStoreTarget*, u32, u32, u32) { return 5; }
__attribute__((weak)) int render_pass_mmio_read_allowed(u32, u32) { return 0; }
}
