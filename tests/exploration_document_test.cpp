// The explorer's document on its own: a drag is one step of undo from where
// it began, a keyframe followed takes an edit in the same step, the picture
// and the film are unsaved apart, and a typed value is the engine's.

#include "exploration_document.h"

#include "exact_decimal.h"
#include "parameters.h"

#include <gtest/gtest.h>

#include <map>

using namespace kvirla;

namespace {

Exploration withLambda(const QString& lambda) {
    Exploration e;
    e.actions = {QStringLiteral("Citrus")};
    e.setValue(QStringLiteral("lambda"), lambda);
    return e;
}

// A document whose views keep what they were told: the exploration applied
// and the keyframes' explorations.
struct Fixture {
    Exploration applied;
    std::map<std::size_t, Exploration> keys;
    ExplorationDocument document{{
        .apply =
            [this](const Exploration& e) {
                applied = e;
                document.current() = e;
            },
        .setKey = [this](std::size_t key, const Exploration& e) { keys[key] = e; },
        .key = [this](std::size_t key) -> std::optional<Exploration> {
            if (const auto it = keys.find(key); it != keys.end()) {
                return it->second;
            }
            return std::nullopt;
        },
    }};
};

} // namespace

TEST(ExplorationDocument, ADragIsOneStepFromWhereItBegan) {
    for (const ExplorationDocument::Drag drag :
         {ExplorationDocument::Drag::Value, ExplorationDocument::Drag::Look}) {
        Fixture f;
        f.document.begin(withLambda("-2"));
        f.document.dragging(drag);
        // Live steps of the drag move the exploration without a step.
        f.document.current() = withLambda("-2.1");
        f.document.dragging(drag); // still where it began
        f.document.current() = withLambda("-2.2");
        EXPECT_EQ(f.document.history().count(), 0);
        f.document.endDrag(drag, withLambda("-2.3"), QStringLiteral("λ"));
        EXPECT_FALSE(f.document.dragged(drag));
        ASSERT_EQ(f.document.history().count(), 1);
        EXPECT_EQ(f.applied, withLambda("-2.3"));
        f.document.history().undo();
        EXPECT_EQ(f.applied, withLambda("-2")) << "undo goes back past every live step";

        // A drag that comes back to where it began adds no step, and the
        // exploration it began from is applied again.
        f.document.dragging(drag);
        f.document.current() = withLambda("-5");
        f.applied = {};
        f.document.endDrag(drag, withLambda("-2"), QStringLiteral("λ"));
        EXPECT_EQ(f.document.history().index(), 0);
        EXPECT_EQ(f.applied, withLambda("-2"));
    }
}

TEST(ExplorationDocument, AFollowedKeyframeTakesTheEditInTheSameStep) {
    Fixture f;
    f.document.begin(withLambda("-2"));
    Exploration key = withLambda("-2");
    key.view = poster::View{0.5, 0.25, 3};
    f.keys[1] = key;
    f.document.follow(1);
    f.document.change(withLambda("-2.5"), QStringLiteral("λ"));
    // The key keeps its view where the edit leaves none.
    Exploration edited = withLambda("-2.5");
    edited.view = key.view;
    EXPECT_EQ(f.keys[1], edited);
    f.document.history().undo();
    EXPECT_EQ(f.keys[1], key);
    EXPECT_EQ(f.applied, withLambda("-2"));

    // Not followed, a key stays as it is; and a key gone is not followed.
    f.document.follow(std::nullopt);
    f.document.change(withLambda("-3"), QStringLiteral("λ"));
    EXPECT_EQ(f.keys[1], key);
    f.document.follow(7);
    f.document.change(withLambda("-4"), QStringLiteral("λ"));
    EXPECT_EQ(f.keys.count(7), 0u);
}

TEST(ExplorationDocument, ThePictureAndTheFilmAreUnsavedApart) {
    Fixture f;
    f.document.begin(withLambda("-2"));
    EXPECT_FALSE(f.document.pictureUnsaved());
    EXPECT_FALSE(f.document.filmUnsaved(""));
    f.document.change(withLambda("-2.5"), QStringLiteral("λ"));
    EXPECT_TRUE(f.document.pictureUnsaved());
    f.document.pictureSaved();
    EXPECT_FALSE(f.document.pictureUnsaved());
    f.document.history().undo();
    EXPECT_TRUE(f.document.pictureUnsaved()) << "the file holds the values undone";
    f.document.history().redo();
    EXPECT_FALSE(f.document.pictureUnsaved());

    EXPECT_TRUE(f.document.filmUnsaved("film 1"));
    f.document.filmSaved("film 1");
    EXPECT_FALSE(f.document.filmUnsaved("film 1"));
    EXPECT_TRUE(f.document.filmUnsaved("film 2"));
    EXPECT_FALSE(f.document.pictureUnsaved()) << "a film saved is not the picture";
}

