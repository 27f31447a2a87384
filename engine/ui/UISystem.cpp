/*
 * Keeps a World's root canvases laid out. UpdateLayout runs from the Layout frame hook and on each
 * screen change, fitting the enabled root canvases to the screen and then rebuilding the layout
 * below them. The hook also notes its frame number, which tells LaidOutForThisRender that a second
 * pass can be skipped.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

UISystem::UISystem(World& world)
    : _world(world),
      _layoutHook(world.AddFrameHook(FramePhase::Layout,
                                     [this] {
                                       UpdateLayout();
                                       _laidOutForFrame = _world.frameCount();
                                     })),
      _screen(Screen::Of(world)),
      _screenChanged(_screen.changed.Add([this] { UpdateLayout(); })) {}

// The screen, made before this, is dropped after it.
UISystem::~UISystem() {
  _world.RemoveFrameHook(_layoutHook);
  _screen.changed.Remove(_screenChanged);
}

UISystem& UISystem::Of(World& world) { return world.State<UISystem>(); }

std::vector<Canvas*> UISystem::RootCanvases() const {
  std::vector<Canvas*> roots;
  for (Canvas* canvas : _world.FindObjectsOfType<Canvas>())
    if (canvas->enabled() && canvas->isRootCanvas()) roots.push_back(canvas);
  // Stable, so canvases with equal sortingOrder stay in the order they were found: orders 1, 0, 1
  // give the second, first, third.
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return roots;
}

bool UISystem::LaidOutForThisRender() const { return _world.rendering() && _laidOutForFrame == _world.frameCount(); }

void UISystem::UpdateLayout() {
  Vector2 size(static_cast<float>(_screen.width()), static_cast<float>(_screen.height()));
  for (Canvas* canvas : RootCanvases()) {
    canvas->LayOut(size);
    // Comes after LayOut, so the groups are rebuilt in a canvas already fitted to the screen.
    if (RectTransform* rect = canvas->rectTransform()) LayoutUtility::ForceRebuildLayoutImmediate(*rect);
  }
}

}  // namespace engine::ui
