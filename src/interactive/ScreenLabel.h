#pragma once
// What the screen tooltips share: placing a label over a screen point on a
// canvas, and giving it its text.
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace tavrel::actions {

// Over the screen point (pixels; z, the distance in front of the camera the
// point was seen by), yOffset canvas units higher, kept inside the canvas.
// A point behind the camera hides the label until it comes round again.
void PlaceScreenLabel(engine::GameObject& label, engine::ui::Canvas& canvas, const engine::Vector3& screenPoint,
                      float yOffset);

// The first UI text of the label shows the text; with adjustSize its width
// becomes the text's advance plus 20 (the label's own width too) and a child
// "background" takes the text's size. A label without a text stays as its template made it.
void SetScreenLabelText(engine::GameObject& label, const std::string& text, bool adjustSize);

}  // namespace tavrel::actions
