#pragma once
// Texts of durations in whole seconds, as the game's countdowns show them. Words come from the
// language table; a missing key shows the key itself.
#include <cstdint>
#include <string>

namespace sky {

class TimeConverter {
 public:
  static constexpr const char* kDaysKey = "flash:1382952379727";
  static constexpr const char* kHoursKey = "flash:1382952379728";
  static constexpr const char* kMinutesKey = "flash:1382952379729";
  static constexpr const char* kSecondsKey = "flash:1382952379730";
  static constexpr const char* kZeroKey = "flash:1382952379806";

  // The decimal text, with a "0" in front when it is one character long.
  static std::string toFormat(std::int32_t n);
  // "hh:mm:ss"; hours are not wrapped at 24 and may have more digits.
  static std::string timeToString(std::int32_t seconds);
  // "mm:ss"; whole hours are dropped.
  static std::string timeToMinutes(std::int32_t seconds);
  // Above 25 hours: whole days, a blank and the days word; otherwise as timeToString.
  static std::string timeToDays(std::int32_t seconds);
  // "1 hours 5 seconds " style: each part above zero with its word and a blank; 0 gives the zero text.
  static std::string timeToCuts(std::int32_t seconds);
};

}  // namespace sky
