/*
 * Checks contents, groups of contents and the variables that hold them, using objects built in
 * memory. A typical test puts a content into a variable, reads its title, texts or attached asset
 * through that variable, and then looks in the log for the errors this should or should not have
 * caused. The current audience and the record of seen contents are reached through static calls
 * and start afresh with a new World. Errors name the variable or the content's id, so the names
 * given here reappear in the expected messages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/data/Content.h"
#include "src/data/ContentGroup.h"
#include "src/data/ContentGroupVariable.h"
#include "src/data/ContentVariable.h"
#include "src/data/Event.h"
#include "src/data/Panorama.h"
#include "src/data/QuizGame.h"
#include "tests/data/DataFixture.h"

namespace promenade {
namespace {

using testing::DataTest;
using Audience = Content::Audience;
using Type = Content::ContentType;

// Gives each test a POI with a panorama attached, and an empty variable to put it in.
class ContentTest : public DataTest {
 protected:
  // The body runs once all members exist, so poi can refer to panorama although panorama is
  // declared after it.
  ContentTest() {
    poi.id = "poi-1";
    // Not 0, so that an index read from this content can be told from the default that an empty
    // variable returns.
    poi.index = 4;
    poi._localizedTitle.SetDefault("Le pont");
    poi._localizedAdultText.SetDefault("Construit en 1578.");
    poi._localizedAsset.SetDefault(engine::Ref<engine::Object>(panorama));
    // Appears in the error text when the variable is read while empty.
    current.SetName("CurrentPOI");
  }

  Content poi;
  Panorama panorama;
  ContentVariable current;
};

// A missing children's text reads as no text, while a missing children's asset gives the adult one
// until a children's asset is set.
TEST_F(ContentTest, TheAudienceChoosesTextAndAssetWithFallbackOnlyForTheAsset) {
  Sprite adultPicture(engine::Image(1, 1, 4)), childPicture(engine::Image(1, 1, 4));
  Content image;
  image._localizedAdultText.SetDefault("Pour les grands");
  image._localizedAsset.SetDefault(engine::Ref<engine::Object>(adultPicture));
  EXPECT_EQ(Content::CurrentAudience(), Audience::ADULT);
  EXPECT_EQ(image.CurrentAudienceText(), "Pour les grands");

  // The audience is set on the class, not on one content, so the same image gives other answers
  // from here on.
  Content::SetCurrentAudience(Audience::CHILD);
  EXPECT_EQ(image.CurrentAudienceText(), std::nullopt) << "no fallback to the adult text";
  EXPECT_EQ(image.CurrentAudienceAsset().get(), &adultPicture) << "no children's asset: the adult one";
  image._localizedChildrenAsset.SetDefault(engine::Ref<engine::Object>(childPicture));
  EXPECT_EQ(image.CurrentAudienceAsset().get(), &childPicture);
}

TEST_F(ContentTest, RemembersSeenContentsByIdentityUntilReset) {
  Content other;
  Content::SetContentSeen(poi);
  // Marking a content twice does no harm: one reset still clears it.
  Content::SetContentSeen(poi);
  EXPECT_TRUE(Content::IsContentSeen(poi));
  EXPECT_FALSE(Content::IsContentSeen(other));
  Content::ResetSeenContent();
  EXPECT_FALSE(Content::IsContentSeen(poi));
}

// Uses no fixture because it creates its own worlds, one after the other. The content outlives the
// first world, so the final check shows that the record went with the world and not with the
// content.
TEST(ContentStatics, ANewWorldStartsWithAdultsAndNothingSeen) {
  Content poi;
  {
    engine::World world;
    Content::SetCurrentAudience(Audience::CHILD);
    Content::SetContentSeen(poi);
  }
  engine::World world;
  EXPECT_EQ(Content::CurrentAudience(), Audience::ADULT);
  EXPECT_FALSE(Content::IsContentSeen(poi));
}

TEST_F(ContentTest, GroupsIndexAndCountTheirContents) {
  Content first, second, audio;
  first.type = second.type = Type::IMAGE;
  audio.type = Type::AUDIO;
  ContentGroup group;
  group._contentList = {first, audio, second};
  EXPECT_EQ(group.Size(), 3);
  EXPECT_EQ(group.CountType(Type::IMAGE), 2);
  EXPECT_EQ(group[1].get(), &audio);
  // Valid indices are 0 to 2. Both the first index past the end and a negative one must throw
  // instead of reading outside the list.
  EXPECT_THROW(group[3], std::out_of_range);
  EXPECT_THROW(group[-1], std::out_of_range);
  std::vector<const Content*> order;
  // Iteration keeps the order of the list and does not group by type.
  for (const auto& content : group) order.push_back(content.get());
  EXPECT_EQ(order, (std::vector<const Content*>{&first, &audio, &second}));
}

TEST_F(ContentTest, ReadsTheHeldContent) {
  current.SetValue(poi);
  EXPECT_EQ(current.ContentIndex(), 4);
  EXPECT_EQ(current.ContentTitle(), "Le pont");
  EXPECT_EQ(current.ContentAdultText(), "Construit en 1578.");
  EXPECT_EQ(current.ContentChildrenText(), std::nullopt);
  EXPECT_EQ(current.AttachedPanorama().get(), &panorama);
  EXPECT_TRUE(log.entries().empty());
}

// Each of the four accessors logs its own error, hence four equal lines, and still returns a
// default instead of failing.
TEST_F(ContentTest, DirectAccessorsWithoutContentReportTheVariableAndGiveDefaults) {
  EXPECT_EQ(current.ContentIndex(), 0);
  EXPECT_EQ(current.ContentTitle(), std::nullopt);
  EXPECT_EQ(current.ContentAdultText(), std::nullopt);
  EXPECT_EQ(current.ContentChildrenText(), std::nullopt);
  EXPECT_EQ(log.Lines(engine::LogLevel::Error),
            std::vector<std::string>(4, "ContentVariable : CurrentPOI holds no content"));
}

// An empty variable gives no asset and no message here, unlike the direct accessors.
TEST_F(ContentTest, AttachedAssetsOfAnotherKindAreReportedAndReadAsNone) {
  EXPECT_FALSE(current.AttachedPanorama()) << "nothing held: none";
  EXPECT_TRUE(log.entries().empty()) << "and no message";

  Sprite picture(engine::Image(1, 1, 4));
  poi._localizedAsset.SetDefault(engine::Ref<engine::Object>(picture));
  current.SetValue(poi);
  EXPECT_FALSE(current.AttachedPanorama());
  EXPECT_EQ(current.AttachedSprite().get(), &picture);
  EXPECT_FALSE(current.AttachedGame());
  // A content with no asset at all is reported like one of the wrong kind, which gives the third
  // message. The successful AttachedSprite call adds none.
  poi._localizedAsset.SetDefault({});
  EXPECT_EQ(current.AttachedText(), std::nullopt);
  EXPECT_EQ(log.Lines(engine::LogLevel::Error),
            (std::vector<std::string>{"ContentVariable : Asset attached to poi-1 isn't of type Panorama",
                                      "ContentVariable : Asset attached to poi-1 isn't of type QuizGame",
                                      "ContentVariable : Asset attached to poi-1 isn't of type TextAsset"}));
}

TEST_F(ContentTest, AGroupVariableTakesTheGroupAttachedToTheContentOfAnotherVariable) {
  ContentGroup group;
  Content hotspot;
  hotspot.id = "hs-fontaine";
  hotspot._localizedAsset.SetDefault(engine::Ref<engine::Object>(group));
  Event changed;
  changed.SetName("OnGroupChanged");
  // With debug on, the event logs an Info line when raised, which is how the test counts the
  // changes.
  changed.debug = true;
  ContentGroupVariable currentGroup;
  currentGroup.SetOnValueChanged(engine::Ref<Event>(changed));

  current.SetValue(hotspot);
  currentGroup.SetValueFromAttachedGroup(&current);
  EXPECT_EQ(currentGroup.Value().get(), &group);

  current.SetValue(poi);  // its asset is a panorama: the group variable is emptied, the fault named
  currentGroup.SetValueFromAttachedGroup(&current);
  EXPECT_FALSE(currentGroup.Value());
  currentGroup.SetValueFromAttachedGroup(nullptr);  // a reference that is gone changes nothing
  // Two raises: one when the group was taken and one when the variable was emptied. The call with
  // a null pointer adds no third.
  EXPECT_EQ(log.Lines(engine::LogLevel::Info), std::vector<std::string>(2, "Event OnGroupChanged raised"));
  EXPECT_EQ(log.Lines(engine::LogLevel::Error),
            std::vector<std::string>{"ContentVariable : Asset attached to poi-1 isn't of type ContentGroup"});
}

TEST_F(ContentTest, NormalisesAllFiveTranslatedFields) {
  // With two languages available each field must end up with two entries, even the children's
  // fields, for which nothing was set. Texts and assets have different types, so they need a loop
  // each.
  localization._availableLanguages = {Language::FRENCH, Language::GERMAN};
  poi.UpdateAvailableLanguages();
  for (auto* field : {&poi._localizedTitle, &poi._localizedAdultText, &poi._localizedChildrenText})
    EXPECT_EQ(field->translations().size(), 2u);
  for (auto* field : {&poi._localizedAsset, &poi._localizedChildrenAsset})
    EXPECT_EQ(field->translations().size(), 2u);
  EXPECT_EQ(poi._localizedTitle.Default(), "Le pont");
}

}  // namespace
}  // namespace promenade
