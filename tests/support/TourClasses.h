#pragma once
// Small registered classes for tests of tour loading: a data asset, a media
// type and a component that notes its lifecycle in a per-World journal.
#include <string>
#include <vector>

#include "engine/assets/Media.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Ref.h"
#include "engine/events/Response.h"
#include "engine/scene/Component.h"

namespace promenade::testing {

// Lines noted by TestGuide components of one World, in order.
struct Journal {
  std::vector<std::string> lines;
};

class TestNote : public engine::Object {
 public:
  std::string text;
  int number = 0;
  engine::Ref<TestNote> next;
  engine::Ref<engine::TextAsset> body;
  engine::Ref<engine::GameObject> marker;
};

// A medium of ".pic" files that counts its loads and releases.
class TestPicture : public engine::Media {
 public:
  TestPicture() = default;
  const std::string& bytes() const { return _bytes; }
  int loads = 0;
  int releases = 0;

 protected:
  void OnLoad(const std::filesystem::path& file) override;
  void OnRelease() override;

 private:
  std::string _bytes;
};

// Two components sharing a name in two roles, registered as
// "actions.TestTwin" and "transitions.TestTwin".
class ActionTwin : public engine::Component {};
class TransitionTwin : public engine::Component {};

class TestGuide : public engine::Component {
 public:
  std::string greeting;
  engine::Ref<TestGuide> partner;
  engine::Ref<engine::GameObject> target;
  engine::Ref<TestNote> note;
  engine::Ref<TestPicture> picture;
  engine::Response<> onArrive;

  void Arrive();
  void Greet(const std::string& who);

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;

 private:
  void Note(const std::string& line);
};

}  // namespace promenade::testing
