// Two looks compared field by field say what their recipes' words say: the
// same where the words are the same, different where any word differs.

#include "ours.h"
#include "poster_command_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace kvirla;

namespace {

struct Change {
    const char* what;
    std::function<void(PosterRequest&)> apply;
    bool sameOverGradient; // the look stays the same where a gradient is taken
    bool sameInOneColour;  // ... and where one colour is
};

std::shared_ptr<const gradients::Gradient> ownColours(std::uint32_t last) {
    auto g = std::make_shared<gradients::Gradient>();
    g->name = "mine.ggr";
    g->colours = {0x000000, last};
    return g;
}

} // namespace

TEST(LookCompare, FieldByFieldAgreesWithTheRecipesWords) {
    using poster::ColourBy;
    const std::vector<Change> changes = {
        {"nothing", [](PosterRequest&) {}, true, true},
        {"supersample", [](PosterRequest& r) { r.options.supersample = 3; }, false, false},
        {"tone", [](PosterRequest& r) { r.options.tone = poster::Tone::Flat; }, false, false},
        {"gamma", [](PosterRequest& r) { r.options.gamma = std::nextafter(2.2, 3.0); }, false,
         false},
        {"brightness", [](PosterRequest& r) { r.options.brightness = 0.5; }, false, false},
        {"colour by", [](PosterRequest& r) { r.options.colourBy = ColourBy::Speed; }, false, false},
        {"speed of colour by density", [](PosterRequest& r) { r.options.colourSpeed = 0.25; }, true,
         true},
        {"speed of colour by map",
         [](PosterRequest& r) {
             r.options.colourBy = ColourBy::Map;
             r.options.colourSpeed = 0.25;
         },
         false, false},
        {"span of colour by speed",
         [](PosterRequest& r) { r.options.radiusSpan = poster::RadiusSpan::Square; }, true, true},
        {"span of colour by radius",
         [](PosterRequest& r) {
             r.options.colourBy = ColourBy::Radius;
             r.options.radiusSpan = poster::RadiusSpan::Square;
         },
         false, false},
        {"background", [](PosterRequest& r) { r.options.background = 0xff102030; }, false, false},
        {"transparent", [](PosterRequest& r) { r.options.transparent = true; }, false, false},
        {"gradient's turn", [](PosterRequest& r) { r.options.turn.repeat = 2; }, false, true},
        {"densest", [](PosterRequest& r) { r.options.densest = poster::Densest::White; }, true,
         false},
        {"colour cell", [](PosterRequest& r) { r.colourIndex = 3; }, true, false},
        {"colour value for a cell",
         [](PosterRequest& r) {
             r.colourIndex.reset();
             r.colourRgb = 0x123456;
         },
         true, false},
        {"colour value beside a cell", [](PosterRequest& r) { r.colourRgb = 0x123456; }, true,
         true},
        {"another of ours",
         [](PosterRequest& r) { r.options.gradient = gradients::sharedOurs("fire"); }, false,
         false},
        {"gradient's colours", [](PosterRequest& r) { r.options.gradient = ownColours(0xfffffe); },
         false, false},
    };
    for (bool gradient : {true, false}) {
        PosterRequest base;
        if (gradient) {
            base.options.gradient = ownColours(0xffffff);
        } else {
            base.colourIndex = 5;
        }
        for (const Change& c : changes) {
            PosterRequest changed = base;
            c.apply(changed);
            const bool same = gradient ? c.sameOverGradient : c.sameInOneColour;
            const bool sameWords =
                PosterCommandLine::lookWords(base) == PosterCommandLine::lookWords(changed);
            EXPECT_EQ(sameLook(base, changed), same) << c.what << (gradient ? ", gradient" : "");
            EXPECT_EQ(sameWords, same) << c.what << (gradient ? ", gradient" : "");
        }
    }
    // The background of a transparent poster is not drawn, and not written.
    PosterRequest clear, clearOther;
    clear.options.transparent = clearOther.options.transparent = true;
    clearOther.options.background = 0xff102030;
    EXPECT_TRUE(sameLook(clear, clearOther));
    EXPECT_EQ(PosterCommandLine::lookWords(clear), PosterCommandLine::lookWords(clearOther));
}

// What a change of look redoes: nothing, a new tone map of the same counts,
// or counting anew where the counts cannot give the picture.
TEST(LookCompare, AChangeOfLookRedoesNoMoreThanItMust) {
    using poster::ColourBy;
    using poster::Redo;
    struct Case {
        const char* what;
        std::function<void(poster::Look&)> drawn, wanted;
        Redo redo;
    } cases[] = {
        {"nothing", [](poster::Look&) {}, [](poster::Look&) {}, Redo::Nothing},
        {"gamma", [](poster::Look&) {}, [](poster::Look& l) { l.gamma = 1.5; }, Redo::Retone},
        {"a gradient", [](poster::Look&) {},
         [](poster::Look& l) { l.gradient = gradients::sharedOurs("fire"); }, Redo::Retone},
        {"a finer grid", [](poster::Look&) {}, [](poster::Look& l) { l.supersample = 3; },
         Redo::Recount},
        {"colour by speed, of counts without it", [](poster::Look&) {},
         [](poster::Look& l) { l.colourBy = ColourBy::Speed; }, Redo::Recount},
        {"back to density, of counts by speed",
         [](poster::Look& l) { l.colourBy = ColourBy::Speed; },
         [](poster::Look& l) { l.colourBy = ColourBy::Density; }, Redo::Retone},
        {"another speed of colour by map", [](poster::Look& l) { l.colourBy = ColourBy::Map; },
         [](poster::Look& l) {
             l.colourBy = ColourBy::Map;
             l.colourSpeed = 0.25;
         },
         Redo::Recount},
        {"a gradient of counts by radius", [](poster::Look& l) { l.colourBy = ColourBy::Radius; },
         [](poster::Look& l) {
             l.colourBy = ColourBy::Radius;
             l.gradient = gradients::sharedOurs("ice");
         },
         Redo::Retone},
    };
    for (const Case& c : cases) {
        poster::Look drawn, wanted;
        c.drawn(drawn);
        c.drawn(wanted);
        c.wanted(wanted);
        EXPECT_EQ(poster::redoFor(drawn, wanted), c.redo) << c.what;
    }
}

// The options a command line gave, as words to lay over another command's:
// each moment of a blurred frame is a word of its own, in the order given,
// and of any other option given twice the last counts.
TEST(PosterWords, GivenWordsKeepEveryMomentAndTheLastOfAnyOtherOption) {
    const PosterCommandLine options;
    QCommandLineParser parser;
    options.addTo(parser);
    ASSERT_TRUE(
        parser.parse({"kvirla-render", "--gamma=1.5", "--shot=lambda=-2.4", "--palette-reverse",
                      "--shot=lambda=-2.3 view=0,0,3", "--gamma=1.8"}));
    // Each at the place it was last given: the moments at the last --shot.
    EXPECT_EQ(options.givenWords(parser),
              QStringList({"--palette-reverse", "--shot=lambda=-2.4",
                           "--shot=lambda=-2.3 view=0,0,3", "--gamma=1.8"}));
}
