#pragma once
// The developers' scripts: components placed on objects of the developer scene ("Developer" in
// the headless runner's list) to try a feature by hand. No game scene places them; none writes to
// the player's state.
#include <memory>
#include <string>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"

namespace eng::ui {
class Label;
}

namespace sky {

class WebRequestResult;

// Server request tries on keys: Q builds the profile link request, W asks the real link check, S
// builds the save pop request. Only a debug build listens.
class SyncTest : public eng::Component {
  SKY_COMPONENT(SyncTest)

 public:
  static constexpr const char* kTestUserId = "developer-test-user";
  void Update() override;
  eng::Routine StartSync();
  eng::Routine PopSync();
};

// Posts a compressed text to "statistics"/"test" and logs the answer.
class ZipDataSendTest : public eng::Component {
  SKY_COMPONENT(ZipDataSendTest)

 public:
  static constexpr const char* kText = "ABC ABC ABC ABC";
  void Start() override;
  eng::Routine Wait(std::shared_ptr<WebRequestResult> request);
};

// Logs the compression of its text.
class StatisticControllerTest : public eng::Component {
  SKY_COMPONENT(StatisticControllerTest)

 public:
  std::string zipString;
  void Start() override;
  void VisitFields(eng::FieldVisitor& v) override { v.Field("zipString", zipString); }
};

// Punches its object up by one over two seconds.
class TweenCheckScript : public eng::Component {
  SKY_COMPONENT(TweenCheckScript)

 public:
  void Start() override;
};

// The item help of an item, for a button.
class testTips : public eng::Component {
  SKY_COMPONENT(testTips)

 public:
  void Help(const std::string& sid);
};

class Parent : public eng::Component {
  SKY_COMPONENT(Parent)

 public:
  virtual void MyToString();
};

class Child : public Parent {
  SKY_COMPONENT(Child)

 public:
  void OnClick() {}
};

// Calls MyToString of the objects named "Parent" and "Child".
class User : public eng::Component {
  SKY_COMPONENT(User)

 public:
  void Start() override;
};

// Loads the editor island that its label names. No such scene exists here: the load is refused.
class LoadScene : public eng::Component {
  SKY_COMPONENT(LoadScene)

 public:
  eng::Handle<eng::ui::Label> levelNum;
  void OnClick();
};

// Placeholders of the developers' scene.
class ObjectGenerator : public eng::Component {
  SKY_COMPONENT(ObjectGenerator)

 public:
  std::string mainType, id;
  void VisitFields(eng::FieldVisitor& v) override {
    v.Field("mainType", mainType);
    v.Field("id", id);
  }
};
class FakeGuiClick : public eng::Component {
  SKY_COMPONENT(FakeGuiClick)
};
class RequireToAttach : public eng::Component {
  SKY_COMPONENT(RequireToAttach)
};
class RequireAttached : public eng::Component {
  SKY_COMPONENT(RequireAttached)
};
class Enums : public eng::Component {
  SKY_COMPONENT(Enums)
};

// Builds the developer scene: one object for each script.
void BuildDeveloperScene();

}  // namespace sky
