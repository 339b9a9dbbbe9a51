/*
 * Splices the shared library into a picture's SVG text, finds ids that are used but not defined,
 * and lays out rectangles in rows. Compose records the byte range the library takes up in the
 * joined text, and MissingReferences relies on that range to tell the picture's own elements from
 * the library's. Both work on plain text with a small tag scanner instead of an XML parser, so
 * positions are byte offsets into one string. Pack stands apart from the rest and handles only
 * names and sizes. Bad input ends in a Failure.
 */
#include "compose.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace art {
namespace fs = std::filesystem;

// An empty file gives an empty string: inserting no characters sets only the stream's failbit,
// which is not consulted here.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw Failure("cannot read " + file.string());
  std::ostringstream ss;
  ss << in.rdbuf();
  return std::move(ss).str();
}

namespace {

// Position just past the '>' of the root <svg ...> start tag (quotes respected), or npos.
std::size_t rootContentStart(std::string_view doc) {
  std::size_t at = 0;
  while (true) {
    at = doc.find("<svg", at);
    if (at == std::string_view::npos) return at;
    // The character after "<svg" must end the name, so a longer tag name that merely starts with
    // "svg" is passed over.
    const char next = at + 4 < doc.size() ? doc[at + 4] : '\0';
    if (next == ' ' || next == '>' || next == '\n' || next == '\t' || next == '\r') break;
    at += 4;
  }
  char quote = 0;
  for (std::size_t i = at + 4; i < doc.size(); ++i) {
    const char c = doc[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      // A self-closing root has no inside to insert into, so it counts as not found.
      return doc[i - 1] == '/' ? std::string_view::npos : i + 1;
    }
  }
  return std::string_view::npos;
}

}  // namespace

Library ReadLibrary(const fs::path& dir) {
  Library lib;
  if (!fs::is_directory(dir)) throw Failure("no library folder " + dir.string());
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file() && (e.path().extension() == ".svg" || e.path().extension() == ".css"))
      lib.files.push_back(e.path());
  // Directory iteration has no specified order; sorting keeps the joined styles and shapes the
  // same from run to run.
  std::sort(lib.files.begin(), lib.files.end());
  std::string styles, shapes;
  for (const fs::path& f : lib.files) {
    const std::string text = ReadText(f);
    if (f.extension() == ".css") {
      styles += text;
      continue;
    }
    const std::size_t start = rootContentStart(text);
    // The last end tag is the root's, so svg elements nested inside the file stay in the content.
    const std::size_t end = text.rfind("</svg>");
    if (start == std::string::npos || end == std::string::npos || end < start)
      throw Failure(f.string() + ": a library file is one <svg> element");
    // Only the inside is kept. Attributes on the library file's root, namespace prefixes included,
    // are dropped, so the picture's root must declare any prefix the shapes use.
    shapes.append(text, start, end - start);
  }
  // CDATA lets style text hold characters such as '<' and '&' unescaped, and scanElements skips it
  // whole.
  if (!styles.empty()) lib.content = "<style type=\"text/css\"><![CDATA[\n" + styles + "]]></style>\n";
  // The shapes are drawn only where a picture uses them.
  lib.content += "<defs>\n" + shapes + "</defs>\n";
  return lib;
}

Composed Compose(std::string_view picture, const Library& library) {
  const std::size_t at = rootContentStart(picture);
  if (at == std::string_view::npos) throw Failure("the picture has no <svg> root element with content");
  Composed out;
  out.text.reserve(picture.size() + library.content.size() + 1);
  out.text.append(picture.substr(0, at));
  out.text += "\n";
  // Taken after the newline, so the half-open range [libraryBegin, libraryEnd) covers exactly the
  // library content.
  out.libraryBegin = out.text.size();
  out.text += library.content;
  out.libraryEnd = out.text.size();
  out.text.append(picture.substr(at));
  return out;
}

