#pragma once
// The roster of heroes the player owns: which are free and which are busy in an expedition room.
// Saved under "buyedCharacters" as records {"_SID", "_busy", "_instanceSID"}. The heroes' issue
// extends it (linking heroes to running rooms); the roster itself is complete.
#include <boost/json/fwd.hpp>

#include <vector>

namespace sky {

class OpenCharacters {
 public:
  struct OpenCharacter {
    int _SID = 0;
    bool _busy = false;
    int _instanceSID = 0;
    bool operator==(const OpenCharacter&) const = default;
  };

  // Reads "buyedCharacters" of the "User" document. Throws std::runtime_error when the member is
  // missing or not a list of records; the roster is then left as it was.
  void LoadCharactersFromSave(const boost::json::value& userDocument);
  // Adds the roster to the "User" document being built, under "buyedCharacters".
  void saveData(boost::json::object& userData) const;

  // A hero not yet in the roster joins it free, with no room; one already there keeps its state
  // (heroes announce themselves every time their scene starts, also while on an expedition).
  void AddOpenCharacter(int sid);
  bool CheckKey(int sid) const;
  // True when the hero is not in the roster or is busy.
  bool CheckBusy(int sid) const;
  void SetBusy(int sid, bool busy, int instanceSID);
  // Frees every hero of that room.
  void ResetBusy(int instanceSid);
  // The heroes busy in that room.
  std::vector<int> getSidsFromInstance(int sid) const;
  std::vector<OpenCharacter>& GetOpenCharacters() { return characters_; }
  const std::vector<OpenCharacter>& GetOpenCharacters() const { return characters_; }
  // Writes the roster to the log.
  void showHeroes() const;

 private:
  OpenCharacter* Find(int sid);
  const OpenCharacter* Find(int sid) const;
  std::vector<OpenCharacter> characters_;
};

}  // namespace sky
