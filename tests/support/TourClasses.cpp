/*
 * Makes the test classes known to the engine by name, with the fields and methods that can be
 * reached by name, and registers a loader for ".pic" files. TestPicture reads and checks such a
 * file, and TestGuide writes a journal line for each lifecycle step or call it gets.
 */
#include "tests/support/TourClasses.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/assets/MediaLoaders.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/World.h"

using promenade::testing::TestGuide;
using promenade::testing::TestNote;
using promenade::testing::TestPicture;

REFLECT_CLASS(TestNote)
    .field("text", &TestNote::text)
    .field("number", &TestNote::number)
    .field("next", &TestNote::next)
    .field("body", &TestNote::body)
    .field("marker", &TestNote::marker);
REFLECT_CLASS(TestPicture, engine::Media);
// The explicit names keep the twins apart by their prefix.
REFLECT_CLASS_NAMED(promenade::testing::ActionTwin, "actions.TestTwin", engine::Component);
REFLECT_CLASS_NAMED(promenade::testing::TransitionTwin, "transitions.TestTwin", engine::Component);
REFLECT_CLASS(TestGuide, engine::Component)
    .field("greeting", &TestGuide::greeting)
    .field("partner", &TestGuide::partner)
    .field("target", &TestGuide::target)
    .field("note", &TestGuide::note)
    .field("picture", &TestGuide::picture)
    .field("onArrive", &TestGuide::onArrive)
    .method("Arrive", &TestGuide::Arrive)
    .method("Greet", &TestGuide::Greet);

namespace promenade::testing {

namespace {
// Its initializer does the registering during static initialization; the value itself is not read.
const bool registered = engine::RegisterMediaLoader<TestPicture>({".pic"});

std::string NameOf(const engine::Ref<TestGuide>& guide) { return guide ? guide->gameObject().name() : "none"; }
}  // namespace

void TestPicture::OnLoad(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open");
  std::ostringstream content;
  content << in.rdbuf();
  _bytes = content.str();
  // Looks for "PIC" at the very start only, so an empty file fails too. A rejected file is not
  // counted in loads.
  if (_bytes.rfind("PIC", 0) != 0) throw std::runtime_error("not a picture");
  ++loads;
}

void TestPicture::OnRelease() {
  _bytes.clear();
  ++releases;
}

void TestGuide::Note(const std::string& line) {
  // Lines read "<object>.<line>", so Greet("Ann") on an object "Guide" adds "Guide.Greet Ann". The
  // journal belongs to the World, so guides of one World share its order.
  world().State<Journal>().lines.push_back(gameObject().name() + "." + line);
}

void TestGuide::Arrive() { Note("Arrive"); }
void TestGuide::Greet(const std::string& who) { Note("Greet " + who); }
void TestGuide::Awake() { Note("Awake partner=" + NameOf(partner)); }
void TestGuide::OnEnable() { Note("OnEnable"); }
void TestGuide::Start() { Note("Start"); }

}  // namespace promenade::testing
