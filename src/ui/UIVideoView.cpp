/*
 * Copies the player's state onto the screen in each Update and sends seeks the other way, from the
 * bar to the player. No playback state is kept here, so the display catches up by itself however
 * playback was changed. Each widget is optional, but without a player nothing is updated.
 */
#include "src/ui/UIVideoView.h"

#include <cmath>

#include "engine/reflect/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"

namespace promenade {

namespace {
// Rounds down to whole seconds and treats negative times as zero: 65.9 becomes "1:05". Minutes are
// not split into hours, so 3600 becomes "60:00".
std::string Clock(float seconds) {
  const int whole = static_cast<int>(std::floor(std::max(seconds, 0.0f)));
  const int rest = whole % 60;
  return std::to_string(whole / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}
}  // namespace

std::string UIVideoView::TimeText(float time, float length) { return Clock(time) + " / " + Clock(length); }

void UIVideoView::SeekFraction(float fraction) {
  if (engine::VideoPlayer* player = _player.get()) player->SeekFraction(fraction);
}

void UIVideoView::Update() {
  const engine::VideoPlayer* player = _player.get();
  if (!player) return;
  const float length = player->length();
  // A length of zero would divide by zero, so the bar then stays at its start.
  if (engine::ui::Slider* bar = _seekBar.get()) bar->SetValueWithoutNotify(length > 0 ? player->time() / length : 0);
  if (engine::ui::Text* text = _timeText.get()) text->SetText(TimeText(player->time(), length));
  if (engine::GameObject* pause = _pauseMark.get()) pause->SetActive(player->isPlaying());
  if (engine::GameObject* play = _playMark.get()) play->SetActive(!player->isPlaying());
}

}  // namespace promenade

using promenade::UIVideoView;
REFLECT_CLASS(UIVideoView, promenade::UIView)
    .field("_player", &UIVideoView::_player)
    .field("_seekBar", &UIVideoView::_seekBar)
    .field("_timeText", &UIVideoView::_timeText)
    .field("_pauseMark", &UIVideoView::_pauseMark)
    .field("_playMark", &UIVideoView::_playMark)
    .method("SeekFraction", &UIVideoView::SeekFraction);
