// The device ports, empty until the devices and the GPU fill them.
#include "trace/device_port.h"

DevicePort g_device_port{};
GpuCorePort g_gpu_core_port{};
