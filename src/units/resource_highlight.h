#pragma once
// ResourceHighlight: outlines map resources while the workers choose and work them; during quest
// "106" only the quest's target types light up.
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/templates.h"

namespace sky {

class Resource;

class ResourceHighlight : public eng::Component {
  SKY_COMPONENT(ResourceHighlight)
 public:
  class RState {
   public:
    virtual ~RState() = default;
    virtual std::string Name() const = 0;
    virtual void HighlightSingle(bool light, Resource* resource) = 0;
    virtual void HighlightAll(bool light, const std::vector<std::string>* sids) = 0;
  };

  class SimpleRState : public RState {
   public:
    explicit SimpleRState(ResourceHighlight* r) : rhigh(r) {}
    std::string Name() const override { return "Simple"; }
    void HighlightSingle(bool light, Resource* resource) override;
    void HighlightAll(bool light, const std::vector<std::string>* sids) override;
    ResourceHighlight* rhigh;
  };

  class Q106RState : public SimpleRState {
   public:
    Q106RState(ResourceHighlight* r, std::vector<std::string> t) : SimpleRState(r), targets(std::move(t)) {}
    std::string Name() const override { return "106"; }
    void HighlightSingle(bool light, Resource* resource) override;
    void HighlightAll(bool light, const std::vector<std::string>* sids) override;
    std::vector<std::string> targets;
    bool IsTarget(const std::string& sid) const;
  };

  std::string GeneralLight = "OutlineGeneral";
  std::string SingleLight = "OutlineSingle";
  std::string Transparancy = "Transparent";
  std::unique_ptr<RState> rstate;

  static ResourceHighlight* Instance();

  void HighlightAll(bool light, const std::vector<std::string>* sids = nullptr);
  void HighlightSingle(bool light, Resource* resource);
  // A single outline for TIME seconds, then none.
  void HighlightSingle(Resource* resource, float time);
  void TargetResource(Resource* resource);
  // Enters the quest state; null TARGETS is the failing case and keeps the simple state.
  void Quest106(const std::vector<std::string>* targets);
  // Quest QUESTID completed.
  void handleQuestComp(const std::string& questId);

  void Awake() override;
  void OnDestroy() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  // The quest engine this component listens to while the quest state lasts.
  eng::Handle<eng::Component> questManager_;
};

// ResourcesUpdateCapacity: once per player, refills every map resource to its configured capacity
// after the island's units have loaded, and records that in the store ("User" carries it on).
class ResourcesUpdateCapacity : public eng::Component {
  SKY_COMPONENT(ResourcesUpdateCapacity)
 public:
  static constexpr const char* kKey = "ResourcesUpdateCapacity2837";
  void UpdateCapacity();
  void Start() override;
  void OnDestroy() override;

 private:
  std::uint64_t token_ = 0;
};

}  // namespace sky
