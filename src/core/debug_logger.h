#pragma once
// Log lines prefixed with the object and the calling method: "[Name Method]:text". Warnings and
// errors are filtered by a platform priority; plain lines are always written.
#include <source_location>
#include <string>
#include <string_view>
#include <typeinfo>

#if !defined(__cpp_lib_source_location)
// clang 14 (the sanitizer and fuzz build) lacks the builtin that libstdc++'s std::source_location
// needs; its __builtin_FUNCTION names the calling function (the bare name) just as well.
namespace std {
struct source_location {
  static constexpr source_location current(const char* function = __builtin_FUNCTION()) noexcept {
    source_location where;
    where.function_ = function;
    return where;
  }
  constexpr const char* function_name() const noexcept { return function_; }
  const char* function_ = "";
};
}  // namespace std
#endif

namespace eng {
class Object;
}

namespace sky {

enum class LogPriority { EditorOnly = 0, AndroidOnly = 1, iOSOnly = 2, MobileOnly = 3, All = 4 };

class DebugLogger {
 public:
  // True for AndroidOnly, MobileOnly and All. Any other value throws std::out_of_range naming "prior".
  static bool CanShowLog(LogPriority prior);

  // Engine-object form: the object's name (a component's object), "null" when none.
  static std::string MessageCollector(const eng::Object* obj, std::string_view text,
                                      std::source_location where = std::source_location::current());
  // Plain-object form: the name of the object's type, "null" when none.
  template <class T>
  static std::string MessageCollectorPlain(const T* obj, std::string_view text,
                                           std::source_location where = std::source_location::current()) {
    return Collect(obj ? TypeName(typeid(*obj)) : std::string("null"), text, where);
  }

  // Always written, at information level, in the plain-object form.
  template <class T>
  static void Log(const T* obj, std::string_view text, LogPriority prior = LogPriority::All,
                  std::source_location where = std::source_location::current()) {
    (void)prior;
    Info(MessageCollectorPlain(obj, text, where));
  }
  static void Log(std::nullptr_t, std::string_view text, LogPriority prior = LogPriority::All,
                  std::source_location where = std::source_location::current()) {
    (void)prior;
    Info(Collect("null", text, where));
  }

  static void Warning(const eng::Object* obj, std::string_view text, LogPriority prior = LogPriority::All,
                      std::source_location where = std::source_location::current());
  static void Error(const eng::Object* obj, std::string_view text, LogPriority prior = LogPriority::All,
                    std::source_location where = std::source_location::current());

  // The method's own name out of a compiler's function signature ("void A::B(int)" -> "B").
  static std::string MethodName(std::string_view signature);
  // The unqualified name of a type ("sky::UnixTime" -> "UnixTime").
  static std::string TypeName(const std::type_info& type);

 private:
  static std::string Collect(std::string_view name, std::string_view text, const std::source_location& where);
  static void Info(const std::string& line);
};

}  // namespace sky