TEST(ExplorationDocument, AFrameShownIsKnownByWhatItDraws) {
    Fixture f;
    f.document.begin(withLambda("-2"));
    f.document.change(withLambda("-2.2"), QStringLiteral("bild 4"), FilmFrameMerge);
    f.document.showFrame(3, withLambda("-2.2"));
    EXPECT_EQ(f.document.frameOf(withLambda("-2.2")), std::optional<std::uint64_t>(3));
    EXPECT_EQ(f.document.frameOf(withLambda("-2")), std::nullopt);
    // Frames of one scrub are one step; any other change ends the frame.
    f.document.change(withLambda("-2.4"), QStringLiteral("bild 5"), FilmFrameMerge);
    EXPECT_EQ(f.document.history().count(), 1);
    f.document.change(withLambda("-9"), QStringLiteral("λ"));
    EXPECT_EQ(f.document.frameOf(withLambda("-2.2")), std::nullopt);
}

TEST(TypedValue, IsWhatTheEngineKeepsOrWhyNot) {
    ExplorationState maker;
    EngineState state;
    ASSERT_FALSE(maker.make(withLambda("-2"), state));
    const struct {
        const char* word;
        const char* text;
        const char* kept;    // empty: refused
        const char* refusal; // the start of it
    } cases[] = {
        {"lambda", "-2.5", "-2.5", ""},
        {"lambda", "0.123456789012345678", "", ""}, // more digits than the engine keeps
        {"degree", "5", "5", ""},
        {"lambda", "", "", "Skriv ett tal."},
        {"lambda", "abc", "", "Motorn kan inte hålla ”abc”"},
        {"lambda", "1e39", "", "Motorn kan inte hålla ”1e39”"},
        {"degree", "1.5", "", "”1.5” är inget heltal."},
        {"a11", "0.5", "", "A11 hör till de symmetriska mönstren, och motorn är i ikonläge."},
    };
    for (const auto& c : cases) {
        const std::optional<TypedValue> value = typedValue(
            state, maker.tableKind(), QString::fromUtf8(c.word), QString::fromUtf8(c.text));
        ASSERT_TRUE(value) << c.word;
        if (*c.refusal != '\0') {
            EXPECT_TRUE(value->refusal.startsWith(QString::fromUtf8(c.refusal))) << c.text;
            EXPECT_TRUE(value->kept.isEmpty()) << c.text;
            continue;
        }
        EXPECT_EQ(value->refusal, QString()) << c.text;
        if (*c.kept != '\0') {
            EXPECT_EQ(value->kept, QString::fromUtf8(c.kept)) << c.text;
        } else {
            // What the engine keeps reads back as itself.
            const std::optional<TypedValue> again =
                typedValue(state, maker.tableKind(), QString::fromUtf8(c.word), value->kept);
            ASSERT_TRUE(again);
            EXPECT_EQ(again->kept, value->kept) << c.text;
            EXPECT_NE(value->kept, QString::fromUtf8(c.text));
            // And it is the 6-byte value nearest the decimal typed, worked
            // out in integers.
            EXPECT_EQ(parseReal(value->kept.toStdString())->value(), test::exactNearest(c.text));
        }
    }
    EXPECT_FALSE(typedValue(state, maker.tableKind(), "nothing", "1"));
}

TEST(ExplorationDocument, TakingAnExplorationRedoesNoMoreThanItMust) {
    using Picture = ExplorationDocument::Taken::Picture;
    Fixture f;
    ASSERT_EQ(f.document.take(withLambda("-2"), true).picture, Picture::Drawn);
    ASSERT_TRUE(f.document.stateGood());

    Exploration brighter = withLambda("-2");
    brighter.look.options.gamma = 3;
    EXPECT_EQ(f.document.take(brighter, true).picture, Picture::Toned);
    // A drag's coarse counts do not stand for the look's final picture.
    Exploration darker = brighter;
    darker.look.options.gamma = 1.5;
    EXPECT_EQ(f.document.take(darker, false).picture, Picture::Drawn);
    EXPECT_EQ(f.document.take(withLambda("-2.5"), true).picture, Picture::Drawn);

    Exploration byOrbit = withLambda("-2.5");
    byOrbit.look.options.colourBy = poster::ColourBy::Direction;
    const ExplorationDocument::Taken coloured = f.document.take(byOrbit, true);
    EXPECT_EQ(coloured.picture, Picture::Drawn) << "colour by the orbit is counted as drawn";
    EXPECT_TRUE(coloured.newColouring);
    EXPECT_FALSE(f.document.take(byOrbit, true).newColouring) << "the same colouring again";

    const ExplorationDocument::Taken refused = f.document.take(withLambda("nothing"), true);
    EXPECT_EQ(refused.picture, Picture::Refused);
    EXPECT_TRUE(refused.why);
    EXPECT_FALSE(f.document.stateGood());
    EXPECT_EQ(f.document.current(), withLambda("nothing"));
    // Without a state, even a new look draws.
    Exploration refusedLook = withLambda("nothing");
    refusedLook.look.options.gamma = 2;
    EXPECT_EQ(f.document.take(refusedLook, true).picture, Picture::Refused);
}
