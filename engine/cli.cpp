// The only file that compiles the option parser.
#include "engine/cli.h"

#include <CLI/CLI.hpp>

namespace eng::cli {

namespace {
// CLI11's types stay out of the header, which holds a void pointer. The cast back is sound because
// Options are built in Parser::add and flag from the pointer the app returned. The app owns that
// object, so an Option must not be used after its Parser is gone.
CLI::Option* opt(void* impl) { return static_cast<CLI::Option*>(impl); }
}  // namespace

Option& Option::showDefault() {
  opt(impl_)->capture_default_str();
  return *this;
}
Option& Option::required() {
  opt(impl_)->required();
  return *this;
}
Option& Option::range(int min, int max) {
  // Both ends count: range(1, 4) takes 4 and refuses 5. A refused value surfaces as a ParseError
  // inside Parser::parse.
  opt(impl_)->check(CLI::Range(min, max));
  return *this;
}
Option& Option::nonNegative() {
  opt(impl_)->check(CLI::NonNegativeNumber);
  return *this;
}
Option& Option::existingDirectory() {
  opt(impl_)->check(CLI::ExistingDirectory);
  return *this;
}
Option& Option::oneOf(std::vector<std::string> values) {
  opt(impl_)->check(CLI::IsMember(std::move(values)));
  return *this;
}
Option& Option::lastWins() {
  // Without this policy CLI11 treats a repeated single-value option as an error.
  opt(impl_)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  return *this;
}
std::size_t Option::count() const { return opt(impl_)->count(); }

struct Parser::Impl {
  explicit Impl(const std::string& description) : app(description) {}
  CLI::App app;
};

Parser::Parser(const std::string& description) : impl_(std::make_unique<Impl>(description)) {}
// Defined here because unique_ptr can only delete Impl where it is a complete type.
Parser::~Parser() = default;

// INTO is bound by reference and written during parse, so it must live until then.
Option Parser::add(const std::string& names, std::string& into, const std::string& help) {
  return Option(impl_->app.add_option(names, into, help));
}
Option Parser::add(const std::string& names, std::vector<std::string>& into, const std::string& help) {
  return Option(impl_->app.add_option(names, into, help));
}
Option Parser::add(const std::string& names, int& into, const std::string& help) {
  return Option(impl_->app.add_option(names, into, help));
}
Option Parser::add(const std::string& names, std::int64_t& into, const std::string& help) {
  return Option(impl_->app.add_option(names, into, help));
}
Option Parser::add(const std::string& names, float& into, const std::string& help) {
  return Option(impl_->app.add_option(names, into, help));
}
Option Parser::add(const std::string& names, double& into, const std::string& help) {
  return Option(impl_->app.add_option(names, into, help));
}
Option Parser::flag(const std::string& names, bool& into, const std::string& help) {
  return Option(impl_->app.add_flag(names, into, help));
}

int Parser::parse(int argc, char** argv) {
  try {
    impl_->app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 reports --help by throwing as well, so help and errors both end here.
    return impl_->app.exit(e);
  }
  return -1;
}

}  // namespace eng::cli
