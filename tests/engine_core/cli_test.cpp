// The programs' option layer: scripts and tests rely on its exit statuses and on what it fills in.
#include "engine/cli.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The status is -1 when the program should go on; any other value is the exit status it should end
// with. Both output streams are kept, since help goes to out and complaints to err.
struct Parsed {
  int status;
  std::string out;
  std::string err;
};

// One parser of the kinds the programs use, run on ARGS.
Parsed parse(std::vector<std::string> args, std::string* scene = nullptr, std::vector<std::string>* sets = nullptr,
          int* lifetime = nullptr, std::size_t* timeCount = nullptr) {
  eng::cli::Parser cli{"test program"};
  std::string s = "PreGameScene", critical = "0", in;
  int width = 720, life = 0;
  std::int64_t fixedTime = 0;
  std::vector<std::string> set;
  bool list = false;
  cli.add("-s,--scene", s, "scene to start").showDefault();
  cli.add("--width", width, "frame width in pixels").showDefault().range(64, 8192);
  cli.add("--set", set, "override one setting");
  cli.add("--store-critical", critical, "critical flag").oneOf({"0", "1"});
  cli.add("--lifetime", life, "seconds").nonNegative().lastWins();
  // The returned handle is kept to ask after parsing how often the option was given. The value
  // alone cannot tell a missing --time from --time 0.
  const auto timeOption = cli.add("--time", fixedTime, "fixed time");
  cli.flag("--list-scenes", list, "print the scenes");
  // The parser takes char* pointers as main does. They point into name and args, which are local
  // copies and must not be changed or go away before the parse is over. The first entry is the
  // program's name.
  std::vector<char*> argv;
  std::string name = "prog";
  argv.push_back(name.data());
  for (auto& a : args) argv.push_back(a.data());
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int status = cli.parse(static_cast<int>(argv.size()), argv.data());
  // Both captures have to be ended on every run, as the test library allows just one open capture
  // per stream and parse is called repeatedly.
  Parsed r{status, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
  if (scene) *scene = s;
  if (sets) *sets = set;
  if (lifetime) *lifetime = life;
  if (timeCount) *timeCount = timeOption.count();
  return r;
}

TEST(CommandLine, ValuesAreFilledInAndTheProgramGoesOn) {
  std::string scene;
  std::vector<std::string> sets;
  // The -1 here and the 9 below are values the parse would not produce, so the checks show that
  // both were really written.
  int lifetime = -1;
  std::size_t timeCount = 9;
  const Parsed r = parse({"-s", "81", "--set", "a=1", "--set", "b=2", "--lifetime", "5", "--lifetime", "7"}, &scene, &sets,
                      &lifetime, &timeCount);
  EXPECT_EQ(r.status, -1);
  EXPECT_EQ(scene, "81");
  // A repeated --set collects its values in order, whereas --lifetime is declared with lastWins
  // and keeps the 7.
  EXPECT_EQ(sets, (std::vector<std::string>{"a=1", "b=2"}));
  EXPECT_EQ(lifetime, 7);  // the last one given wins
  EXPECT_EQ(timeCount, 0u);
  parse({"--time", "100"}, nullptr, nullptr, nullptr, &timeCount);
  EXPECT_EQ(timeCount, 1u);
}

TEST(CommandLine, HelpShowsDefaultsAndChecksAndExitsZero) {
  const Parsed r = parse({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("test program"), std::string::npos);
  // The default in the help is the value the variable holds when the option is added, so variables
  // must be set before that.
  EXPECT_NE(r.out.find("TEXT=PreGameScene"), std::string::npos);
  EXPECT_NE(r.out.find("INT in [64 - 8192]"), std::string::npos);
  EXPECT_NE(r.out.find("{0,1}"), std::string::npos);
}

// The statuses are the option parser's own, which the scripts see.
TEST(CommandLine, BadInputIsReportedWithItsStatus) {
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  // Values that break a check share one status, whether by range (10 is below 64), by list or by
  // sign. An unknown option and a missing value have their own.
  for (const Case& c : {Case{{"--bogus"}, 109}, Case{{"--width", "10"}, 105}, Case{{"--store-critical", "2"}, 105},
                        Case{{"--lifetime", "-1"}, 105}, Case{{"--width"}, 114}}) {
    const Parsed r = parse(c.args);
    EXPECT_EQ(r.status, c.status) << c.args.front();
    EXPECT_FALSE(r.err.empty()) << c.args.front();
  }
}

}  // namespace
