// The audio guide as a scene wires it: the player view and the AudioMaster
// meet only through the current-audio and playback-time variables and the
// play, pause and seek events, each reaching the master through an
// EventListener. Tones are generated; playback follows the frame clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "src/data/ContentGroupVariable.h"
#include "src/data/ContentVariable.h"
#include "src/data/Event.h"
#include "src/data/EventListener.h"
#include "src/data/FloatVariable.h"
#include "src/ui/AudioMaster.h"
#include "src/ui/UIAudioPlayerView.h"
#include "tests/support/AudioTone.h"
#include "tests/ui/ViewTest.h"

namespace promenade {
namespace {

using engine::LogLevel;
using testing::Tone;
using testing::ViewTest;

// Wires a master and a player view that share only variables and events, then lets tests drive the
// view and read the results from the audio source. Tests start with Open, which fills the
// variables and resets the view, and then step frames to let playback run.
class AudioGuideTest : public ViewTest {
 protected:
  AudioGuideTest() {
    // Setting the variable raises this event, which is how a new track reaches the master's
    // SetCurrentAudioClip below.
    currentAudio.SetOnValueChanged(engine::Ref<Event>(&currentAudioChanged));
    engine::GameObject& masterObject = world.CreateGameObject("AudioMaster");
    source = &masterObject.AddComponent<engine::AudioSource>();
    master = &masterObject.AddComponent<AudioMaster>();
    master->_currentAudioVariable = &currentAudio;
    master->_currentAudioPlaybackTimeVariable = &playbackTime;
    Listen(currentAudioChanged, "SetCurrentAudioClip");
    Listen(playEvent, "Play");
    Listen(pauseEvent, "Pause");
    Listen(seekEvent, "ReadPlaybackTimeFromVariable");
    // Counts raised events, not audible playback, so a test can tell a request to play from a
    // source that plays.
    Count(playEvent, plays);
    Count(seekEvent, seeks);
    BuildPlayer();
  }

  // A listener registers when it becomes active, so it is set up inactive.
  EventListener& ListenerOf(Event& event, const std::string& name) {
    engine::GameObject& object = world.CreateGameObject(name, nullptr, false);
    auto& listener = object.AddComponent<EventListener>();
    listener.listenedEvent = &event;
    // Still inactive: the caller fills in the response first and then activates the object.
    return listener;
  }
  void Listen(Event& event, const std::string& method) {
    EventListener& listener = ListenerOf(event, method + "Listener");
    // The method is found by its name, so the strings given to Listen must match the names the
    // master's methods are known by.
    listener.response.AddPersistentCall(*master, method);
    listener.gameObject().SetActive(true);
  }
  void Count(Event& event, int& count) {
    EventListener& listener = ListenerOf(event, "Counter");
    // Holds the counter by reference, so pass a fixture member and not a local that ends before
    // the listener.
    listener.response.AddListener([&count] { ++count; });
    listener.gameObject().SetActive(true);
  }

  void BuildPlayer() {
    view = &HiddenView<UIAudioPlayerView>("Player");
    engine::Transform& root = view->transform();
    view->_audioPlayEvent = &playEvent;
    view->_audioPauseEvent = &pauseEvent;
    view->_playbackTimeUserInputEvent = &seekEvent;
    view->_currentAudioVariable = &currentAudio;
    view->_currentContentGroupVariable = &group;
    view->_currentAudioPlaybackTimeVariable = &playbackTime;
    slider = &Rect("Seek", {400, 100}, {600, 20}, &root).gameObject().AddComponent<engine::ui::Slider>();
    // Slider moves made by the view itself arrive here as well as those of a test, so the view has
    // to tell playback progress from a seek.
    slider->onValueChanged.AddPersistentCall(*view, "SetPlaybackTimeValue");
    view->_slider = slider;
    view->_clipNameText = &Rect("Name", {400, 150}, {600, 40}, &root).gameObject().AddComponent<engine::ui::Text>();
    view->_playButton = &ButtonOn("Play", root);
    view->_pauseButton = &ButtonOn("Pause", root);
    view->_nextButton = &ButtonOn("Next", root);
    view->_previousButton = &ButtonOn("Previous", root);
  }
  engine::ui::Button& ButtonOn(const std::string& name, engine::Transform& root) {
    // The buttons lie on top of each other, which does no harm as the tests call the view's
    // methods and never click.
    return Rect(name, {0, 0}, {40, 40}, &root).gameObject().AddComponent<engine::ui::Button>();
  }