namespace {

struct Element {
  std::string name;
  std::size_t begin = 0;  // the '<' of its start tag
  std::size_t end = 0;    // past its end tag
  std::string attributes;
  // Index of the enclosing element in the scan's result, or -1 at the top level.
  int parent = -1;
};

// The elements of an XML text in document order (comments, CDATA, declarations skipped).
std::vector<Element> scanElements(std::string_view doc) {
  std::vector<Element> out;
  std::vector<int> open;
  std::size_t i = 0;
  while ((i = doc.find('<', i)) != std::string_view::npos) {
    // Comments and CDATA come before the general "<!" case because they may contain '>'
    // themselves, where that case would stop too early.
    if (doc.substr(i, 4) == "<!--") {
      const std::size_t e = doc.find("-->", i);
      if (e == std::string_view::npos) throw Failure("an unclosed comment");
      i = e + 3;
      continue;
    }
    if (doc.substr(i, 9) == "<![CDATA[") {
      const std::size_t e = doc.find("]]>", i);
      if (e == std::string_view::npos) throw Failure("an unclosed CDATA section");
      i = e + 3;
      continue;
    }
    if (i + 1 < doc.size() && (doc[i + 1] == '?' || doc[i + 1] == '!')) {
      const std::size_t e = doc.find('>', i);
      if (e == std::string_view::npos) throw Failure("an unclosed declaration");
      i = e + 1;
      continue;
    }
    // The tag's end, quotes respected.
    char quote = 0;
    std::size_t e = i + 1;
    for (; e < doc.size(); ++e) {
      if (quote) {
        if (doc[e] == quote) quote = 0;
      } else if (doc[e] == '"' || doc[e] == '\'') {
        quote = doc[e];
      } else if (doc[e] == '>') {
        break;
      }
    }
    if (e >= doc.size()) throw Failure("an unclosed tag");
    const std::string_view tag = doc.substr(i + 1, e - i - 1);
    if (!tag.empty() && tag.front() == '/') {
      if (open.empty()) throw Failure("an end tag without its start");
      out[static_cast<std::size_t>(open.back())].end = e + 1;
      open.pop_back();
    } else {
      const bool selfClosing = !tag.empty() && tag.back() == '/';
      std::size_t n = 0;
      while (n < tag.size() && tag[n] != ' ' && tag[n] != '\t' && tag[n] != '\n' && tag[n] != '\r' && tag[n] != '/') ++n;
      Element el;
      el.name = std::string(tag.substr(0, n));
      el.begin = i;
      // Final for a self-closing element; for others a placeholder until the end tag is met.
      el.end = e + 1;
      el.attributes = std::string(tag.substr(n));
      el.parent = open.empty() ? -1 : open.back();
      out.push_back(std::move(el));
      // The stack holds indices, not pointers, since out may reallocate as it grows.
      if (!selfClosing) open.push_back(static_cast<int>(out.size()) - 1);
    }
    i = e + 1;
  }
  if (!open.empty()) throw Failure("<" + out[static_cast<std::size_t>(open.back())].name + "> is not closed");
  return out;
}

// Elements whose content is drawn only where something refers to it.
bool isDefinition(const std::string& name) {
  static const char* names[] = {"defs", "symbol", "linearGradient", "radialGradient", "pattern",
                                "clipPath", "mask", "marker", "filter", "style"};
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

void referencesIn(const std::string& attributes, std::set<std::string>& into) {
  // Unanchored, so xlink:href matches too. The '#' must directly follow the quote, which leaves
  // out links to other files and embedded data.
  static const std::regex href(R"(href\s*=\s*["']#([^"']+)["'])");
  static const std::regex url(R"(url\(\s*#([^)\s]+)\s*\))");
  for (const std::regex* r : {&href, &url})
    for (std::sregex_iterator it(attributes.begin(), attributes.end(), *r), e; it != e; ++it) into.insert((*it)[1]);
}

}  // namespace

