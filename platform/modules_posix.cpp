#include "platform/modules.h"

#include <elf.h>
#include <link.h>
#include <unistd.h>

#include <cstring>

namespace {

constexpr int kMaxModules = 128;
PlatformModule g_modules[kMaxModules];
int g_count = 0;

int add_module(dl_phdr_info* info, size_t, void*) {
  if (g_count >= kMaxModules) return 1;
  PlatformModule m{};
  bool any = false;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const auto& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD || ph.p_memsz == 0) continue;
    const uintptr_t lo = info->dlpi_addr + ph.p_vaddr, hi = lo + ph.p_memsz;
    if (!any || lo < m.base) m.base = lo;
    if (!any || hi > m.end) m.end = hi;
    any = true;
    if ((ph.p_flags & PF_X) && m.text_hi == 0) {
      m.text_lo = lo;
      m.text_hi = hi;
    }
  }
  if (!any) return 0;
  const char* name = info->dlpi_name ? info->dlpi_name : "";
  std::strncpy(m.path, name, sizeof m.path - 1);
  g_modules[g_count++] = m;
  return 0;
}

}  // namespace

int platform_modules_capture() {
  g_count = 0;
  dl_iterate_phdr(add_module, nullptr);
  // The program itself comes first and has no name in the list: read its path.
  if (g_count > 0 && g_modules[0].path[0] == '\0') {
    char path[sizeof g_modules[0].path];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n > 0) {
      path[n] = '\0';
      std::memcpy(g_modules[0].path, path, static_cast<size_t>(n) + 1);
    }
  }
  return g_count;
}

const PlatformModule* platform_module_at(uintptr_t address) {
  for (int i = 0; i < g_count; ++i) {
    if (address >= g_modules[i].base && address < g_modules[i].end) return &g_modules[i];
  }
  return nullptr;
}

bool platform_address_in_code(uintptr_t address) {
  for (int i = 0; i < g_count; ++i) {
    if (address >= g_modules[i].text_lo && address < g_modules[i].text_hi) return true;
  }
  return false;
}

const PlatformModule* platform_main_module() { return g_count > 0 ? &g_modules[0] : nullptr; }
