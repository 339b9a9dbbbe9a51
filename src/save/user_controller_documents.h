#pragma once
// The documents UserController holds, shared by its own .cpp files only.
#include <boost/json/monotonic_resource.hpp>
#include <boost/json/value.hpp>

#include <memory>
#include <optional>

#include "save/user_controller.h"

namespace sky {

// One large document with an arena of its own: its nodes are allocated in one go and dropped in
// one go, which matters for islands of thousands of units. Values are only ever copied out of a
// slot, never moved, since they point into its arena.
class DocumentSlot {
 public:
  DocumentSlot() { doc_.emplace(boost::json::object()); }
  // Drops the document and hands out a new arena for the next one (used by the next Put).
  boost::json::storage_ptr FreshArena() {
    doc_.reset();
    arena_ = std::make_unique<boost::json::monotonic_resource>();
    return boost::json::storage_ptr(arena_.get());
  }
  // V lives in this slot's arena or in shared storage. (Assigning to a json::value keeps the
  // target's storage and copies every node; constructing one takes over the source's.)
  void Put(boost::json::value&& v) {
    doc_.reset();
    doc_.emplace(std::move(v));
  }
  boost::json::value& get() { return *doc_; }
  bool present = true;  // for documents the store may lack

 private:
  std::unique_ptr<boost::json::monotonic_resource> arena_;  // declared first: outlives the document
  std::optional<boost::json::value> doc_;
};

struct UserController::Documents {
  DocumentSlot userJsonFile;
  DocumentSlot userWorldsJsonFile;
  DocumentSlot userCurrentWorldFile;
  DocumentSlot currentSceneChangesFile;
  boost::json::value friendJsonFile;
  boost::json::value serverUserJsonFile;
  boost::json::object userData;
  // Rebuilt by every save that writes them, each time in an arena of its own.
  DocumentSlot currentWorldData;
  DocumentSlot allWorldsData;
  boost::json::value islandData = boost::json::array();
  // The "User" document as last loaded or saved: what a member falls back to when its part
  // cannot be built, and the source of the members this build does not know.
  boost::json::object lastSavedUser;
};

}  // namespace sky
