#pragma once
// The local game server's route table: a request's "ctr"/"act" pair picks its handler.
// A file adds its routes with DEVSERVER_ROUTE; the server reads them at start. New .cpp files in
// devserver/ are picked up by the build, so a later request needs only its own file.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace devserver {

class PlayerStore;
struct Settings;

// One signed request whose signature has been checked.
struct Request {
  std::string ctr;
  std::string act;
  std::string uid;  // "uID", empty when absent
  std::vector<std::pair<std::string, std::string>> fields;  // "data", in the client's order
  std::string pid;
  std::string index;

  // The first field with that key, or null.
  const std::string* field(std::string_view key) const;
};

struct Reply {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  std::string note;  // added to the request's log line (why it failed)
  bool drop = false;  // no answer at all: the connection ends

  static Reply json(std::string body) { return Reply{200, std::move(body), "application/json", {}}; }
  static Reply text(int status, std::string body, std::string note = {}) {
    return Reply{status, std::move(body), "text/plain", std::move(note)};
  }
};

class Context {
 public:
  Context(const Settings& settings, PlayerStore& players, std::function<bool()> answerable = {})
      : settings_(settings), players_(players), answerable_(std::move(answerable)) {}
  const Settings& settings() const { return settings_; }
  PlayerStore& players() { return players_; }
  // The server's clock in Unix seconds: the fixed time when one was given, else the wall clock.
  std::int64_t now() const;
  // Whether the asker still waits for the answer (it has not hung up). What a reply hands out by
  // itself, unasked, is handed out only to an asker who will hear it.
  bool answerable() const { return !answerable_ || answerable_(); }

 private:
  const Settings& settings_;
  PlayerStore& players_;
  std::function<bool()> answerable_;
};

using Handler = std::function<Reply(const Request&, Context&)>;

class Router {
 public:
  // A later registration of the same pair replaces the earlier one.
  void add(std::string ctr, std::string act, Handler handler);
  const Handler* find(std::string_view ctr, std::string_view act) const;
  std::vector<std::pair<std::string, std::string>> routes() const;

 private:
  std::map<std::pair<std::string, std::string>, Handler, std::less<>> table_;
};

// Every route registered with DEVSERVER_ROUTE in the program.
Router& registeredRoutes();

struct RouteRegistration {
  RouteRegistration(const char* ctr, const char* act, Handler handler) {
    registeredRoutes().add(ctr, act, std::move(handler));
  }
};

}  // namespace devserver

#define DEVSERVER_CONCAT_INNER(a, b) a##b
#define DEVSERVER_CONCAT(a, b) DEVSERVER_CONCAT_INNER(a, b)
// DEVSERVER_ROUTE("user", "time", handleTime); at namespace scope in any devserver .cpp file (the
// batched build joins files, so the names count up rather than follow the line).
#define DEVSERVER_ROUTE(ctr, act, handler) \
  static const ::devserver::RouteRegistration DEVSERVER_CONCAT(devserverRoute_, __COUNTER__)(ctr, act, handler)
