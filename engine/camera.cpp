/*
 * Tracks the enabled cameras and converts points between world, viewport and screen space for
 * orthographic views. World points are projected onto the camera's axes to give viewport
 * coordinates, which are then placed in the camera's part of the screen; the direct world and
 * screen conversions chain these two steps. Enabling and disabling maintain the shared list that
 * main() and allCameras() read.
 */
#include "engine/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/device.h"
#include "engine/scene.h"

namespace eng {
namespace {

std::vector<Camera*>& enabledCameras() {
  static std::vector<Camera*> v;
  return v;
}


}  // namespace

// Each turn works on the result of the one before, so their order matters. With e = {0, 90, 0},
// the vector {0, 0, 1} becomes {1, 0, 0}.
Vec3 rotateEuler(Vec3 v, Vec3 e) {
  if (e.x == 0 && e.y == 0 && e.z == 0) return v;  // the common case costs no trigonometry
  constexpr float k = 3.14159265358979f / 180.0f;
  float cz = std::cos(e.z * k), sz = std::sin(e.z * k);
  v = {v.x * cz - v.y * sz, v.x * sz + v.y * cz, v.z};
  float cx = std::cos(e.x * k), sx = std::sin(e.x * k);
  v = {v.x, v.y * cx - v.z * sx, v.y * sx + v.z * cx};
  float cy = std::cos(e.y * k), sy = std::sin(e.y * k);
  v = {v.x * cy + v.z * sy, v.y, -v.x * sy + v.z * cy};
  return v;
}

void Camera::VisitFields(FieldVisitor& v) {
  v.Field("isUI", isUI);
  v.Field("orthographicSize", orthographicSize);
  v.Field("depth", depth);
  v.Field("cullingMask", cullingMask);
  v.Field("eventMask", eventMask);
  v.Field("backgroundColor", backgroundColor);
  v.Field("viewport", viewport);
}

void Camera::OnEnable() { enabledCameras().push_back(this); }
void Camera::OnDisable() { std::erase(enabledCameras(), this); }

Camera* Camera::main() {
  // With several tagged cameras, the one enabled earliest wins.
  for (Camera* c : enabledCameras())
    if (c->gameObject()->CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  auto v = enabledCameras();
  // Sorts a copy, so the shared list stays in enabling order; the stable sort keeps that order
  // among equal depths.
  std::stable_sort(v.begin(), v.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return v;
}

float Camera::screenWidth() const { return static_cast<float>(Device::ScreenWidth()) * viewport.width; }
float Camera::screenHeight() const { return static_cast<float>(Device::ScreenHeight()) * viewport.height; }

Vec3 Camera::right() const { return rotateEuler({1, 0, 0}, gameObject()->localEulerAngles()); }
Vec3 Camera::up() const { return rotateEuler({0, 1, 0}, gameObject()->localEulerAngles()); }
Vec3 Camera::forward() const { return rotateEuler({0, 0, 1}, gameObject()->localEulerAngles()); }

float Camera::halfHeight() const {
  // A UI camera without a size of its own maps one unit to one pixel.
  if (isUI && !(orthographicSize > 0)) return screenHeight() / 2;
  return orthographicSize;
}

float Camera::unitsPerPixel() const { return 2.0f * halfHeight() / screenHeight(); }

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  Vec3 d = world - gameObject()->position();
  float halfH = halfHeight();
  float halfW = halfH * aspect();
  // Dividing by the full view size and adding 0.5 puts the camera's centre at 0.5: with a half
  // height of 5, a point 5 units up gives 5 / 10 + 0.5 = 1, the top edge. z stays in world units.
  return {Dot(d, right()) / (2 * halfW) + 0.5f, Dot(d, up()) / (2 * halfH) + 0.5f, Dot(d, forward())};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 vp) const {
  float halfH = halfHeight();
  float halfW = halfH * aspect();
  return gameObject()->position() + right() * ((vp.x - 0.5f) * 2 * halfW) + up() * ((vp.y - 0.5f) * 2 * halfH) +
         forward() * vp.z;
}

Vec2 Camera::ScreenToViewportPoint(Vec2 s) const {
  float ox = viewport.x * static_cast<float>(Device::ScreenWidth());
  // The viewport is measured from the bottom but pixels from the top: the lower half of a
  // 1080-pixel screen starts at (1 - 0 - 0.5) * 1080 = 540.
  float oyTop = (1 - viewport.y - viewport.height) * static_cast<float>(Device::ScreenHeight());
  return {(s.x - ox) / screenWidth(), 1.0f - (s.y - oyTop) / screenHeight()};
}

Vec2 Camera::ViewportToScreenPoint(Vec2 vp) const {
  float ox = viewport.x * static_cast<float>(Device::ScreenWidth());
  float oyTop = (1 - viewport.y - viewport.height) * static_cast<float>(Device::ScreenHeight());
  return {ox + vp.x * screenWidth(), oyTop + (1.0f - vp.y) * screenHeight()};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 vp = WorldToViewportPoint(world);
  Vec2 s = ViewportToScreenPoint({vp.x, vp.y});
  return {s.x, s.y, vp.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Vec2 vp = ScreenToViewportPoint({screen.x, screen.y});
  return ViewportToWorldPoint({vp.x, vp.y, screen.z});
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  // In an orthographic view the rays are parallel, so only the origin depends on the screen point;
  // depth 0 puts it on the camera's own plane.
  return {ScreenToWorldPoint({screen.x, screen.y, 0}), forward()};
}

}  // namespace eng
