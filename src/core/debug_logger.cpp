/*
 * Builds the "[Name Method]:text" lines and passes them to the engine log. Warnings and errors
 * first go through the priority filter, then MessageCollector picks the name and Collect joins it
 * with the caller's method, cut out of the source location. Nothing is kept between calls.
 */
#include "core/debug_logger.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "engine/log.h"
#include "engine/object.h"

namespace sky {

bool DebugLogger::CanShowLog(LogPriority prior) {
  switch (prior) {
    case LogPriority::AndroidOnly:
    case LogPriority::MobileOnly:
    case LogPriority::All:
      return true;
    case LogPriority::EditorOnly:
    case LogPriority::iOSOnly:
      return false;
  }
  // The switch lists every enumerator, so only a value cast from outside the enum gets here.
  throw std::out_of_range("prior");
}

std::string DebugLogger::MessageCollector(const eng::Object* obj, std::string_view text, std::source_location where) {
  std::string name = "null";
  // A dynamic_cast of null gives null, so a null object falls through all three tests and stays
  // "null". A component with no game object is named by its type.
  if (const auto* go = dynamic_cast<const eng::GameObject*>(obj))
    name = go->name();
  else if (const auto* c = dynamic_cast<const eng::Component*>(obj))
    name = c->gameObject() ? c->gameObject()->name() : TypeName(typeid(*c));
  else if (obj)
    name = TypeName(typeid(*obj));
  return Collect(name, text, where);
}

void DebugLogger::Warning(const eng::Object* obj, std::string_view text, LogPriority prior, std::source_location where) {
  // WHERE is passed on explicitly; left to its default, it would name this method instead of the
  // caller.
  if (CanShowLog(prior)) eng::log::warning(MessageCollector(obj, text, where));
}

void DebugLogger::Error(const eng::Object* obj, std::string_view text, LogPriority prior, std::source_location where) {
  if (CanShowLog(prior)) eng::log::error(MessageCollector(obj, text, where));
}

std::string DebugLogger::MethodName(std::string_view signature) {
  // Drop the parameter list (the first "(" outside template arguments), then the qualifiers.
  int angle = 0;
  std::size_t end = signature.size();
  // Counting angle brackets skips a "(" in a template argument: in "std::function<void(int)>
  // A::B(int)" the cut falls after "B".
  for (std::size_t i = 0; i < signature.size(); ++i) {
    char c = signature[i];
    if (c == '<')
      ++angle;
    else if (c == '>' && angle > 0)
      --angle;
    else if (c == '(' && angle == 0) {
      end = i;
      break;
    }
  }
  std::string_view head = signature.substr(0, end);
  angle = 0;
  std::size_t start = 0;
  // Scans backwards, so the first space or colon outside template arguments sits just before the
  // name; with neither, the whole head is returned.
  for (std::size_t i = head.size(); i-- > 0;) {
    char c = head[i];
    if (c == '>')
      ++angle;
    else if (c == '<' && angle > 0)
      --angle;
    else if (angle == 0 && (c == ' ' || c == ':')) {
      start = i + 1;
      break;
    }
  }
  return std::string(head.substr(start));
}

std::string DebugLogger::TypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter. If demangling fails,
  // the raw type name is used.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string full = status == 0 && demangled ? demangled.get() : type.name();
  // The last "::" outside template arguments ends the qualifiers.
  int angle = 0;
  // Stops at index 1 because the body reads full[i - 1].
  for (std::size_t i = full.size(); i-- > 1;) {
    char c = full[i];
    if (c == '>')
      ++angle;
    else if (c == '<' && angle > 0)
      --angle;
    else if (angle == 0 && c == ':' && full[i - 1] == ':')
      return full.substr(i + 1);
  }
  return full;
}

std::string DebugLogger::Collect(std::string_view name, std::string_view text, const std::source_location& where) {
  std::string line = "[";
  line += name;
  line += " ";
  line += MethodName(where.function_name());
  line += "]:";
  line += text;
  return line;
}

void DebugLogger::Info(const std::string& line) { eng::log::info(line); }

}  // namespace sky
