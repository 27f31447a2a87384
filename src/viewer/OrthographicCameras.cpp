/*
 * Replaces the base rig's response to a new field of view: orthographic size instead of camera
 * angle, with the same optional sliding.
 */
#include "src/viewer/OrthographicCameras.h"

#include "engine/reflect/Reflect.h"

namespace tavrel::plugins {

void OrthographicCameras::OnFovChanged(float value) {
  // With the default curves a field of view of 32.5, halfway between 5 and 60, gives size 2.75 and
  // distance 0.275.
  const float distance = distanceCurve.Evaluate(value), size = orthographicSizeCurve.Evaluate(value);
  for (const engine::Ref<engine::Camera>& camera : cameras) {
    if (!camera) continue;
    camera->SetOrthographicSize(size);
    UpdateDistance(*camera, distance);
  }
}

}  // namespace tavrel::plugins

using tavrel::plugins::OrthographicCameras;
REFLECT_CLASS(OrthographicCameras, tavrel::plugins::MultiCamera)
    .field("orthographicSizeCurve", &OrthographicCameras::orthographicSizeCurve);
