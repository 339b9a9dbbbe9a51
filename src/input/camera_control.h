#pragma once
// CameraControl: the component on the main camera of every island scene. The camera looks at the
// island plane from negative z; |z| is how far it stands. One finger pans (with an inertial glide),
// two fingers or the mouse wheel zoom between two depth limits, a rectangle bounds the position,
// a dragged unit or the drag hand near the screen border scrolls the view, the camera can follow an
// object or fly to a point, and crossing a zoom step tells every bubble its new scale (OnCamera).
#include "core/app.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"

namespace eng {
class Camera;
}

namespace sky {

class CameraControl : public ICameraControl {
  SKY_COMPONENT(CameraControl)

 public:
  static constexpr float cameraEdgedMinValue = 0.25f;  // edge band, a fraction of the screen
  static constexpr float MaxEdgeSpeed = 45;
  static constexpr float CAMERA_Z_ROTATION = -20;  // reward icons made in the world face the camera
  static constexpr float maxMin = -15;             // beyond this depth the world takes no presses

  // Settings; each island scene sets its own.
  float zoomSpeed = 1;     // depth per pixel of pinch
  float minScale = -9.5f;  // farthest depth of the pinch
  float maxScale = -5.5f;  // nearest depth of the pinch
  eng::Vec2 clampTopLeft{-10, 10};      // x: left bound, y: top bound
  eng::Vec2 clampRightBottom{10, -10};  // x: right bound, y: bottom bound
  // The camera is orthographic: its half view height follows the depth by this factor, so that
  // standing farther shows more of the island. At the usual depth a frame 1280 pixels high shows
  // the world at 100 pixels a unit, the scale the pictures are drawn at and the game's distances
  // over units and around the camera are meant for (a unit framed 2 or 3 below the camera, an
  // arrow 1.7 over its ground).
  float viewHeightPerDepth = 1.0667f;
  // The usual depth of the island's camera, where it starts and where the windows frame a unit.
  static constexpr float kUsualDepth = 6;
  // Where the tutorial's intro flight starts, from where it ends.
  static constexpr eng::Vec3 kIntroStartOffset{-0.3f, -19, -35};
  float fadeAlpha = 0.5f;  // the fade overlay's alpha while windows are open
  bool needEdgeMove = false;
  bool isReplace = false;  // freeze: no one-finger pan or glide
  eng::Handle<eng::GameObject> fade;
  eng::Handle<eng::GameObject> tutorialFade;

  // Runtime state.
  int lastScale = 5;
  eng::Vec2 tempPosition;  // previous pan sample; zero: none
  eng::Vec3 lastVec;
  float speed = 0;
  float prev_speed = 0;
  float traceTime = 0;
  eng::Handle<eng::GameObject> followTarget;
  float followDuration = 0;
  eng::Vec3 velocity;

  // Raised with the bubble scale factor when the camera's depth crosses a zoom step.
  static eng::Event<float>& OnCamera();
  // The control on the main camera, or null.
  static CameraControl* instance();

  // Whether the tutorial is over (also when the scene holds no player state or no tutorial
  // object), and whether any
  // window is open: what the camera, the click routing and the drag hand ask each frame.
  static bool TutorialFinished();
  static bool WindowOpen();
  // Stops any move of the camera under way: a glide, an inertial glide, a tween.
  void StopMove();

  // Makes GO the island's main camera: at depth -6 with this control and the click routing, its own
  // blocker collider (off) and the "World" plane under the islands that pointer rays hit.
  static CameraControl* SetUpIslandCamera(eng::GameObject* go);

  // Zoom step of a depth magnitude: 5..9, or 0 between 5.5 and 6 (no change there).
  static int StepForDepth(float d);
  static float FactorForStep(int step);

  void MoveTo(eng::GameObject* target);
  void MoveTo(eng::Vec3 position, float time);
  void CameraFollow(eng::GameObject* target, float duration);
  void CloudScale();
  void CloudScale(float scaleZ);
  void EnableDisableCamera(bool replace) { isReplace = replace; }
  bool glideRunning() const { return glideRunning_; }

  // ICameraControl
  eng::GameObject* GetFade() override { return fade.get(); }
  void PlayFadeTween(bool forward) override;
  eng::GameObject* GetTutorialFade() override { return tutorialFade.get(); }
  void PlayTutorialFadeTween(bool forward) override;
  void SetIsReplace(bool frozen) override { isReplace = frozen; }
  bool IsReplace() const override { return isReplace; }
  void SetCameraColliderEnabled(bool enabled) override;
  // Whether the camera's own blocker collider (tagged "MainCamera") is on.
  bool CameraColliderEnabled() const;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  // The developer key J (developer builds only): shows the level-up window with the bonuses of the
  // sixth level and the extras of the player's level.
  void DeveloperLevelUp();
  // Two mouse controls of a desktop build that nothing starts; each is one frame's work.
  void standAloneControl();
  void pcControlTest();
  // The desktop wheel and its zoom steps (below 7: 5; 7 to 9: 7; 9 and more: 9).
  void DesktopWheel(float turn, float nearest);
  void DesktopZoomSteps();

 private:
  void Pan();
  void PinchZoom();
  void EdgeScroll();
  // Whether the caught unit's finger may scroll the view from the edge bands: a unit out of the
  // shop only once its finger has come in over the middle of the screen.
  bool EdgeScrollArmed(const IReplace* caught);
  void Follow();
  void BackKey();
  // Keeps a move of the camera inside the pan rectangle; FROM is where the move started.
  void Clamp(eng::Vec3 from);
  void ApplyViewSize();
  void StopGlide();
  eng::Routine Glide(eng::Vec3 direction, float startSpeed);
  eng::Routine TutorialIntro();
  eng::Vec3 introEnd_{-14.7f, -28, -6};

  eng::Routine InertialGlide(eng::Vec2 force);
  // Desktop drag state.
  bool desktopDrag_ = false;
  eng::Vec3 dragStartCamera_;
  eng::Vec3 dragStartGround_;
  eng::Vec3 strokeSample_;
  float sampleClock_ = 0;
  eng::Vec3 lastGround_;
  eng::Vec3 lastDisplacement_;
  float lastSampleTime_ = 0;

  const IReplace* edgeCatch_ = nullptr;  // compared only, never followed
  bool edgeArmed_ = true;
  eng::EventToken replaceToken_ = 0;
  eng::EventToken unitsToken_ = 0;
  bool glideRunning_ = false;
};

// Registers CameraControl for templates and names the input layers ("Unit", "World", "Ground",
// "SecondCamera") in the layer table.
void RegisterCameraControlComponents();

}  // namespace sky