  Content& Audio(const std::string& id, float seconds) {
    Content& content = MakeContent(id, Type::AUDIO);
    // The World owns the clip; the content only refers to it.
    content.SetAttachedAsset(engine::Ref<engine::Object>(&world.Own(testing::ToneClip(Tone{.seconds = seconds}, id))));
    return content;
  }
  engine::AudioClip* ClipOf(const Content& content) {
    // Null when the attached asset is missing or is not an audio clip.
    return dynamic_cast<engine::AudioClip*>(content.AttachedAsset().get());
  }
  // Opens the player on the group with `current` as the current audio content.
  void Open(ContentGroup& members, Content* current) {
    // Both variables are set before the reset, which builds the play list from them. Setting the
    // current audio also tells the master at once, before the view has chosen its track.
    group.SetValue(&members);
    currentAudio.SetValue(current);
    view->ResetAudioPlayer();
  }
  // Text, A, image, B, C.
  ContentGroup& MixedGroup() {
    // Each track has its own length, so the slider's maximum shows which clip is loaded. With the
    // text and image between them, B is at 3 in the group but at 1 in the play list.
    a = &Audio("A", 2);
    b = &Audio("B", 3);
    c = &Audio("C", 4);
    return MakeGroup({&MakeContent("intro", Type::TEXT), a, &MakeContent("photo", Type::IMAGE), b, c});
  }

  bool PlayShown() const { return view->_playButton->gameObject().activeSelf(); }
  bool PauseShown() const { return view->_pauseButton->gameObject().activeSelf(); }
  std::string Label() const { return view->_clipNameText->text(); }
  std::vector<Content*> PlayList() const {
    std::vector<Content*> list;
    for (const auto& content : view->audioContent()) list.push_back(content.get());
    return list;
  }

  Event currentAudioChanged, playEvent, pauseEvent, seekEvent;
  ContentVariable currentAudio;
  ContentGroupVariable group;
  FloatVariable playbackTime;
  engine::AudioSource* source = nullptr;
  AudioMaster* master = nullptr;
  UIAudioPlayerView* view = nullptr;
  engine::ui::Slider* slider = nullptr;
  // Null until MixedGroup has run.
  Content *a = nullptr, *b = nullptr, *c = nullptr;
  int plays = 0;
  int seeks = 0;
};

TEST_F(AudioGuideTest, ThePlayListIsTheGroupsAudioInOrderStartingAtTheCurrentOne) {
  ContentGroup& members = MixedGroup();
  Open(members, b);
  EXPECT_EQ(PlayList(), (std::vector<Content*>{a, b, c}));
  EXPECT_EQ(view->currentIndex(), 1);
  EXPECT_EQ(view->CurrentAudio().get(), b);
  // The label counts from one while currentIndex counts from zero, so index 1 of three tracks
  // reads 2/3.
  EXPECT_EQ(Label(), "B (2/3)");
  EXPECT_TRUE(view->_nextButton->interactable());
  EXPECT_TRUE(view->_previousButton->interactable());
  EXPECT_EQ(currentAudio.Value().get(), b);
  EXPECT_EQ(master->currentClip().get(), ClipOf(*b)) << "the change event reaches the master";
  EXPECT_EQ(source->clip().get(), ClipOf(*b));
  EXPECT_FLOAT_EQ(slider->maxValue(), 3);
  EXPECT_TRUE(PlayShown()) << "the player opens paused";
  EXPECT_FALSE(PauseShown());
  EXPECT_EQ(plays, 0);
}

TEST_F(AudioGuideTest, ContentOutsideTheGroupStartsTheListAtItsFirstTrack) {
  ContentGroup& members = MixedGroup();
  // This content is in no group, so the view falls back to index 0, where there is no previous
  // track.
  Open(members, &Audio("elsewhere", 1));
  EXPECT_EQ(view->CurrentAudio().get(), a);
  EXPECT_EQ(Label(), "A (1/3)");
  EXPECT_FALSE(view->_previousButton->interactable());
}

TEST_F(AudioGuideTest, NextAndPreviousStopAtTheEndsAndAlwaysPlay) {
  struct Case {
    const char* name;
    int start;  // index into A, B, C
    bool next;
    int track;
    bool nextInteractable, previousInteractable;
  } cases[] = {
      {"Previous at the first track", 0, false, 0, true, false},
      {"Next at the last track", 2, true, 2, false, true},
      {"Next from the first", 0, true, 1, true, true},
      {"Previous from the last", 2, false, 1, true, true},
  };
  ContentGroup& members = MixedGroup();
  const std::vector<Content*> tracks{a, b, c};
  // Here c is the case and hides the fixture's track c, so tracks are taken from the vector filled
  // before the loop.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(members, tracks[static_cast<std::size_t>(c.start)]);
    // All cases run in one World, so plays from earlier rounds have to be cleared.
    plays = 0;
    c.next ? view->Next() : view->Previous();
    EXPECT_EQ(view->CurrentAudio().get(), tracks[static_cast<std::size_t>(c.track)]);
    EXPECT_EQ(currentAudio.Value().get(), tracks[static_cast<std::size_t>(c.track)]);
    EXPECT_EQ(view->_nextButton->interactable(), c.nextInteractable);
    EXPECT_EQ(view->_previousButton->interactable(), c.previousInteractable);
    // One play event goes out even at an end, where the track does not change.
    EXPECT_EQ(plays, 1);
    EXPECT_TRUE(PauseShown());
    EXPECT_FALSE(PlayShown());
    // Playback starts a frame after the request, so one frame would be too few to see it.
    Step(2);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip().get(), ClipOf(*tracks[static_cast<std::size_t>(c.track)]));
  }
}

