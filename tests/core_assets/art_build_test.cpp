// How our SVG art is built: a picture is composed with the shared library and every id it draws
// with must exist; atlases pack their pictures apart; and the build's steps are per picture and
// per bundle, so touching one drawing redraws that picture and repacks its own bundle only (and a
// sound source renders its own sound only).
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "art_builder/compose.h"
#include "support/scratch.h"

namespace sky::test::art_build {
namespace {
namespace fs = std::filesystem;

art::Library LibraryOf(const std::vector<std::pair<std::string, std::string>>& files, const fs::path& dir) {
  fs::create_directories(dir);
  for (const auto& [name, text] : files) std::ofstream(dir / name) << text;
  return art::ReadLibrary(dir);
}

const char* kShapes =
    "<svg xmlns=\"http://www.w3.org/2000/svg\">\n"
    "  <g id=\"crate\"><rect width=\"4\" height=\"4\" class=\"wood\"/></g>\n"
    "  <g id=\"rows\"><use href=\"#crop\" x=\"1\"/><use href=\"#crop\" x=\"5\"/></g>\n"
    "  <linearGradient id=\"sky\"><stop offset=\"0\"/></linearGradient>\n"
    "</svg>\n";

TEST(ArtCompose, TheLibraryGoesIntoThePictureAsDefinitionsAndStyles) {
  TempDir dir;
  const art::Library lib = LibraryOf({{"shapes.svg", kShapes}, {"palette.css", ".wood { fill: #a52; }\n"}}, dir.path());
  const art::Composed c = art::Compose(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"><use href=\"#crate\"/></svg>", lib);
  // In front of the picture's own content, inside the root element, drawn only where used.
  EXPECT_EQ(c.text.find("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\">"), 0u);
  EXPECT_LT(c.libraryBegin, c.libraryEnd);
  EXPECT_LE(c.libraryEnd, c.text.find("<use href=\"#crate\"/>"));
  const std::string lib_part = c.text.substr(c.libraryBegin, c.libraryEnd - c.libraryBegin);
  EXPECT_NE(lib_part.find(".wood { fill: #a52; }"), std::string::npos);
  EXPECT_NE(lib_part.find("<defs>"), std::string::npos);
  EXPECT_NE(lib_part.find("id=\"crate\""), std::string::npos);
  EXPECT_TRUE(art::MissingReferences(c).empty());
}

TEST(ArtCompose, ADanglingReferenceIsFoundThroughWhatThePictureUses) {
  TempDir dir;
  const art::Library lib = LibraryOf({{"shapes.svg", kShapes}}, dir.path());
  struct Case {
    const char* picture;
    std::vector<std::string> missing;
  } cases[] = {
      // A library shape that uses the picture's "#crop": fine when the picture defines it ...
      {"<svg><defs><g id=\"crop\"/></defs><use href=\"#rows\"/></svg>", {}},
      // ... missing when it does not.
      {"<svg><use href=\"#rows\"/></svg>", {"crop"}},
      // A library shape nobody draws is not followed.
      {"<svg><use href=\"#crate\"/></svg>", {}},
      // Paint servers, and misspelt names.
      {"<svg><rect fill=\"url(#sky)\"/><use xlink:href=\"#crates\"/></svg>", {"crates"}},
      // A reference from inside the picture's own unused definitions does not count.
      {"<svg><defs><g id=\"spare\"><use href=\"#nothing\"/></g></defs></svg>", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(art::MissingReferences(art::Compose(c.picture, lib)), c.missing) << c.picture;
}

TEST(ArtCompose, BadPicturesAreRefused) {
  TempDir dir;
  const art::Library lib = LibraryOf({{"shapes.svg", kShapes}}, dir.path());
  // No root element to put the library in.
  EXPECT_THROW(art::Compose("<g/>", lib), art::Failure);
  EXPECT_THROW(art::Compose("<svg/>", lib), art::Failure);
  // A picture that takes a library id for its own would draw either one.
  EXPECT_THROW(art::MissingReferences(art::Compose("<svg><g id=\"crate\"/></svg>", lib)), art::Failure);
  // Elements that do not nest.
  EXPECT_THROW(art::MissingReferences(art::Compose("<svg><g></svg>", lib)), art::Failure);
}

TEST(ArtAtlas, PiecesArePlacedApartInsideThePicture) {
  std::vector<art::Piece> pieces;
  for (int i = 0; i < 40; ++i) pieces.push_back({"p" + std::to_string(i), 30 + (i * 37) % 90, 20 + (i * 53) % 110});
  const art::Packed packed = art::Pack(pieces, 256, 2);
  ASSERT_EQ(packed.pieces.size(), pieces.size());
  for (std::size_t a = 0; a < packed.pieces.size(); ++a) {
    const art::Piece& p = packed.pieces[a];
    EXPECT_GE(p.x, 0);
    EXPECT_LE(p.x + p.w, packed.width);
    EXPECT_LE(p.y + p.h, packed.height);
    EXPECT_LE(packed.width, 256);
    for (std::size_t b = a + 1; b < packed.pieces.size(); ++b) {
      const art::Piece& q = packed.pieces[b];
      const bool apart = p.x + p.w + 2 <= q.x || q.x + q.w + 2 <= p.x || p.y + p.h + 2 <= q.y || q.y + q.h + 2 <= p.y;
      EXPECT_TRUE(apart) << p.name << " and " << q.name << " overlap";
    }
  }
  EXPECT_THROW(art::Pack({{"wide", 300, 10}}, 256, 2), art::Failure);
  EXPECT_THROW(art::Pack({{"a", 10, 10}, {"a", 12, 12}}, 256, 2), art::Failure);
}

// The build graph, from Ninja: what a step reads decides what a touch of a file redoes.
std::set<std::string> InputsOf(const std::string& output) {
  std::set<std::string> inputs;
  const std::string command = std::string(SKY_NINJA) + " -C " + SKY_BINARY_DIR + " -t query " + output;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return inputs;
  std::array<char, 4096> line{};
  bool reading = false;
  while (fgets(line.data(), line.size(), pipe.get())) {
    std::string l(line.data());
    while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
    if (l.rfind("  input:", 0) == 0) {
      reading = true;
    } else if (l.rfind("  outputs:", 0) == 0) {
      reading = false;
    } else if (reading && l.rfind("    ", 0) == 0 && l.find("||") == std::string::npos) {
      inputs.insert(l.substr(4));
    }
  }
  return inputs;
}

TEST(ArtBuild, APictureAndItsBundleAreRebuiltFromTheirOwnSourcesOnly) {
  if (std::string(SKY_NINJA).empty()) GTEST_SKIP() << "the build is not Ninja's";
  const std::string art = std::string(SKY_SOURCE_DIR) + "/assets/art/";
  // A picture: its own drawing, the shared library and the tool, nothing of another picture.
  const std::set<std::string> picture = InputsOf("art-bundles/farm/animal_300_ready.png");
  ASSERT_FALSE(picture.empty()) << "ninja -t query found no step";
  EXPECT_TRUE(picture.count(art + "bundles/farm/animal_300_ready.svg"));
  for (const std::string& in : picture)
    EXPECT_TRUE(in == art + "bundles/farm/animal_300_ready.svg" || in.rfind(art + "library/", 0) == 0 ||
                in.find("art_builder") != std::string::npos)
        << in;
  // A bundle: its own sources and pictures.
  const std::set<std::string> farm = InputsOf("bundle-entries/farm.json");
  EXPECT_TRUE(farm.count("art-bundles/farm/animal_300_ready.png"));
  for (const std::string& in : farm)
    EXPECT_TRUE(in.find("/assets/bundles/farm/") != std::string::npos || in.rfind("art-bundles/farm/", 0) == 0 ||
                in.find("bundle_builder") != std::string::npos)
        << in;
}

// A sound: its own source and the tool, and the test programs wait for it with the pictures.
TEST(ArtBuild, ASoundIsRenderedFromItsOwnSourceOnly) {
  if (std::string(SKY_NINJA).empty()) GTEST_SKIP() << "the build is not Ninja's";
  const std::string source = std::string(SKY_SOURCE_DIR) + "/assets/audio/catcher_win.sound";
  const std::set<std::string> sound = InputsOf("art/Sounds/catcher_win.wav");
  ASSERT_FALSE(sound.empty()) << "ninja -t query found no step";
  EXPECT_TRUE(sound.count(source));
  for (const std::string& in : sound) EXPECT_TRUE(in == source || in.find("sound_builder") != std::string::npos) << in;
  EXPECT_TRUE(InputsOf("art/.built").count("art/Sounds/catcher_win.wav"));
}

}  // namespace
}  // namespace sky::test::art_build