std::vector<std::string> MissingReferences(const Composed& document) {
  const std::vector<Element> elements = scanElements(document.text);
  // Whitespace or the start must precede "id", so names such as data-id do not count.
  static const std::regex idAttr(R"((?:^|\s)id\s*=\s*["']([^"']+)["'])");
  std::map<std::string, std::size_t> byId;
  for (std::size_t k = 0; k < elements.size(); ++k) {
    std::smatch m;
    if (std::regex_search(elements[k].attributes, m, idAttr) && !byId.emplace(m[1], k).second)
      throw Failure("the id \"" + m[1].str() + "\" is defined twice (a picture may not reuse a library id)");
  }
  // What the picture itself draws: its elements outside the library and outside definitions.
  std::set<std::string> wanted;
  for (const Element& el : elements) {
    // Library elements add nothing to wanted by themselves, but stay in byId and are followed once
    // something refers to them.
    if (el.begin >= document.libraryBegin && el.begin < document.libraryEnd) continue;
    bool drawn = true;
    for (int p = el.parent; p >= 0 && drawn; p = elements[static_cast<std::size_t>(p)].parent)
      if (isDefinition(elements[static_cast<std::size_t>(p)].name)) drawn = false;
    if (drawn && !isDefinition(el.name)) referencesIn(el.attributes, wanted);
  }
  // Then what those refer to, whole (a referred element draws its content).
  std::set<std::string> seen, missing;
  std::vector<std::string> todo(wanted.begin(), wanted.end());
  while (!todo.empty()) {
    const std::string id = todo.back();
    todo.pop_back();
    // Each id is expanded once, so circular references end: with a using b and b using a, the
    // second a is dropped here.
    if (!seen.insert(id).second) continue;
    auto it = byId.find(id);
    if (it == byId.end()) {
      missing.insert(id);
      continue;
    }
    const Element& target = elements[it->second];
    std::set<std::string> more;
    // Document order puts descendants right after their ancestor, so the run stops at the first
    // element starting at or past target.end. For a group spanning 10 to 60, children at 15 and 30
    // are read and a sibling at 60 is not.
    for (std::size_t k = it->second; k < elements.size() && elements[k].begin < target.end; ++k)
      referencesIn(elements[k].attributes, more);
    todo.insert(todo.end(), more.begin(), more.end());
  }
  return {missing.begin(), missing.end()};
}

Packed Pack(std::vector<Piece> pieces, int maxWidth, int padding) {
  Packed out;
  std::vector<std::size_t> order(pieces.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sorts indices, leaving pieces in place. The name breaks height ties, which makes the layout
  // independent of input order.
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (pieces[a].h != pieces[b].h) return pieces[a].h > pieces[b].h;
    return pieces[a].name < pieces[b].name;
  });
  int x = 0, y = 0, rowHeight = 0;
  for (std::size_t i : order) {
    Piece& p = pieces[i];
    if (p.w <= 0 || p.h <= 0) throw Failure(p.name + ": a picture has no pixels");
    if (p.w > maxWidth) throw Failure(p.name + ": wider than an atlas");
    // With maxWidth 100 and padding 2, A 60x40, B 50x30 and C 30x30: A goes to (0,0), B would
    // reach 62+50=112 and opens a row at y=42, C fits at (52,42). The result is 82x72, with no
    // padding at the outer edges. Only the width is limited; the height grows with the rows.
    if (x > 0 && x + p.w > maxWidth) {
      y += rowHeight + padding;
      x = 0;
      rowHeight = 0;
    }
    p.x = x;
    p.y = y;
    x += p.w + padding;
    rowHeight = std::max(rowHeight, p.h);
    out.width = std::max(out.width, p.x + p.w);
    out.height = std::max(out.height, p.y + p.h);
  }
  // Sorting by name also brings equal names together, so comparing neighbours finds every
  // duplicate.
  std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.name < b.name; });
  for (std::size_t i = 1; i < pieces.size(); ++i)
    if (pieces[i].name == pieces[i - 1].name) throw Failure("two pictures are named " + pieces[i].name);
  out.pieces = std::move(pieces);
  return out;
}

}  // namespace art