TEST_F(AudioGuideTest, PlaybackTimeIsPublishedEveryFrameAndPauseHoldsIt) {
  Open(MakeGroup({&Audio("long", 2)}), nullptr);
  view->Play();
  StepSeconds(1);
  // One second is 60 frames, of which the first does not play, so about 59/60 is expected. The
  // tolerance is one frame and a little for rounding.
  EXPECT_NEAR(playbackTime.Value(), 1, kFrame * 1.01f) << "playback starts on the frame after Play";
  EXPECT_NEAR(slider->value(), playbackTime.Value(), kFrame * 1.01f) << "the slider follows the variable";
  view->Pause();
  EXPECT_TRUE(PlayShown());
  // Lets the pause take effect before the time is sampled; the ten frames after that must not
  // change it.
  Step(3);
  const float paused = playbackTime.Value();
  Step(10);
  EXPECT_FLOAT_EQ(playbackTime.Value(), paused);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(seeks, 0) << "the view's own moves of the slider are no seeks";
}

TEST_F(AudioGuideTest, OnlySliderMovesOfMoreThanOneSecondSeek) {
  struct Case {
    float move;
    // A move of exactly 1.0 does not seek, so the limit itself is excluded. The negative case
    // shows that only the size of the move counts.
    bool seeks;
  } cases[] = {{0.8f, false}, {1.0f, false}, {1.5f, true}, {-1.5f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.move);
    // Ten seconds leave room for three seconds of playback and a jump of 1.5 without reaching the
    // end.
    Open(MakeGroup({&Audio("track", 10)}), nullptr);
    view->Play();
    StepSeconds(3);
    // Cleared just before the move, so only the event raised by this move is counted.
    seeks = 0;
    const float before = playbackTime.Value();
    slider->SetValue(before + c.move);  // as a drag of the slider
    EXPECT_EQ(seeks, c.seeks ? 1 : 0);
    Step();
    // The step after the move plays one more frame in either case. From about 2.98, a move of 1.5
    // ends near 4.5, while a move of 0.8 is ignored and ends near 3.0.
    const float expected = c.seeks ? before + c.move + kFrame : before + kFrame;
    EXPECT_NEAR(source->time(), expected, kFrame * 1.01f);
  }
}

