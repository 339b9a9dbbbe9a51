#pragma once
// TipController: the base of every hint controller. One hint situation adds a controller to a scene
// object, calls its own Initialize, then Handle; UnHandle ends it. The base does nothing.
#include <string>

#include "engine/object.h"
#include "engine/templates.h"

namespace sky {

class TipController : public eng::Component {
  SKY_COMPONENT(TipController)

 public:
  // PARAM and SID are read only by the quest tips; other callers pass none and "".
  virtual void Handle(eng::Object* /*param*/ = nullptr, const std::string& /*sid*/ = "") {}
  virtual void UnHandle() {}
};

}  // namespace sky
