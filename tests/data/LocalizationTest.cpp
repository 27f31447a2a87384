/*
 * These tests cover the language settings and the values that depend on them. The settings hold
 * the offered languages and the current one; localized values look up the current language and
 * fall back to French, and scene components redraw when a change is announced. The fixture
 * registers settings that offer French and English, so a test wanting another language must add it
 * before switching. Most checks change the language and then read a value, a component or the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/data/LocalizedImage.h"
#include "src/data/LocalizedText.h"
#include "src/data/Localized.h"
#include "tests/data/DataFixture.h"

namespace promenade {
namespace {

using testing::DataTest;
using Language = Localization::Language;
using Strings = Localized<std::string>;

class LocalizationTest : public DataTest {};

TEST_F(LocalizationTest, IsFoundWithoutAReferenceAndCached) {
  EXPECT_EQ(Localization::Instance().get(), &localization);
  // A second settings asset in the same store must not displace the one already found.
  Localization second;
  engine::AssetStore::Of(world).AddRunTime(second);
  EXPECT_EQ(Localization::Instance().get(), &localization);
  // Nobody has chosen a language yet, so this is the starting value.
  EXPECT_EQ(Localization::CurrentLanguage(), Language::FRENCH);
}

// Uses a bare world instead of the fixture, so the store holds no settings. Asking for the list
// gives null, while asking for the current language throws.
TEST(LocalizationWithoutAsset, HasNoLanguagesAndNoCurrentLanguage) {
  engine::World world;
  EXPECT_EQ(Localization::AvailableLanguages(), nullptr);
  EXPECT_THROW(Localization::CurrentLanguage(), engine::NullReferenceError);
  Strings title;
  title.SetDefault("Pont");
  title.UpdateAvailableLanguages();
  EXPECT_EQ(title.translations().size(), 1u) << "normalising without settings does nothing";
}

TEST_F(LocalizationTest, FallsBackToFrenchOnNoneButNotOnEmpty) {
  Strings title;
  // Three states are told apart here: an entry holding no value, an entry holding an empty string,
  // and no entry. The first and the last fall back to French; an empty string counts as a
  // translation and is shown as it is.
  title.translations() = {{Language::FRENCH, "Le pont"}, {Language::ENGLISH, std::nullopt}};
  localization.SetCurrentLanguage(Language::ENGLISH);
  EXPECT_EQ(title.CurrentTranslation(), "Le pont");
  title.translations()[Language::ENGLISH] = "";
  EXPECT_EQ(title.CurrentTranslation(), "");
  title.translations().erase(Language::ENGLISH);
  EXPECT_EQ(title.CurrentTranslation(), "Le pont") << "data never normalised reads like none";
}

TEST_F(LocalizationTest, SettingTheCurrentTranslationWritesOnlyTheCurrentLanguage) {
  // Spanish has to be offered first, otherwise the switch below would be refused and the text
  // would be written under French.
  localization._availableLanguages.insert(Language::SPANISH);
  localization.SetCurrentLanguage(Language::SPANISH);
  Strings title;
  title.SetDefault("Le pont");
  title.SetCurrentTranslation("El puente");
  EXPECT_EQ(title.Default(), "Le pont");
  EXPECT_EQ(title.translations().at(Language::SPANISH), "El puente");
}

TEST_F(LocalizationTest, NormalisingKeepsOneEntryPerAvailableLanguage) {
  Strings title;
  title.translations() = {{Language::FRENCH, "Le pont"}, {Language::GERMAN, "Die Brücke"}};
  title.UpdateAvailableLanguages();
  // German is dropped with its text because it is not offered, and English gains an entry without
  // a value, so it still reads as French.
  EXPECT_EQ(title.translations(), (Strings::Translations{{Language::FRENCH, "Le pont"}, {Language::ENGLISH, std::nullopt}}));
}

TEST_F(LocalizationTest, ChangesLanguageOnlyToAnOfferedOtherOneAndTellsSubscribersInOrder) {
  std::vector<int> calls;
  Localization::OnCurrentLanguageChanged().Add([&] { calls.push_back(1); });
  Localization::OnCurrentLanguageChanged().Add([&] { calls.push_back(2); });
  localization.SetCurrentLanguage(Language::ENGLISH);
  // Neither a repeat of the current language nor one that is not offered reaches the subscribers.
  // The repeat is silent, the refused one logs an error and leaves English current.
  localization.SetCurrentLanguage(Language::ENGLISH);
  localization.SetCurrentLanguage(Language::ITALIAN);
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  EXPECT_EQ(Localization::CurrentLanguage(), Language::ENGLISH);
  EXPECT_EQ(log.Lines(engine::LogLevel::Error),
            std::vector<std::string>{"Localization : can't change current language to ITALIAN because it's not available."});
}

TEST_F(LocalizationTest, UpdatingTheAvailableLanguagesAlwaysOffersFrench) {
  int told = 0;
  Localization::OnAvailableLanguagesChanged().Add([&] { ++told; });
  // French is left out on purpose: the update must put it back beside German and tell subscribers
  // once.
  localization._availableLanguages = {Language::GERMAN};
  localization.UpdateAvailableLanguages();
  EXPECT_EQ(localization._availableLanguages, (std::set<Language>{Language::FRENCH, Language::GERMAN}));
  EXPECT_EQ(told, 1);
}

TEST_F(LocalizationTest, LocalizedTextFollowsLanguageChangesOnlyWhileActive) {
  auto& screen = world.CreateGameObject("Screen");
  // The label starts inactive so that its translations are filled in before the component first
  // wakes, which is when they are normalised.
  auto& label = world.CreateGameObject("Title", &screen.transform(), false);
  auto& text = label.AddComponent<TextLabel>();
  auto& localized = label.AddComponent<LocalizedText>();
  localized._text.translations() = {{Language::FRENCH, "Bonjour"}, {Language::GERMAN, "Hallo"}};
  label.SetActive(true);
  // French stays, German goes and English is added without a value, which makes two entries again.
  EXPECT_EQ(localized._text.translations().size(), 2u);
  EXPECT_FALSE(localized._text.translations().contains(Language::GERMAN)) << "normalised when created";
  Step();
  EXPECT_EQ(text.text(), "Bonjour");
  localized._text.translations()[Language::ENGLISH] = "Hello";
  // Deactivating the parent is enough to deactivate the label below it and detach it from language
  // changes.
  screen.SetActive(false);
  localization.SetCurrentLanguage(Language::ENGLISH);
  screen.SetActive(true);
  Step();
  EXPECT_EQ(text.text(), "Bonjour") << "inactive during the change, and activation does not refresh";
  // English is already current, so setting it again would announce nothing. Going through French
  // produces a real change that the active label hears.
  localization.SetCurrentLanguage(Language::FRENCH);
  localization.SetCurrentLanguage(Language::ENGLISH);
  EXPECT_EQ(text.text(), "Hello");
}

TEST_F(LocalizationTest, LocalizedImageShowsTheSpriteOfTheCurrentLanguage) {
  Sprite french, english;
  auto& object = world.CreateGameObject("Flag", nullptr, false);
  auto& image = object.AddComponent<Image>();
  auto& localized = object.AddComponent<LocalizedImage>();
  localized._sprite.translations() = {{Language::FRENCH, french}, {Language::ENGLISH, english}};
  object.SetActive(true);
  Step();
  EXPECT_EQ(image.sprite().get(), &french);
  localization.SetCurrentLanguage(Language::ENGLISH);
  // No frame step lies between the change and this check: the sprite is replaced while the change
  // is being announced.
  EXPECT_EQ(image.sprite().get(), &english);
}

TEST_F(LocalizationTest, AFailingSubscriberDoesNotStopTheOthers) {
  auto& broken = world.CreateGameObject("Broken");
  // Created active and before the working one, so its refresh fails while the other component
  // still has to be told.
  broken.AddComponent<LocalizedText>();  // no label beside it
  auto& fine = world.CreateGameObject("Fine");
  auto& text = fine.AddComponent<TextLabel>();
  auto& localized = fine.AddComponent<LocalizedText>();
  localized._text.translations() = {{Language::FRENCH, "Bonjour"}, {Language::ENGLISH, "Hello"}};
  localization.SetCurrentLanguage(Language::ENGLISH);
  EXPECT_EQ(text.text(), "Hello");
  EXPECT_TRUE(log.ContainsPrefix(engine::LogLevel::Exception, "LocalizedText.Refresh on \"Broken\""));
}

}  // namespace
}  // namespace promenade
