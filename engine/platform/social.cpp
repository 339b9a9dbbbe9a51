#include "engine/platform/social.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <algorithm>

#include "engine/json.h"

namespace eng::platform {

void LocalSocialNetwork::Init(std::function<void()> done) {
  Record("Init");
  Later([this, done = std::move(done)] {
    initialized_ = true;
    if (done) done();
  });
}

void LocalSocialNetwork::ActivateApp() { Record("ActivateApp"); }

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
    r.loggedIn = true;
  } else if (login_ == Script::Fail) {
    r.error = true;
    r.errorText = loginError_;
  } else if (login_ == Script::Cancel) {
    r.cancelled = true;
  } else {
    r.loggedIn = true;
  }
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
  requestError_[static_cast<int>(r)] = std::move(errorText);
}

bool LocalSocialNetwork::ready(std::string& why) const {
  if (!initialized_) why = "not initialised";
  else if (!loggedIn_) why = "not logged in";
  else return true;
  return false;
}

std::string LocalSocialNetwork::profileJson() const {
  if (profileReply_) return *profileReply_;
  boost::json::object o;
  o["id"] = profile_.id;
  o["name"] = profile_.name;
  if (!profile_.gender.empty()) o["gender"] = profile_.gender;
  if (!profile_.email.empty()) o["email"] = profile_.email;
  if (!profile_.firstName.empty()) o["first_name"] = profile_.firstName;
  if (!profile_.lastName.empty()) o["last_name"] = profile_.lastName;
  if (!profile_.birthday.empty()) o["birthday"] = profile_.birthday;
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

void LocalSocialNetwork::answer(std::function<void(const SocialResult&)> done, SocialResult r) {
  if (!done) return;
  Later([r = std::move(r), done = std::move(done)] { done(r); });
}

void LocalSocialNetwork::reply(Request kind, std::function<void(const SocialResult&)> done,
                               const std::function<std::string()>& produce) {
  SocialResult r;
  std::string why;
  const std::string& scripted = requestError_[static_cast<int>(kind)];
  if (!ready(why) || !scripted.empty()) {
    r.error = true;
    r.errorText = why.empty() ? scripted : why;
  } else {
    r.text = produce();
  }
  answer(std::move(done), std::move(r));
}

void LocalSocialNetwork::RequestProfile(std::function<void(const SocialResult&)> done) {
  Record("RequestProfile");
  reply(Request::Profile, std::move(done), [this] { return profileJson(); });
}

void LocalSocialNetwork::RequestPicture(int width, int height,
                                        std::function<void(const SocialResult&)> done) {
  Record("RequestPicture", {std::to_string(width), std::to_string(height)});
  reply(Request::Picture, std::move(done), [this] { return pictureUrl_; });
}

void LocalSocialNetwork::RequestFriends(std::function<void(const SocialResult&)> done) {
  Record("RequestFriends");
  reply(Request::Friends, std::move(done), [this] { return friendsJson(); });
}

void LocalSocialNetwork::PostToFeed(const FeedPost& post,
                                    std::function<void(const SocialResult&)> done) {
  Record("PostToFeed", {post.message, post.link, post.photo});
  reply(Request::Feed, std::move(done), [this, &post] {
    posts_.push_back(post);
    return profile_.id + "_" + std::to_string(posts_.size());
  });
}

void LocalSocialNetwork::AppRequest(const AppRequestParams& params,
                                    std::function<void(const AppRequestResult&)> done) {
  Record("AppRequest", {params.message, JoinList(params.to), JoinList(params.filters),
                        JoinList(params.excludeIds), std::to_string(params.maxRecipients),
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
    requests_.push_back(params);
    std::vector<std::string> to;
    for (const auto& id : params.to.empty() ? recipients_ : params.to) {
      if (std::find(params.excludeIds.begin(), params.excludeIds.end(), id) != params.excludeIds.end())
        continue;
      if (params.maxRecipients > 0 && static_cast<int>(to.size()) >= params.maxRecipients) break;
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
  events_.push_back({name, valueToSum, params});
}

}  // namespace eng::platform
