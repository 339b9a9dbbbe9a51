#pragma once
// ConfirmReplace: one button of the confirm bar over a lifted unit (confirm, cancel, delete,
// rotate). A release ends or changes the placement of the unit the bar serves.
#include "engine/object.h"
#include "engine/routine.h"
#include "ui/cloud.h"

namespace sky {

class Replace;

class ConfirmReplace : public Cloud {
  SKY_COMPONENT(ConfirmReplace)

 public:
  eng::Handle<Replace> replace;  // the unit the bar is serving
  bool isConfirmButton = false;
  bool checkOnPlace = false;
  bool state = false;  // confirm button: the shown cost cannot be paid
  int typeCost = 0;

  void OnFirstFrame() override {}
  void Resize(float /*scale*/) override {}
  void MouseUp() override;

  // The confirm button's watch: while the placement runs, dim it and turn its collider off on a
  // position that cannot take the unit.
  eng::Routine Check();
  // Parks the bar far outside the islands with its cost hidden.
  static void MovetToDefaultPosition();
  bool checkEnough();
  void DeleteUnit(bool openWindow = false, int typeCost = 0);
  static void OpenPurchaseWindow(int sid);
  bool IsDecor() const;
  void OpenWarningWindow();

  void Awake() override;

 private:
  void MakeOne();
};

}  // namespace sky
