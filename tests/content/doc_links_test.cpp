// The README and the guides under docs/ link only to files and headings that exist: a guide renamed
// or a heading reworded would otherwise leave a newcomer at a dead link.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/scratch.h"

namespace sky::test {
namespace {

namespace fs = std::filesystem;

std::string ReadDoc(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The lines of TEXT outside fenced code blocks, with inline code spans blanked out.
std::vector<std::string> ProseLines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  bool fenced = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("```", 0) == 0) {
      fenced = !fenced;
      continue;
    }
    if (fenced) continue;
    bool code = false;
    for (char& c : line) {
      if (c == '`') code = !code;
      if (code) c = ' ';
    }
    out.push_back(line);
  }
  return out;
}

// A heading's anchor as the repository's web view makes it: lower case, punctuation dropped,
// spaces turned into hyphens.
std::string Anchor(const std::string& heading) {
  std::string a;
  for (unsigned char c : heading) {
    if (std::isalnum(c) || c == '-' || c == '_' || c >= 0x80) {
      a += static_cast<char>(std::tolower(c));
    } else if (c == ' ') {
      a += '-';
    }
  }
  return a;
}

std::set<std::string> Anchors(const fs::path& file) {
  std::set<std::string> out;
  std::istringstream in(ReadDoc(file));
  bool fenced = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("```", 0) == 0) fenced = !fenced;
    if (fenced || line.empty() || line[0] != '#') continue;
    const auto text = line.find_first_not_of('#');
    if (text == std::string::npos) continue;
    std::string heading = line.substr(text);
    heading.erase(0, heading.find_first_not_of(' '));
    std::string plain;
    for (char c : heading) {
      if (c != '`') plain += c;
    }
    out.insert(Anchor(plain));
  }
  return out;
}

// Every link of FILE that leads nowhere: "target: why".
std::vector<std::string> DeadLinks(const fs::path& file) {
  std::vector<std::string> dead;
  for (const std::string& line : ProseLines(ReadDoc(file))) {
    for (auto at = line.find("]("); at != std::string::npos; at = line.find("](", at + 2)) {
      const auto end = line.find(')', at + 2);
      if (end == std::string::npos) break;
      std::string target = line.substr(at + 2, end - at - 2);
      if (const auto space = target.find(' '); space != std::string::npos) target.resize(space);  // a title
      if (target.rfind("http://", 0) == 0 || target.rfind("https://", 0) == 0 || target.rfind("mailto:", 0) == 0)
        continue;
      const auto hash = target.find('#');
      const std::string path = target.substr(0, hash);
      const std::string anchor = hash == std::string::npos ? "" : target.substr(hash + 1);
      const fs::path to = path.empty() ? file : file.parent_path() / path;
      if (!fs::exists(to)) {
        dead.push_back(target + ": no such file");
      } else if (!anchor.empty() && (fs::is_directory(to) || !Anchors(to).count(anchor))) {
        dead.push_back(target + ": no such heading");
      }
    }
  }
  return dead;
}

TEST(ContentCheckLinks, EveryLinkOfTheReadmeAndTheGuidesResolves) {
  const fs::path root = SKY_SOURCE_DIR;
  std::vector<fs::path> files{root / "README.md"};
  for (const auto& e : fs::directory_iterator(root / "docs")) {
    if (e.path().extension() == ".md") files.push_back(e.path());
  }
  for (const fs::path& f : files) {
    for (const std::string& d : DeadLinks(f)) ADD_FAILURE() << fs::relative(f, root).string() << ": " << d;
  }
}

// The finder itself, on a small page beside a guide with one heading.
TEST(ContentCheckLinks, FindsEachKindOfDeadLinkAndOnlyThose) {
  const TempDir tmp;
  const fs::path& dir = tmp.path();
  fs::create_directories(dir / "docs");
  std::ofstream(dir / "docs/guide.md") << "# A guide\n\n## Where `saves` live\n";
  struct LinkCase {
    const char* line;
    const char* dead;  // empty: the link resolves or is not one
  } const cases[] = {
      {"[the guide](docs/guide.md)", ""},
      {"[its heading](docs/guide.md#where-saves-live)", ""},
      {"![a picture](docs/missing.png)", "docs/missing.png: no such file"},
      {"[a heading gone](docs/guide.md#the-old-heading)", "docs/guide.md#the-old-heading: no such heading"},
      {"[here](#top)", ""},
      {"[below](#bottom)", "#bottom: no such heading"},
      {"[the site](https://example.org/x)", ""},
      {"in code: `[x](nowhere.md)`", ""},
  };
  for (const LinkCase& c : cases) {
    std::ofstream(dir / "page.md") << "# Top\n\n" << c.line << "\n";
    const std::vector<std::string> dead = DeadLinks(dir / "page.md");
    if (*c.dead) {
      ASSERT_EQ(dead.size(), 1u) << c.line;
      EXPECT_EQ(dead[0], c.dead) << c.line;
    } else {
      EXPECT_TRUE(dead.empty()) << c.line << ": " << (dead.empty() ? "" : dead[0]);
    }
  }
}

}  // namespace
}  // namespace sky::test
