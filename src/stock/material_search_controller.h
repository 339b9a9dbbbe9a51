#pragma once
// Stand-in for the material search until the stock windows land; their issue completes this class.
// Not a window: the registry makes its object from the template ("MaterialSearchController").
#include "engine/object.h"
#include "engine/templates.h"

namespace sky {

class MaterialSearchController : public eng::Component {
  SKY_COMPONENT(MaterialSearchController)

 public:
  static constexpr const char* kTemplateName = "MaterialSearchController";

  // Shows the material search (activates the controller's object).
  void StartInit() { gameObject()->SetActive(true); }
};

}  // namespace sky