TEST_F(AudioGuideTest, TheSliderSpansTheClipsLength) {
  Content& lecture = MakeContent("lecture", Type::AUDIO);
  lecture.SetAttachedAsset(
      engine::Ref<engine::Object>(&world.Own(testing::ToneClip(Tone{.seconds = 95.5f, .frequency = 8000}))));
  Open(MakeGroup({&lecture}), &lecture);
  EXPECT_FLOAT_EQ(slider->minValue(), 0);
  // The half second shows that the length is not rounded to whole seconds.
  EXPECT_FLOAT_EQ(slider->maxValue(), 95.5f);
  EXPECT_FLOAT_EQ(slider->value(), 0);
}

TEST_F(AudioGuideTest, PlaybackFallingBackToZeroShowsThePlayButton) {
  Open(MakeGroup({&Audio("short", 1)}), nullptr);
  view->Play();
  // Half a second is the middle of the one-second clip; the further second below carries playback
  // past its end.
  StepSeconds(0.5f);
  EXPECT_TRUE(PauseShown());
  EXPECT_GT(slider->value(), 0);
  StepSeconds(1);
  EXPECT_FALSE(source->isPlaying()) << "the clip has ended";
  // At the end the time drops back to 0, and the view takes that as stopped although nobody called
  // Pause.
  EXPECT_FLOAT_EQ(playbackTime.Value(), 0);
  EXPECT_TRUE(PlayShown());
  EXPECT_FALSE(PauseShown());
  EXPECT_FLOAT_EQ(slider->value(), 0);
}

TEST_F(AudioGuideTest, ATrackWithoutClipIsReportedAndKeepsTheShownTrack) {
  ContentGroup& members = MixedGroup();
  // Added before Open, which reads the group. The list then has four tracks, with C at 2 and the
  // silent one last at 3.
  members._contentList.emplace_back(&MakeContent("silent", Type::AUDIO, "Silence"));
  Open(members, c);
  view->Next();
  // The message names the content by its id, "silent", and not by its title.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "AudioPlayerView : Audio content silent doesn't have an AudioClip attached"));
  EXPECT_EQ(view->currentIndex(), 3) << "the index moved to the track";
  EXPECT_FALSE(view->_nextButton->interactable());
  // Only the index and the buttons moved on: label, current audio and slider length still belong
  // to C, which is why the label says 3 while the index is 3 counted from zero.
  EXPECT_EQ(Label(), "C (3/4)");
  EXPECT_EQ(currentAudio.Value().get(), c);
  EXPECT_FLOAT_EQ(slider->maxValue(), 4);
}

TEST_F(AudioGuideTest, AGroupWithoutAudioGivesAnEmptyPausedPlayer) {
  Open(MakeGroup({&MakeContent("intro", Type::TEXT)}), nullptr);
  EXPECT_TRUE(view->audioContent().empty());
  EXPECT_FALSE(view->CurrentAudio());
  EXPECT_TRUE(PlayShown());
  // With no track to move to, Next must neither fail nor set a current audio.
  view->Next();
  EXPECT_EQ(plays, 1) << "the play event still goes out";
  EXPECT_FALSE(currentAudio.Value());
  // No group at all has to give the same empty player as a group without audio.
  group.SetValue({});
  view->ResetAudioPlayer();
  EXPECT_TRUE(view->audioContent().empty());
  EXPECT_FLOAT_EQ(slider->value(), 0);
}

TEST_F(AudioGuideTest, AMasterWithoutItsVariableSaysSoAndStaysStopped) {
  Open(MakeGroup({&Audio("track", 5)}), nullptr);
  view->Play();
  // Gets playback going first, so that the last check sees the master stop a source that was
  // playing.
  Step(5);
  master->_currentAudioVariable = {};
  // Called directly, since no change event is raised by taking the variable away from the master.
  master->SetCurrentAudioClip();
  EXPECT_TRUE(log.Contains(LogLevel::Info, "AudioMaster : Current Audio Clip Variable is not assigned"));
  EXPECT_FALSE(source->isPlaying());
}

}  // namespace
}  // namespace promenade
