/*
 * Checks saving in two steps, where serializeAsync starts the preparation on a worker and
 * WritePrepared then puts the finished texts into the store. The calls go in that order, with
 * WaitForWorker between them. The user controller's tutorialPhase and DontSave decide whether a
 * save starts, and DontSave is looked at again before the prepared texts are written.
 */
#include <gtest/gtest.h>

#include "engine/store.h"
#include "save/thread_save.h"
#include "save_fixture.h"

namespace sky::test {
namespace {

class ThreadSaveTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    uc = LoadIsland("81");
    ASSERT_NE(uc, nullptr);
    uc->tutorialPhase = -1;
    saver = eng::GameObject::Create("ThreadSave")->AddComponent<ThreadSave>();
    eng::Prefs::DeleteKey("User");
    eng::Prefs::Save();
  }
  void TearDown() override {
    // The worker is waited for before the base fixture tears down, so it can't still be running
    // while the scene goes away.
    if (saver) saver->WaitForWorker();
    SaveTest::TearDown();
  }
  UserController* uc = nullptr;
  ThreadSave* saver = nullptr;
};

TEST_F(ThreadSaveTest, PreparesOnTheWorkerAndWritesOnTheMainThread) {
  ASSERT_TRUE(saver->serializeAsync());
  saver->WaitForWorker();
  ASSERT_TRUE(saver->WritePrepared());
  auto user = Stored("User");
  ASSERT_TRUE(user.is_object());
  EXPECT_EQ(user.at("tPhase").to_number<int>(), -1);
  EXPECT_FALSE(saver->WritePrepared());  // the texts are written once
}

TEST_F(ThreadSaveTest, WritesNothingWhileTheTutorialRunsOrSavingIsOff) {
  uc->tutorialPhase = 3;
  EXPECT_FALSE(saver->serializeAsync());
  uc->tutorialPhase = -1;
  uc->DontSave = true;
  EXPECT_FALSE(saver->serializeAsync());
  EXPECT_FALSE(eng::Prefs::HasKey("User"));
}

TEST_F(ThreadSaveTest, SavingSwitchedOffDuringThePreparationDropsIt) {
  ASSERT_TRUE(saver->serializeAsync());
  uc->DontSave = true;  // as a restore that has just written the store
  saver->WaitForWorker();
  EXPECT_FALSE(saver->WritePrepared());
  EXPECT_FALSE(eng::Prefs::HasKey("User"));
}

}  // namespace
}  // namespace sky::test
