#include "message.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kvirla {
namespace {

std::set<char> placesIn(std::string_view text) {
    std::set<char> places;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9') {
            places.insert(text[i + 1]);
        }
    }
    return places;
}

// Every message of the catalogue is said in both languages, naming the same
// things, each of %1 … %n once at least: a Swedish text that dropped an
// argument, or one left untranslated, fails here.
TEST(Catalogue, SaysEveryMessageInBothLanguagesNamingTheSameThings) {
    int checked = 0;
    for (auto code = std::size_t(Says::Either) + 1; code < std::size_t(Says::Count); ++code) {
        const auto says = Says(code);
        const std::string_view english = catalogueText(says, Language::English);
        const std::string_view swedish = catalogueText(says, Language::Swedish);
        EXPECT_FALSE(english.empty()) << "code " << code;
        EXPECT_FALSE(swedish.empty()) << english;
        const std::set<char> places = placesIn(english);
        EXPECT_EQ(placesIn(swedish), places) << english;
        if (!places.empty()) {
            EXPECT_EQ(*places.rbegin() - '0', int(places.size())) << english;
        }
        // Words of the tool's English that a translation would not keep.
        if (english.find(" is not ") != std::string_view::npos ||
            english.find(" cannot ") != std::string_view::npos) {
            EXPECT_NE(english, swedish);
        }
        ++checked;
    }
    EXPECT_GT(checked, 150);
}

TEST(Message, IsSaidPartByPartInOneLanguage) {
    const Message nothing;
    EXPECT_FALSE(nothing);
    EXPECT_EQ(english(nothing), "");

    // A reason inside another, a number, a text given and a family's name.
    const Message refused(Says::AboutQuoted, "degree=x", Message(Says::NotWhole, given("x")));
    EXPECT_TRUE(refused);
    EXPECT_EQ(english(refused), "\"degree=x\": \"x\" is not a whole number");
    EXPECT_EQ(swedish(refused), "”degree=x”: ”x” är inget heltal");

    const Message outside(Says::Outside, -3, 0, 15);
    EXPECT_EQ(english(outside), "-3 is outside 0 to 15");
    EXPECT_EQ(swedish(outside), "-3 ligger utanför 0 till 15");

    // A decimal takes the language's mark; a text given stays as it is.
    const Message memory(Says::FrameOutOfMemory,
                         Message(Says::OutOfMemory, Message::decimal("1.5 GB")), 7);
    EXPECT_EQ(english(memory), "out of memory (1.5 GB available); frame 7 not written");
    EXPECT_EQ(swedish(memory), "minnet tog slut (1,5 GB ledigt); bildruta 7 skrevs inte");
    EXPECT_EQ(swedish(Message(Says::NotWhole, given("1.5"))), "”1.5” är inget heltal");

    const Message noun = Message::either("an icon", "en ikon");
    EXPECT_EQ(english(noun), "an icon");
    EXPECT_EQ(swedish(noun), "en ikon");

    // A text given is cut to a line's worth.
    EXPECT_EQ(english(given(std::string(200, 'a'))).size(), 80u);
    EXPECT_EQ(refused, Message(Says::AboutQuoted, "degree=x", Message(Says::NotWhole, given("x"))));
    EXPECT_NE(refused, Message(Says::AboutQuoted, "degree=y", Message(Says::NotWhole, given("x"))));
}

} // namespace
} // namespace kvirla
