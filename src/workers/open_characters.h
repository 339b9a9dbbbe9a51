#pragma once
// The roster of heroes the player owns: which are free and which are away on an expedition, and
// from which mission house (its item id: the houses mark their heroes with it and list them by it).
// A new roster holds heroes 162 and 163, free. Saved under "buyedCharacters" as records
// {"_SID", "_busy", "_instanceSID"}, in roster order; the profile push sends the same list.
//
// Every add and busy change also switches the hero's unit, when the scene has one registered
// (UserController::heros): off while busy, on while free.
#include <boost/json/fwd.hpp>

#include <string>
#include <vector>

namespace sky {

class OpenCharacters {
 public:
  static constexpr const char* jsonName = "buyedCharacters";

  struct OpenCharacter {
    int _SID = 0;
    bool _busy = false;
    int _instanceSID = 0;
    OpenCharacter() = default;
    explicit OpenCharacter(int sid, bool busy = false, int instanceSID = 0)
        : _SID(sid), _busy(busy), _instanceSID(instanceSID) {}
    bool operator==(const OpenCharacter&) const = default;
  };

  OpenCharacters();

  // Reads "buyedCharacters" of the "User" document; a document without it leaves the roster as it
  // is. Throws std::runtime_error when the member is not a list of records (nothing changed then).
  void LoadCharactersFromSave(const boost::json::value& userDocument);
  // Adds the roster to the "User" document being built, under "buyedCharacters".
  void saveData(boost::json::object& userData) const;
  boost::json::array SaveList() const;

  // A hero not yet in the roster joins it free, with no house; one already there keeps its state
  // (heroes announce themselves every time their scene starts, also while on an expedition).
  void AddOpenCharacter(int sid);
  // The same with a busy flag and a house, as the save holds them.
  void AddOpenCharacter(int sid, bool busy, int instanceSID);
  void AddOpenCharacter(int sid, bool busy) { AddOpenCharacter(sid, busy, 0); }
  // Appends a free entry with that house even when the hero is there.
  void AddOpenCharacter(int sid, int instanceSID);
  bool CheckKey(int sid) const;
  // True when the hero is not in the roster or is busy.
  bool CheckBusy(int sid) const;
  void SetBusy(int key, bool busy);
  void SetBusy(int key, bool busy, int instanceSID);
  // Switches the hero's unit off while busy, on otherwise, when the scene has it registered.
  static void EnableDisable(int key, bool busy);
  // Frees every hero of the expedition running in that room.
  void ResetBusy(int instanceSid);
  // The heroes busy in that mission house, in roster order.
  std::vector<int> getSidsFromInstance(int sid) const;
  std::vector<OpenCharacter>& GetOpenCharacters() { return openCharacters; }
  const std::vector<OpenCharacter>& GetOpenCharacters() const { return openCharacters; }
  // "sid:162;busy:false;sidInstance:0 " for each entry.
  std::string showHeroes() const;

 private:
  OpenCharacter* Find(int sid);
  const OpenCharacter* Find(int sid) const;
  std::vector<OpenCharacter> openCharacters;
};

}  // namespace sky
