#pragma once
// The scene's templates: the fixed ones of bubbles, markers, effects and confirm bars (resource
// paths of built-in templates, set in the scene) and the unit templates by item id, filled from the
// asset bundles as units are needed.
#include <boost/json/fwd.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "engine/templates.h"

namespace sky {

class TemplatesManager : public eng::Component {
  SKY_COMPONENT(TemplatesManager)

 public:
  using Template = std::shared_ptr<const boost::json::value>;
  using GetUnitDelegate = std::function<void(const std::string& unitSid)>;

  // Fixed templates: resource paths of built-in templates ("Templates/BonusItem").
  std::string FingerTipTemplate;
  std::string FingerTipTemplateUI;
  std::string buyedItem;
  std::vector<std::string> particlesTemplates;
  std::string cell;
  std::string bonusItem;
  std::string bonusItemResource;
  std::string feedSample;
  std::string materialSample;
  std::string materialSampleQueue;
  std::string fieldTileSample;
  std::string instanceSample;
  std::string workCloud;
  std::string questSample;
  std::string progressBarSample;
  std::string notificationSample;
  std::string constructConfirm;

  // The scene's manager; one is made when the scene has none, so bundles always have a home.
  static TemplatesManager* instance();

  // The unit template of SID; logs "Can't find unit " + SID and gives null when it is not loaded.
  const boost::json::value* GetUnit(std::string_view sid) const;
  bool ContainsUnit(std::string_view unitSid) const;
  // A live unit of SID under PARENT, shaped as every unit on an island is: a root object (which
  // stands on the unit's cell) holding the unit object (its Unit, placement and pictures, at the
  // template's own offset). A template that puts its unit on its top object gets a root of its
  // own. Null when the template is not loaded.
  eng::GameObject* InstantiateUnit(std::string_view sid, eng::GameObject* parent = nullptr) const;
  // Keeps the first template of an id.
  void AddUnit(const std::string& unitSid, Template unitTemplate);
  // Calls back at once when the template is there; otherwise loads its bundle and calls back once,
  // in a later frame, whether or not the template arrived (GetUnit then tells).
  void TryLoadUnit(const std::string& unitSid, GetUnitDelegate getUnitCallback);

  // Live objects from a fixed template (one of the fields above); null and a log line when unset.
  static eng::GameObject* Create(const std::string& resourcePath, eng::GameObject* parent = nullptr);
  std::size_t unitCount() const { return units.size(); }

  void VisitFields(eng::FieldVisitor& v) override;

 private:
  eng::Routine LoadUnit(std::string unitSid, GetUnitDelegate callback);

  std::map<std::string, Template, std::less<>> units;
};

}  // namespace sky
