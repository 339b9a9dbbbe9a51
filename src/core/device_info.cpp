#include "core/device_info.h"

#include "core/unix_time.h"
#include "engine/device.h"

namespace sky {

DeviceInfo::DeviceInfo() {
  deviceInfo.Add("appversion", eng::Device::AppVersion());
  deviceInfo.Add("osVersion", eng::Device::OperatingSystem());
  deviceInfo.Add("deviceModel", eng::Device::Model());
  // Read without creating a clock: a push before the clock exists reports 0, as before a reply.
  deviceInfo.Add("calculatedDeviceTime", std::to_string(UnixTime::CurrentTime()));
}

}  // namespace sky
