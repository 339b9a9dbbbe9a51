#pragma once
// Helpers over the game configuration document: translation of its language keys, hiding the
// items of unreleased updates, and the two-level merge and overlay that the server caches use.
// Values are read at the point of use with engine/json.h; these functions only reshape trees.
#include <boost/json/fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sky::game_data {

// Parses a whole configuration document into an arena of its own: the document is read far more
// than it is changed and lives until it is dropped, so its nodes need not be freed one by one.
// Values copied out of it share (and keep alive) that arena; copy into a value with its own
// storage when a copy must outlive the document. With JOINLINES, line breaks ("\r", "\n") are
// skipped as if the lines had been joined. A text that is not JSON is logged naming WHAT.
std::optional<boost::json::value> ParseDocument(std::string_view text, std::string_view what, bool joinLines = false);

// The lines of TEXT joined with nothing between them ("\r" and "\n" dropped), as the built-in
// configuration is read; JSON never needs a line break outside its strings.
std::string JoinLines(std::string_view text);
void JoinLinesInPlace(std::string& text);

// The plain text of a language key: the table's text with every "%s" and "%d" removed and spaces
// trimmed at both ends, or KEY unchanged when the table lacks it.
std::string LocalePlainText(std::string_view key);

// Replaces every text holding a colon by its plain text (above), in objects at any depth.
// Arrays are never entered: texts inside arrays stay as they are, however deep. When TREE itself
// is an array, its direct members are visited the same way. Returns the number of texts replaced.
int TranslateTree(boost::json::value& tree);

// Sets "storage"[id]["visible"] to the number 0 for the items of every update in "updates" whose
// "social" lacks PLATFORM. Updates with "items" "" (or no items), and ids "storage" lacks, are
// skipped; a document without either section hides nothing. Returns the number of items hidden.
int HideUnreleasedUpdates(boost::json::value& document, std::string_view platform);

// Merges the sections of CHANGES into CACHE two levels deep: a section the cache lacks (or holds as
// something other than an object) is taken whole; otherwise each entry of the change replaces or
// adds the cache's entry of the same key, and entries the change does not name stay. Later wins.
// CHANGES null or an empty array means no changes (a server may write an empty object as "[]").
// All or nothing: when CHANGES is not an object, or a section the cache holds as an object comes
// as anything but an object (or "[]"), CACHE is left untouched, false is returned and ERROR says why.
// A CACHE that is not an object is replaced by an empty one first.
// With SHAPE (SectionShape of the built-in document), every section SHAPE names must also come as
// the same kind (object, array, other value; "[]" passes for an object) or the whole answer is
// refused the same way; sections SHAPE lacks are taken as they come.
bool MergeSections(boost::json::value& cache, const boost::json::value& changes, std::string* error,
                   const boost::json::value* shape = nullptr);
// The kind of each top-level section of DOCUMENT, kept small: {} for an object, [] for an array,
// null for any other value. An empty object when DOCUMENT is not an object.
boost::json::value SectionShape(const boost::json::value& document);

// Lays CACHE over DOCUMENT: for each section of the cache that the document has (sections are
// never added), an array section or a section the document holds as a non-object replaces the
// document's section, an object section replaces or adds its entries one by one. Every value laid
// over is a deep copy, so later changes of the document never reach the cache. A cache that is
// not an object does nothing. Sections of other kinds (numbers, texts) are skipped with a warning.
// Returns the number of sections applied; their names are logged when LOGTAG is not empty.
int LayOverSections(boost::json::value& document, const boost::json::value& cache, std::string_view logTag = {});

// The stored text of a server cache as a tree: an empty text gives an empty object, and so does a
// text that is not a JSON object (logged as an error naming WHAT).
boost::json::value ParseCache(std::string_view text, std::string_view what);

// A server time ("__time"): an integer, or a text holding one. Null for anything else.
std::optional<std::int64_t> ReadServerTime(const boost::json::value* v);

}  // namespace sky::game_data
