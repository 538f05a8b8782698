// The main window's form against the window itself: the same actions, done
// on the real widgets by clicks and on the form by the program's one replay,
// leave the same engine state, the same controls and the same pixels. Random
// sequences of every kind of action, and every input of the fuzz corpus of
// the action words.

#include "actions.h"
#include "drawing_surface.h"
#include "main_form.h"
#include "main_window.h"
#include "messages.h"
#include "recipe.h"
#include "recipe_options.h"
#include "replay.h"
#include "widget_replay.h"

#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <random>
#include <sstream>

using namespace kvirla;

namespace {

std::string stateText(const EngineState& s) {
    std::ostringstream out;
    auto real = [&](const char* name, Real6 v) {
        out << name << '=';
        for (const std::uint8_t b : v.bytes()) {
            out << int(b) << '.';
        }
        out << ' ';
    };
    out << "Iterations=" << s.Iterations << " Degree=" << s.Degree << " AreaWidth=" << s.AreaWidth
        << " AreaHeight=" << s.AreaHeight << " CentreX=" << s.CentreX << " ShiftX=" << s.ShiftX
        << " ShiftY=" << s.ShiftY << " PixelFactor=" << s.PixelFactor << " Mode=" << s.Mode
        << " Reflect=" << s.Reflect << " SkipRotateX=" << s.SkipRotateX
        << " SkipRotateY=" << s.SkipRotateY << " LoopCounter=" << s.LoopCounter
        << " RandSeed=" << s.RandSeed << " QuiltM=" << s.QuiltM << ' ';
    real("X", s.X), real("Y", s.Y), real("NextX", s.NextX), real("NextY", s.NextY);
    real("Lambda", s.Lambda), real("Alpha", s.Alpha), real("Beta", s.Beta);
    real("Gamma", s.Gamma), real("Omega", s.Omega), real("A11", s.A11), real("A12", s.A12);
    real("A21", s.A21), real("A22", s.A22), real("B1", s.B1), real("B2", s.B2);
    real("Zoom", s.Zoom), real("PiValue", s.PiValue), real("QuiltV", s.QuiltV);
    for (int i = 0; i < RotationTableSize; ++i) {
        real("Sin", s.SinTable[i]), real("Cos", s.CosTable[i]);
    }
    return out.str();
}

// The steps the replays may take between them, so that a corpus input of a
// billion iterations stops both at the same plot run.
constexpr std::uint64_t StepBound = 2'000'000;

// Replays `words` both ways from start-up and compares everything the
// actions reach; `what` names the case in a failure.
void expectTheSame(const QStringList& words, const std::string& what) {
    const ParsedActions parsed = parseRenderActions(words);
    if (parsed.error) {
        return;
    }
    EngineState byForm;
    MainForm form(byForm);
    const FormReplay replayed =
        replayFromStartUp(form, parsed.actions, ReplayLimits{.maxSteps = StepBound});

    EngineState byWindow;
    TFormen window(byWindow);
    test::WidgetReplay clicks(window);
    qsizetype done = 0;
    std::uint64_t steps = 0;
    QString why;
    for (const RenderAction& action : parsed.actions) {
        if (action.kind == RenderAction::Kind::Plot) {
            steps += std::uint64_t(std::max<std::int32_t>(0, byWindow.Iterations)) + 1;
            if (steps > StepBound) {
                why = QStringLiteral("limit");
                break;
            }
        }
        const auto result = clicks.perform(action);
        if (result.outcome != ActionReplay::Outcome::Done) {
            why = inEnglish(result.why);
            break;
        }
        ++done;
    }
    ASSERT_EQ(replayed.done.size(), done)
        << what << ": " << english(replayed.why) << " / " << why.toStdString();
    EXPECT_EQ(!replayed.why, why.isEmpty()) << what;
    EXPECT_EQ(stateText(byForm), stateText(byWindow)) << what;

    const QImage shown = window.picture();
    EXPECT_TRUE(shown == pictureOf(form)) << what;
    EXPECT_EQ(form.foregroundRgb(), window.foregroundRgb()) << what;
    const char* bars[] = {"ScrollBar1", "ScrollBar2", "ScrollBar3"};
    for (int b = 0; b < 3; ++b) {
        EXPECT_EQ(window.findChild<QScrollBar*>(bars[b])->value(), form.position(MainForm::Bar(b)))
            << what << ' ' << bars[b];
    }
    for (const auto& [part, name] : {std::pair{MainForm::Part::RadioGroup1, "RadioGroup1"},
                                     {MainForm::Part::GroupBox1, "GroupBox1"},
                                     {MainForm::Part::SpinButton1, "SpinButton1"},
                                     {MainForm::Part::ScrollBar1, "ScrollBar1"}}) {
        EXPECT_EQ(!window.findChild<QWidget*>(name)->isHidden(), form.shown(part))
            << what << ' ' << name;
    }
    for (int v = 1; v <= 4; ++v) {
        const QByteArray name = "RadioButton" + QByteArray::number(v);
        EXPECT_EQ(window.findChild<QRadioButton*>(name)->isChecked(), form.checkedVariant() == v)
            << what << ' ' << name.constData();
    }
}

TEST(FormReplay, RandomActionsGiveTheWindowsStateAndPixels) {
    std::mt19937 random(20270104);
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    // A bar's position, at one of its ends a time in four.
    auto position = [&](int low, int high) {
        return pick(0, 3) == 0 ? (pick(0, 1) ? low : high) : pick(low, high);
    };
    const QStringList patterns = patternWords() + quiltWords().mid(0, 4);
    const QStringList reals = {"lambda", "alpha", "beta", "gamma", "omega",
                               "a11",    "a12",   "a21",  "b1",    "b2"};
    int actions = 0, plots = 0, cut = 0;
    for (int sequence = 0; sequence < 200; ++sequence) {
        QStringList words;
        const int length = pick(1, 30);
        for (int i = 0; i < length; ++i) {
            switch (pick(0, 13)) {
            case 0:
            case 1:
                words << patterns[pick(0, int(patterns.size()) - 1)];
                break;
            case 2:
            case 3:
                words << "plot";
                ++plots;
                break;
            case 4:
                words << "erase";
                break;
            case 5:
                words << QStringLiteral("colour=%1").arg(pick(0, 15));
                break;
            case 6:
                words << (pick(0, 1) ? "zoom+" : "zoom-");
                break;
            case 7:
                words << QStringLiteral("scale=%1").arg(position(1, 700));
                break;
            case 8:
                words << QStringLiteral("x=%1").arg(position(-300, 300));
                break;
            case 9:
                words << QStringLiteral("y=%1").arg(position(-275, 225));
                break;
            case 10:
                words << QStringLiteral("variant=%1").arg(QChar('A' + pick(0, 3)));
                break;
            case 11:
                words << QStringLiteral("%1=%2")
                             .arg(reals[pick(0, int(reals.size()) - 1)])
                             .arg(pick(-3000, 3000) / 1000.0);
                break;
            case 12:
                words << QStringLiteral("degree=%1").arg(pick(1, 12));
                break;
            case 13:
                words << QStringLiteral("iterations=%1").arg(pick(100, 20000));
                break;
            }
        }
        actions += int(words.size());
        const ParsedActions parsed = parseRenderActions(words);
        ASSERT_FALSE(parsed.error) << english(parsed.error);
        expectTheSame(words, "sequence " + std::to_string(sequence) + ": " +
                                 words.join(' ').toStdString());
        EngineState s;
        MainForm f(s);
        cut += replayFromStartUp(f, parsed.actions).why ? 1 : 0;
    }
    // The draw reaches every path: many runs, and sequences stopped early
    // (a hidden control, a value of the other mode) as well as whole ones.
    EXPECT_GT(plots, 400);
    EXPECT_GT(cut, 20);
    EXPECT_LT(cut, 180);
    EXPECT_GT(actions, 2500);
}

TEST(FormReplay, EveryActionsFuzzInputGivesTheWindowsStateAndPixels) {
    const QDir corpus(QStringLiteral(KVIRLA_ACTIONS_CORPUS));
    const QStringList files = corpus.entryList(QDir::Files);
    ASSERT_GT(files.size(), 100);
    int replayed = 0;
    for (const QString& name : files) {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = file.readAll();
        // As the fuzz target reads it: a recipe's text, and words apart at
        // NUL bytes.
        QStringList stored;
        RecipeWords read;
        if (!recipe::words(QString::fromUtf8(bytes), stored) && !readRecipeWords(stored, read)) {
            expectTheSame(read.actions, name.toStdString() + " (recipe)");
            replayed += !parseRenderActions(read.actions).error;
        }
        QStringList words;
        for (const QByteArray& word : bytes.split('\0')) {
            words << QString::fromUtf8(word);
        }
        expectTheSame(words, name.toStdString() + " (words)");
        replayed += !(parseRenderActions(words).error);
    }
    EXPECT_GT(replayed, 15); // most inputs are refused words, which replay nothing
}

} // namespace
