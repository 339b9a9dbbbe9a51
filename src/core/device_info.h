#pragma once
// The application and device details the profile push sends to the game server.
#include "core/web_request_post.h"

namespace sky {

class DeviceInfo {
 public:
  // Filled once: "appversion", "osVersion", "deviceModel", "calculatedDeviceTime" (the server
  // time now, "0" before the first time reply), in this order.
  DeviceInfo();
  const RequestFields& GetDeviceInfo() const { return deviceInfo; }

  RequestFields deviceInfo;
};

}  // namespace sky
