#pragma once
// The social network's texts set in the scene: a picture, the feed query, the application's link
// and a graph object. Nothing reads them.
#include <string>

#include "engine/object.h"
#include "engine/templates.h"

namespace sky {

class FacebookManager : public eng::Component {
  SKY_COMPONENT(FacebookManager)

 public:
  std::string imageURL, queryFeed, appURL, objectid;

  void VisitFields(eng::FieldVisitor& v) override {
    v.Field("imageURL", imageURL);
    v.Field("queryFeed", queryFeed);
    v.Field("appURL", appURL);
    v.Field("objectid", objectid);
  }
};

// A class the social code declares and never fills.
class SocialWork {};

}  // namespace sky
