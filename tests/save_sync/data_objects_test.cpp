// The file store of data objects: registry, serialisers and files.
#include <gtest/gtest.h>

#include <boost/json/value.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "save/data_objects.h"
#include "support/engine_fixture.h"

namespace sky::test {
namespace {

using namespace Core::DataManagement;
using Core::SceneConfigurator::SerializableType;

// A data object that counts its writes and can be made to fail. The count goes up before the
// exception and before the base class writes, so it shows attempts, even those that leave no file.
struct Counter : BaseDataObject {
  int coins = 0;
  std::string name = "box";
  int writes = 0;
  bool fail = false;
  std::string DataPath() const override { return "counter.json"; }
  boost::json::value ToJson() const override { return {{"coins", coins}, {"name", name}}; }
  void Write() override {
    ++writes;
    if (fail) throw std::runtime_error("disk full");
    BaseDataObject::Write();
  }
  static Counter FromJson(const boost::json::value& v) {
    Counter c;
    c.coins = static_cast<int>(v.at("coins").to_number<int>());
    c.name = std::string(v.at("name").as_string());
    return c;
  }
  static std::optional<Counter> Read() { return ReadDataFromFile<Counter>("counter.json"); }
};

class DataObjectsTest : public EngineTest {
 protected:
  void TearDown() override {
    // The registry and the current serialiser are shared by the whole process; left as they are,
    // they would reach into the next test.
    DataController::Instance().UnRegisterAll();
    SerializedController::SetCurrent(nullptr);
    EngineTest::TearDown();
  }
};

TEST_F(DataObjectsTest, JsonFilesRoundTripAndTheFolderIsMade) {
  SerializedController::SetCurrent(std::make_unique<SerializedController>(SerializableType::Json));
  // The folder must be absent at first, or the write below would not show that it gets made.
  ASSERT_FALSE(std::filesystem::exists(DataController::GetPathForData()));
  // Reading without a file gives an empty optional, not an exception.
  EXPECT_FALSE(Counter::Read().has_value());
  auto c = std::make_shared<Counter>();
  c->coins = 7;
  c->name = "a chest";
  DataController::Instance().Register(c);
  DataController::Instance().WriteAll();
  std::ifstream in(DataController::GetPathForData() / "counter.json");
  std::stringstream text;
  text << in.rdbuf();
  // The file holds one line without added spaces, closed by a line break.
  EXPECT_EQ(text.str(), "{\"coins\":7,\"name\":\"a chest\"}\n");
  auto back = Counter::Read();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->coins, 7);
  EXPECT_EQ(back->name, "a chest");
}

TEST_F(DataObjectsTest, ProtobufChoiceWritesNothingAndNoneIsRefused) {
  SerializedController::SetCurrent(std::make_unique<SerializedController>(SerializableType::Protobuf));
  auto c = std::make_shared<Counter>();
  // With this choice the write returns normally but leaves no file, and reading finds nothing.
  c->Write();
  EXPECT_FALSE(std::filesystem::exists(DataController::GetPathForData() / "counter.json"));
  EXPECT_FALSE(Counter::Read().has_value());
  EXPECT_THROW(SerializedController{SerializableType::None}, std::out_of_range);
}

TEST_F(DataObjectsTest, RegistryWritesLiveObjectsDropsGoneOnesAndUnregistersByIdentity) {
  SerializedController::SetCurrent(std::make_unique<SerializedController>(SerializableType::Protobuf));
  auto& reg = DataController::Instance();
  auto twice = std::make_shared<Counter>();
  auto failing = std::make_shared<Counter>();
  failing->fail = true;
  auto after = std::make_shared<Counter>();
  auto gone = std::make_shared<Counter>();
  reg.Register(twice);
  // The same object may be registered twice. Each entry is written, so one WriteAll gives it two
  // writes.
  reg.Register(twice);
  reg.Register(gone);
  reg.Register(failing);
  reg.Register(after);
  // The registry doesn't own its objects, so this destroys the object and leaves a dead entry for
  // WriteAll to meet.
  gone.reset();
  reg.WriteAll();
  EXPECT_EQ(twice->writes, 2);
  EXPECT_EQ(after->writes, 1);  // a failed write does not cost the objects after it
  // Of the five entries four stay: twice counted two times, failing and after.
  EXPECT_EQ(reg.Count(), 4u);   // the destroyed one is dropped
  // Removal goes by the object's address and takes both of its entries, from 4 down to 2.
  reg.UnRegister(twice.get());
  EXPECT_EQ(reg.Count(), 2u);
}

}  // namespace
}  // namespace sky::test
