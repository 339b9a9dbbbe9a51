/*
 * Plays a social network from scripted settings: login, graph requests and app requests settle
 * their outcome at the call and hand it over through Later, so a script changed in between does
 * not alter an answer on its way. Init has to be answered before a login can succeed, and graph
 * and app requests also need a login. Network calls are passed to Record with their arguments,
 * while accepted posts, app requests and events are kept as well.
 */
#include "engine/platform/social.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <algorithm>

#include "engine/json.h"

namespace eng::platform {

void LocalSocialNetwork::Init(std::function<void()> done) {
  Record("Init");
  // initialized_ turns true only when this runs, so a LogIn made before then still answers "not
  // initialised".
  Later([this, done = std::move(done)] {
    initialized_ = true;
    if (done) done();
  });
}

void LocalSocialNetwork::ActivateApp() { Record("ActivateApp"); }

// Takes effect at once, without an answer; the list replaces the old permissions, and logging out
// empties it whatever was passed.
void LocalSocialNetwork::SetLoggedIn(bool loggedIn, std::vector<std::string> permissions) {
  loggedIn_ = loggedIn;
  permissions_ = loggedIn ? std::move(permissions) : std::vector<std::string>{};
}

void LocalSocialNetwork::LogIn(const std::vector<std::string>& readPermissions,
                               std::function<void(const LoginResult&)> done) {
  Record("LogIn", readPermissions);
  LoginResult r;
  if (!initialized_) {
    r.error = true;
    r.errorText = "not initialised";
  } else if (loggedIn_) {
    // Comes before the scripted outcomes: someone already logged in succeeds even with login_ set
    // to Fail or Cancel, and the asked permissions are added.
    r.loggedIn = true;
  } else if (login_ == Script::Fail) {
    r.error = true;
    r.errorText = loginError_;
  } else if (login_ == Script::Cancel) {
    r.cancelled = true;
  } else {
    r.loggedIn = true;
  }
  // Login state changes when the answer is delivered, not at the call. Permissions are merged
  // without duplicates: holding a and asking for a and b gives a, b. The result gets that list
  // here, hence the mutable lambda.
  Later([this, r, perms = readPermissions, done = std::move(done)]() mutable {
    if (r.loggedIn) {
      loggedIn_ = true;
      for (const auto& p : perms)
        if (std::find(permissions_.begin(), permissions_.end(), p) == permissions_.end())
          permissions_.push_back(p);
      r.permissions = permissions_;
    }
    if (done) done(r);
  });
}

void LocalSocialNetwork::LogInForPublish(const std::vector<std::string>& publishPermissions,
                                         std::function<void(const LoginResult&)> done) {
  Record("LogInForPublish", publishPermissions);
  LoginResult r;
  if (!initialized_) {
    r.error = true;
    r.errorText = "not initialised";
  } else if (!grantPublish_) {
    r.cancelled = true;
    r.loggedIn = loggedIn_;
  } else {
    r.loggedIn = true;
  }
  Later([this, r, perms = publishPermissions, done = std::move(done)]() mutable {
    // Tests the flags, not r.loggedIn, since a refusal by a logged-in user also has loggedIn true
    // and must not gain the permissions.
    if (!r.error && !r.cancelled) {
      loggedIn_ = true;
      for (const auto& p : perms)
        if (std::find(permissions_.begin(), permissions_.end(), p) == permissions_.end())
          permissions_.push_back(p);
    }
    r.permissions = permissions_;
    if (done) done(r);
  });
}

void LocalSocialNetwork::LogOut() {
  Record("LogOut");
  loggedIn_ = false;
  permissions_.clear();
}

void LocalSocialNetwork::SetRequestError(Request r, std::string errorText) {
  // An empty text clears the error, as API takes an empty entry for none.
  requestError_[static_cast<int>(r)] = std::move(errorText);
}

// Writes WHY only on failure; API relies on this to tell a missing login from a scripted error.
bool LocalSocialNetwork::ready(std::string& why) const {
  if (!initialized_) why = "not initialised";
  else if (!loggedIn_) why = "not logged in";
  else return true;
  return false;
}

namespace {

// "/me/picture?width=50" -> "/me/picture" and "width=50".
std::pair<std::string_view, std::string_view> splitQuery(std::string_view query) {
  const size_t q = query.find('?');
  if (q == std::string_view::npos) return {query, {}};
  return {query.substr(0, q), query.substr(q + 1)};
}

// The value of NAME in "a=1&b=2", or nullopt.
std::optional<std::string_view> queryValue(std::string_view params, std::string_view name) {
  // Looks at one item per round: for "width" in "fields=id&width=50", "fields=id" is dropped and
  // "50" returned. The first match wins, and a name without "=" gives an empty value rather than
  // nullopt. Nothing is percent-decoded.
  while (!params.empty()) {
    const size_t amp = params.find('&');
    std::string_view item = params.substr(0, amp);
    const size_t eq = item.find('=');
    if (item.substr(0, eq) == name) return eq == std::string_view::npos ? std::string_view() : item.substr(eq + 1);
    if (amp == std::string_view::npos) break;
    params.remove_prefix(amp + 1);
  }
  return std::nullopt;
}

}  // namespace

std::string LocalSocialNetwork::profileJson(std::string_view fields) const {
  if (profileReply_) return *profileReply_;
  // Without a field list the network answers the id and the name.
  if (fields.empty()) fields = "id,name";
  // Compares whole entries between commas, so "first_name" does not count as asking for "name",
  // and a space after a comma would prevent a match.
  auto asked = [&](std::string_view name) {
    std::string_view rest = fields;
    while (!rest.empty()) {
      const size_t comma = rest.find(',');
      if (rest.substr(0, comma) == name) return true;
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
    return false;
  };
  boost::json::object o;
  auto put = [&](const char* name, const std::string& value) {
    // A field that is empty in the profile is left out even when asked for.
    if (!value.empty() && asked(name)) o[name] = value;
  };
  put("id", profile_.id);
  put("name", profile_.name);
  put("gender", profile_.gender);
  put("email", profile_.email);
  put("first_name", profile_.firstName);
  put("last_name", profile_.lastName);
  put("birthday", profile_.birthday);
  return json::serialize(o);
}

std::string LocalSocialNetwork::friendsJson() const {
  if (friendsReply_) return *friendsReply_;
  boost::json::array data;
  for (const auto& f : friends_) data.push_back(boost::json::object{{"id", f.id}, {"name", f.name}});
  boost::json::object o;
  o["data"] = std::move(data);
  return json::serialize(o);
}

void LocalSocialNetwork::API(const std::string& query, HttpMethod method,
                             std::function<void(const GraphResult&)> done, const KeyValues& form) {
  std::vector<std::string> args{query, method == HttpMethod::GET ? "GET" : "POST"};
  for (const auto& [k, v] : form) args.push_back(k + "=" + v);
  Record("API", std::move(args));

  const auto [path, params] = splitQuery(query);
  std::optional<Request> kind;
  // Path and method must both match; a GET of "/me/feed" stays without a kind and ends as unknown.
  if (path == "/me" && method == HttpMethod::GET) kind = Request::Profile;
  else if (path == "/me/picture" && method == HttpMethod::GET) kind = Request::Picture;
  else if (path == "/me/friends" && method == HttpMethod::GET) kind = Request::Friends;
  else if (path == "/me/feed" && method == HttpMethod::POST) kind = Request::Feed;

  GraphResult r;
  std::string why;
  // The kind is tested first because the next branch indexes requestError_ with it. A missing Init
  // or login takes precedence over a scripted error.
  if (!kind) {
    r.error = true;
    r.errorText = "unknown graph request " + std::string(path);
  } else if (!ready(why) || !requestError_[static_cast<int>(*kind)].empty()) {
    r.error = true;
    r.errorText = why.empty() ? requestError_[static_cast<int>(*kind)] : why;
  } else if (*kind == Request::Profile) {
    r.text = profileJson(queryValue(params, "fields").value_or(std::string_view()));
  } else if (*kind == Request::Picture) {
    r.text = pictureUrl_;
  } else if (*kind == Request::Friends) {
    r.text = friendsJson();
  } else {
    FeedPost post;
    for (const auto& [k, v] : form) {
      if (k == "message") post.message = v;
      else if (k == "link") post.link = v;
      else if (k == "photo") post.photo = v;
    }
    posts_.push_back(std::move(post));
    // The post is already stored, so the count starts at 1: profile id "7" gives "7_1", then
    // "7_2".
    r.text = json::serialize(boost::json::object{{"id", profile_.id + "_" + std::to_string(posts_.size())}});
  }
  // Without DONE the request has still had its effect; there is just no answer to queue.
  if (!done) return;
  Later([r = std::move(r), done = std::move(done)] { done(r); });
}

void LocalSocialNetwork::AppRequest(const AppRequestParams& params,
                                    std::function<void(const AppRequestResult&)> done) {
  Record("AppRequest", {params.message, JoinList(params.to), JoinList(params.filters),
                        JoinList(params.excludeIds),
                        params.maxRecipients ? std::to_string(*params.maxRecipients) : std::string("none"),
                        params.data, params.title});
  AppRequestResult r;
  std::string why;
  if (!ready(why)) {
    r.error = true;
    r.errorText = why;
  } else if (appRequest_ == Script::Fail) {
    r.error = true;
    r.errorText = "app request failed";
  } else if (appRequest_ == Script::Cancel) {
    r.cancelled = true;
    r.raw = R"({"cancelled":true})";
  } else {
    // Kept as passed, before the exclusions and the limit are applied.
    requests_.push_back(params);
    std::vector<std::string> to;
    // Named recipients win over recipients_. Excluded ids do not use up the limit: from 1, 2, 3
    // without 2 and at most 2, the result is 1 and 3; a limit of 0 gives nobody.
    for (const auto& id : params.to.empty() ? recipients_ : params.to) {
      if (std::find(params.excludeIds.begin(), params.excludeIds.end(), id) != params.excludeIds.end())
        continue;
      if (params.maxRecipients && static_cast<int>(to.size()) >= *params.maxRecipients) break;
      to.push_back(id);
    }
    r.requestId = "request-" + std::to_string(nextRequestId_++);
    boost::json::object o;
    o["request"] = r.requestId;
    o["to"] = JoinList(to);
    r.raw = json::serialize(o);
    r.to = std::move(to);
  }
  if (!done) return;
  Later([r = std::move(r), done = std::move(done)] { done(r); });
}

void LocalSocialNetwork::LogAppEvent(const std::string& name, double valueToSum, const KeyValues& params) {
  // A whole value is recorded as a whole number ("12"), others as JSON writes them.
  const bool whole = valueToSum == static_cast<double>(static_cast<long long>(valueToSum));
  std::vector<std::string> args{name, whole ? std::to_string(static_cast<long long>(valueToSum))
                                            : json::serialize(boost::json::value(valueToSum))};
  for (const auto& [k, v] : params) args.push_back(k + "=" + v);
  Record("LogAppEvent", std::move(args));
  // Needs neither Init nor login; events_ keeps the number itself, while the record has its text.
  events_.push_back({name, valueToSum, params});
}

}  // namespace eng::platform
