/*
 * Splits a count of seconds into hours, minutes and seconds and joins the parts into countdown
 * texts, looking the unit words up in the language table on each call.
 */
#include "core/time_converter.h"

#include "core/lang.h"

namespace sky {
namespace {

struct Split {
  std::int32_t h, m, s;
};

// Whole division truncating toward zero, as the countdowns have always split.
Split split(std::int32_t seconds) {
  // 3725 gives 1, 2 and 5; -65 gives 0, -1 and -5, each part keeping the sign.
  const std::int32_t h = seconds / 3600;
  const std::int32_t m = (seconds - h * 3600) / 60;
  return {h, m, seconds - h * 3600 - m * 60};
}

std::string word(const char* key) { return Lang::localeDictionary()[key]; }

}  // namespace

std::string TimeConverter::toFormat(std::int32_t n) {
  std::string text = std::to_string(n);
  // "-5" has two characters and gets no zero.
  return text.size() == 1 ? "0" + text : text;
}

std::string TimeConverter::timeToString(std::int32_t seconds) {
  const Split t = split(seconds);
  return toFormat(t.h) + ":" + toFormat(t.m) + ":" + toFormat(t.s);
}

std::string TimeConverter::timeToMinutes(std::int32_t seconds) {
  const Split t = split(seconds);
  return toFormat(t.m) + ":" + toFormat(t.s);
}

std::string TimeConverter::timeToDays(std::int32_t seconds) {
  const Split t = split(seconds);
  // 93599 seconds still shows as "25:59:59"; 93600 is 26 hours and shows 1 with the days word.
  if (t.h > 25) return std::to_string(t.h / 24) + " " + word(kDaysKey);
  return timeToString(seconds);
}

// A negative count has no part above zero and gives an empty text.
std::string TimeConverter::timeToCuts(std::int32_t seconds) {
  if (seconds == 0) return word(kZeroKey);
  const Split t = split(seconds);
  std::string out;
  if (t.h > 0) out += std::to_string(t.h) + " " + word(kHoursKey) + " ";
  if (t.m > 0) out += std::to_string(t.m) + " " + word(kMinutesKey) + " ";
  if (t.s > 0) out += std::to_string(t.s) + " " + word(kSecondsKey) + " ";
  return out;
}

}  // namespace sky
