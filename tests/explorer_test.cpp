// The explorer through its real widgets: opened from the main window's menu,
// a gallery thumbnail, a typed value, a dragged slider, the wheel, undo back
// to the start, a save in the middle of refinement that kvirla-render --from
// makes again pixel for pixel; a new look that does not restart the counts;
// files that are not Kvirla's left unopened.

#include "canvas.h"
#include "catalogue.h"
#include "decimal_spin_box.h"
#include "exploration.h"
#include "explorer_window.h"
#include "film_panel.h"
#include "film_saving.h"
#include "gradient_bar.h"
#include "gradient_chooser.h"
#include "gradient_editor.h"
#include "gradient_files.h"
#include "image_pixels.h"
#include "launcher.h"
#include "library.h"
#include "look_panel.h"
#include "map_panel.h"
#include "messages.h"
#include "ours.h"
#include "poster_saving.h"
#include "recipe.h"
#include "render_process.h"
#include "replay.h"
#include "search_box.h"
#include "session_record.h"
#include "tone_histogram.h"
#include "variations_panel.h"
#include "wait_until.h"
#include "window_fixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QWheelEvent>

#include <map>
#include <numeric>
#include <optional>

using namespace kvirla;
using kvirla::test::WindowTest;

namespace {

struct ExplorerTest : WindowTest {
    ExplorerTest() {
        find<QAction>("Explore1")->trigger(); // "Arkiv" > "Utforska…"
        explorer = launcher.window();
        EXPECT_NE(explorer, nullptr);
        explorer->resize(640, 420); // small pictures: quick ones
        explorer->setDetail(4);
        waitUntilDrawn();
    }

    template <typename W = QWidget> W* part(const char* name) {
        W* widget = explorer->findChild<W*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // Until the picture asked for is drawn and on the canvas.
    void waitUntilDrawn() {
        WAIT_UNTIL(!explorer->refining() && !explorer->canvas().picture().isNull(), 60000);
        QTest::qWait(50); // the last tone map on its way to the canvas
    }

    void typeValue(const char* word, const QString& text) {
        auto* field = part<QLineEdit>(word);
        field->setFocus(); // as a click into it does
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    void dragSlider(const char* name) {
        auto* slider = part<QSlider>(name);
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = slider->orientation();
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = slider->sliderPosition();
        option.sliderValue = slider->value();
        const QPoint handle =
            slider->style()
                ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider)
                .center();
        const int before = slider->value();
        // Towards the middle, where there is room to go.
        const int way = before > slider->maximum() / 2 ? -1 : 1;
        QTest::mousePress(slider, Qt::LeftButton, {}, handle);
        for (int dx = 4; dx <= 20; dx += 4) {
            QTest::mouseMove(slider, handle + QPoint(way * dx, 0));
            QTest::qWait(20);
        }
        QTest::mouseRelease(slider, Qt::LeftButton, {}, handle + QPoint(way * 20, 0));
        EXPECT_NE(slider->value(), before) << name;
    }

    // Sand Dollar with each list of values laid over it, drawn, and added to
    // the film by its button.
    void addKeyframes(const std::vector<QStringList>& values) {
        for (const QStringList& v : values) {
            Exploration e = explorationOf({"Sand Dollar"}, defaultLook());
            e.values = v;
            explorer->takeUp(e, "key");
            waitUntilDrawn();
            QTest::mouseClick(part<QPushButton>("AddKey"), Qt::LeftButton);
        }
    }

    void wheel(QPointF at, int notches) {
        ExplorerCanvas& canvas = explorer->canvas();
        QWheelEvent event(at, canvas.mapToGlobal(at), {}, {0, 120 * notches}, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&canvas, &event);
    }

    // "Spara affisch…" of width x height and `points`, answered without
    // dialogs, into `path`: the poster's recipe, once it is written.
    QStringList savePoster(const QString& path, int width, int height, std::uint64_t points) {
        auto* saving = explorer->findChild<PosterSaving*>();
        EXPECT_NE(saving, nullptr);
        saving->setAsker([=] {
            PosterRequest request;
            request.wanted = true;
            request.options.width = width;
            request.options.height = height;
            request.options.points = points;
            return std::optional<PosterRequest>(request);
        });
        saving->setChooser([=](const QString&) { return path; });
        QSignalSpy idle(saving, &PosterSaving::idle);
        explorer->findChild<QAction*>("SavePoster")->trigger();
        [&] { WAIT_UNTIL(idle.count() == 1, 60000); }();
        QStringList words;
        EXPECT_FALSE(recipe::readPng(path, words));
        return words;
    }

    SessionRecord record{form};
    ExplorerLauncher launcher{form, record};
    ExplorerWindow* explorer = nullptr;
};

TEST_F(ExplorerTest, EveryStepUndoesAndAPictureSavedWhileRefiningIsMadeAgain) {
    ASSERT_TRUE(explorer->isVisible());
    EXPECT_EQ(explorer->windowTitle(), QStringLiteral("Utforskaren – Kvirla"));
    const Exploration start = explorer->exploration();
    EXPECT_EQ(explorer->history().count(), 0);

    // A gallery icon from the library, by a click on its thumbnail.
    PatternLibrary& library = explorer->library();
    part<QTabWidget>("SidePanel")->setCurrentWidget(&library);
    const QList<QListWidgetItem*> found = library.findItems("Sanddollarn", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    library.scrollToItem(found.front());
    QTest::mouseClick(library.viewport(), Qt::LeftButton, {},
                      library.visualItemRect(found.front()).center());
    EXPECT_EQ(explorer->exploration().actions, QStringList{"Sand Dollar"});

    part<QTabWidget>("SidePanel")->setCurrentIndex(1); // "Värden"
    // A typed value: kept as the engine keeps it and shown so; one the
    // engine cannot hold is refused beside its field, and nothing changes.
    typeValue("lambda", "-2.41");
    EXPECT_TRUE(explorer->exploration().values.contains("lambda=-2.41"));
    EXPECT_EQ(part<QLineEdit>("lambda")->text(), "-2,41"); // as Swedish writes it
    const Exploration beforeRefusal = explorer->exploration();
    typeValue("alpha", "1e40");
    EXPECT_TRUE(part<QLabel>("alphaRefusal")->isVisible());
    EXPECT_TRUE(explorer->exploration() == beforeRefusal);

    // A slider dragged through several places is one step of undo.
    const int steps = explorer->history().count();
    dragSlider("betaSlider");
    EXPECT_EQ(explorer->history().count(), steps + 1);
    EXPECT_TRUE(explorer->exploration().values.join(' ').contains("beta="));

    // Three notches of the wheel in one turn are one step too.
    waitUntilDrawn();
    wheel({200, 150}, 1);
    wheel({200, 150}, 1);
    wheel({200, 150}, 1);
    EXPECT_EQ(explorer->history().count(), steps + 2);
    ASSERT_TRUE(explorer->exploration().view.has_value());

    // Undo back to the start, by the keys.
    for (int i = explorer->history().count(); i > 0; --i) {
        QTest::keyClick(explorer, Qt::Key_Z, Qt::ControlModifier);
    }
    EXPECT_TRUE(explorer->exploration() == start);
    // Redone by either key, also from a value's field.
    for (int i = explorer->history().count(); i > 0; --i) {
        if (i % 2 == 0) {
            QTest::keyClick(explorer, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        } else {
            QTest::keyClick(part<QLineEdit>("lambda"), Qt::Key_Y, Qt::ControlModifier);
        }
    }
    EXPECT_EQ(explorer->history().index(), explorer->history().count());

    // Saved while it refines: the file holds the points of the picture
    // shown, and says so.
    explorer->setDetail(0); // until stopped
    QSignalSpy shown(explorer, &ExplorerWindow::pictureShown);
    WAIT_UNTIL(shown.count() >= 4, 60000);
    QTemporaryDir dir;
    const QString saved = dir.filePath("utforskad.png");
    ASSERT_EQ(explorer->savePicture(saved), QString());
    EXPECT_TRUE(explorer->refining());
    QTest::keyClick(explorer, Qt::Key_Escape); // "Stoppa ritandet"
    const QString again = dir.filePath("again.png");
    const test::Outcome outcome = test::render({"--from", saved, "-o", again, "--quiet"});
    ASSERT_EQ(outcome.status, 0) << outcome.errors.toStdString();
    const QImage a(saved), b(again);
    ASSERT_FALSE(a.isNull());
    EXPECT_EQ(a.size(), explorer->canvas().pixelSize());
    EXPECT_TRUE(a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32));
}

TEST_F(ExplorerTest, ANewLookToneMapsTheCountsAgainAndANewValueStartsThemAfresh) {
    const std::uint64_t restarts = explorer->restarts();
    const std::uint64_t points = explorer->pointsShown();
    const QImage before = explorer->canvas().picture();
    QSignalSpy shown(explorer, &ExplorerWindow::pictureShown);
    ASSERT_TRUE(part<GradientChooser>("Gradient")->choose("fire")); // "Eld"
    WAIT_UNTIL(shown.count() >= 1, 10000);
    EXPECT_EQ(explorer->restarts(), restarts);
    EXPECT_EQ(explorer->pointsShown(), points);
    EXPECT_FALSE(explorer->canvas().picture() == before);
    ASSERT_TRUE(explorer->exploration().look.options.gradient);
    EXPECT_EQ(explorer->exploration().look.options.gradient->name, "fire");

    typeValue("lambda", "-2.6");
    EXPECT_EQ(explorer->restarts(), restarts + 1);
}

TEST_F(ExplorerTest, AFilterFiltersTheCountsAgainInOneStepOfUndoAndItsSaveIsTheToolsPoster) {
    waitUntilDrawn();
    const std::uint64_t restarts = explorer->restarts();
    const std::uint64_t points = explorer->pointsShown();
    const QImage before = explorer->canvas().picture();
    QSignalSpy shown(explorer, &ExplorerWindow::pictureShown);
    part<QComboBox>("Filter")->setCurrentIndex(3); // "Lanczos-3"
    part<QCheckBox>("Estimator")->setChecked(true);
    WAIT_UNTIL(shown.count() >= 2, 10000);
    EXPECT_EQ(explorer->restarts(), restarts);
    EXPECT_EQ(explorer->pointsShown(), points);
    const poster::Options& o = explorer->exploration().look.options;
    EXPECT_EQ(o.filter.kind, poster::FilterKind::Lanczos);
    EXPECT_EQ(o.filter.radius, 3.0);
    EXPECT_EQ(o.estimator.maxRadius, 2.0);
    EXPECT_FALSE(explorer->canvas().picture() == before);
    // The radius alone, for the same kind.
    part<QDoubleSpinBox>("FilterRadius")->setValue(2.5);
    EXPECT_EQ(explorer->exploration().look.options.filter.radius, 2.5);

    QTemporaryDir dir;
    const QString saved = dir.filePath("filtered.png"), again = dir.filePath("again.png");
    ASSERT_EQ(explorer->savePicture(saved), QString());
    const test::Outcome outcome = test::render({"--from", saved, "-o", again, "--quiet"});
    ASSERT_EQ(outcome.status, 0) << outcome.errors.toStdString();
    EXPECT_TRUE(test::pixelsOf(QImage(saved)) == test::pixelsOf(QImage(again)));

    // Each change is a step: three undos give the box back, and its picture.
    QTest::keyClick(explorer, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(explorer->exploration().look.options.filter.radius, 3.0);
    QTest::keyClick(explorer, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(explorer->exploration().look.options.estimator.maxRadius, 0.0);
    EXPECT_EQ(explorer->exploration().look.options.filter.kind, poster::FilterKind::Lanczos);
    QTest::keyClick(explorer, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(explorer->exploration().look.options.filter.kind, poster::FilterKind::Box);
    EXPECT_EQ(part<QComboBox>("Filter")->currentIndex(), 0);
    WAIT_UNTIL(explorer->canvas().picture() == before, 10000);
    EXPECT_EQ(explorer->restarts(), restarts);
}

TEST_F(ExplorerTest, ColourByTheOrbitDrawsAnewIsMadeAgainFromItsSaveAndIsRefusedForAnIconsMaps) {
    const std::uint64_t restarts = explorer->restarts();
    auto* by = part<QComboBox>("ColourBy");
    by->setCurrentIndex(2); // "Fart"
    EXPECT_EQ(explorer->restarts(), restarts + 1);
    EXPECT_TRUE(explorer->notice().contains("ritas om")) << explorer->notice().toStdString();
    const poster::Options& o = explorer->exploration().look.options;
    EXPECT_EQ(o.colourBy, poster::ColourBy::Speed);
    ASSERT_TRUE(o.gradient);
    EXPECT_EQ(o.gradient->name, "rainbow");
    waitUntilDrawn();
    QTemporaryDir dir;
    const QString saved = dir.filePath("fart.png"), again = dir.filePath("again.png");
    ASSERT_EQ(explorer->savePicture(saved), QString());
    const test::Outcome outcome = test::render({"--from", saved, "-o", again, "--quiet"});
    ASSERT_EQ(outcome.status, 0) << outcome.errors.toStdString();
    EXPECT_TRUE(QImage(saved).convertToFormat(QImage::Format_RGB32) ==
                QImage(again).convertToFormat(QImage::Format_RGB32));

    // Another gradient tone-maps the same counts and their coordinates.
    ASSERT_TRUE(part<GradientChooser>("Gradient")->choose("viridis"));
    EXPECT_EQ(explorer->restarts(), restarts + 1);

    // "Avbildning" is not offered for an icon, which has one map; set
    // anyway (as a recipe may), it is refused on the canvas.
    const auto* choices = qobject_cast<const QStandardItemModel*>(by->model());
    ASSERT_NE(choices, nullptr);
    EXPECT_FALSE(choices->item(1)->isEnabled());
    EXPECT_TRUE(choices->item(1)->toolTip().contains("en ikon"));
    by->setCurrentIndex(1);
    EXPECT_TRUE(explorer->canvas().failed());
    EXPECT_TRUE(explorer->canvas().message().contains("symmetriska"));
    EXPECT_FALSE(explorer->savePicture(dir.filePath("lie.png")).isEmpty());
    QTest::keyClick(explorer, Qt::Key_Z, Qt::ControlModifier);
    waitUntilDrawn();
    EXPECT_FALSE(explorer->canvas().failed());
    EXPECT_EQ(explorer->savePicture(dir.filePath("fine.png")), QString());
}

TEST_F(ExplorerTest, TheLookListsEveryGradientBySourceFindsThemAndKeepsAPicturesOwn) {
    auto* chooser = part<GradientChooser>("Gradient");
    const QAbstractItemModel* shown = part<QTreeView>("Gradients")->model();
    QStringList groups;
    for (int row = 0; row < shown->rowCount(); ++row) {
        groups << shown->index(row, 0).data().toString();
    }
    // None, ours, flam3's, GIMP's, and the user's where another test has
    // just saved one there.
    ASSERT_GE(groups.size(), 4) << groups.join(", ").toStdString();
    EXPECT_EQ(groups.mid(4), groups.size() == 4 ? QStringList{} : QStringList{"Dina egna filer"});
    EXPECT_TRUE(groups[3].startsWith("GIMP")) << groups[3].toStdString();
    EXPECT_GE(shown->rowCount(shown->index(1, 0)), 40);
    EXPECT_EQ(shown->rowCount(shown->index(2, 0)), 701);

    // A search keeps the groups that hold what it finds, and chooses nothing,
    // though it hides the gradient chosen.
    ASSERT_TRUE(chooser->choose("flam3:1"));
    const Exploration before = explorer->exploration();
    for (const char* text : {"s", "so", "sou", "south-sea"}) {
        chooser->searchField()->setText(text);
    }
    EXPECT_TRUE(explorer->exploration() == before);
    ASSERT_EQ(shown->rowCount(), 1);
    EXPECT_EQ(shown->index(0, 0, shown->index(0, 0)).data().toString(), "south-sea-bather");
    const std::uint64_t restarts = explorer->restarts();
    ASSERT_TRUE(chooser->choose("flam3:0"));
    EXPECT_EQ(explorer->restarts(), restarts); // a look: the counts are coloured again
    ASSERT_TRUE(explorer->exploration().look.options.gradient);
    EXPECT_EQ(explorer->exploration().look.options.gradient->name, "flam3:0");

    // An edit under a search: the edited gradient is shown and chosen
    // alone, whatever the search hides.
    chooser->searchField()->setText("south-sea");
    part<GradientEditor>("GradientEditor")->reverse();
    auto* tree = part<QTreeView>("Gradients");
    ASSERT_EQ(shown->index(0, 0).data().toString(), "Bildens egen");
    EXPECT_EQ(tree->currentIndex().data().toString(), "Ändrad, inte sparad");
    EXPECT_EQ(tree->selectionModel()->selectedIndexes(), QModelIndexList{tree->currentIndex()});
    // Hidden by a search, a chosen gradient leaves nothing else highlighted.
    ASSERT_TRUE(chooser->choose("flam3:1"));
    chooser->searchField()->setText("south-sea");
    EXPECT_TRUE(tree->selectionModel()->selectedIndexes().isEmpty());
    chooser->searchField()->clear();

    // A picture whose gradient is on no list brings it along.
    QTemporaryDir dir;
    const QString own = dir.filePath("own.png");
    ASSERT_EQ(test::render({"Citrus", "--poster", "64x48", "--points", "20k", "--palette-colours",
                            "oklab:0:102030,1:ffeedd", "--quiet", "-o", own})
                  .status,
              0);
    ASSERT_EQ(explorer->open(own), QString());
    ASSERT_TRUE(chooser->chosen());
    EXPECT_EQ(chooser->chosen()->stops.size(), 2u);
    EXPECT_EQ(shown->index(1, 0).data().toString(), "Bildens egen");
}

TEST_F(ExplorerTest,
       TheGradientEditorRecoloursTheCountsOneStepOfUndoAnEditAndSavesForTheListUnderAHistogram) {
    auto* tabs = explorer->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    tabs->setCurrentWidget(part<LookPanel>("Look"));
    auto* editor = part<GradientEditor>("GradientEditor");
    auto* bar = part<GradientBar>("GradientBar");
    ASSERT_TRUE(part<GradientChooser>("Gradient")->choose("sunset"));
    waitUntilDrawn();
    const std::uint64_t restarts = explorer->restarts();
    // Under the tone controls, the histogram of the counts drawn.
    const poster::DensityHistogram& histogram = part<ToneHistogram>("ToneHistogram")->histogram();
    EXPECT_GT(histogram.hitPixels, 1000u);
    EXPECT_EQ(std::accumulate(histogram.pixels.begin(), histogram.pixels.end(), std::uint64_t{0}),
              histogram.hitPixels);
    EXPECT_GT(histogram.pixels.back(), 0u); // the densest pixel
    const std::vector<gradients::Stop> sunset = bar->stops();
    ASSERT_EQ(sunset, gradients::findOurs("sunset")->gradient.stops);
    auto stopsNow = [&] { return explorer->exploration().look.options.gradient->stops; };
    const int steps = explorer->history().count();

    // A click on the bar adds a stop where it is clicked, in the colour
    // there: one step, the gradient now the user's own.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->pointAt(0.5));
    ASSERT_EQ(explorer->history().count(), steps + 1);
    EXPECT_EQ(explorer->exploration().look.options.gradient->name, "custom");
    ASSERT_EQ(stopsNow().size(), sunset.size() + 1);
    const std::size_t added = *bar->selected();
    EXPECT_NEAR(stopsNow()[added].at, 0.5, 0.01);

    // A drag shows the colours as the stop moves and is one step when let go.
    const QImage beforeDrag = explorer->canvas().picture();
    const int y = bar->handleCentre(added).y();
    QTest::mousePress(bar, Qt::LeftButton, {}, bar->handleCentre(added));
    for (const double at : {0.55, 0.6, 0.7, 0.8}) {
        QTest::mouseMove(bar, {bar->pointAt(at).x(), y});
    }
    EXPECT_EQ(explorer->history().count(), steps + 1); // not yet
    WAIT_UNTIL(!(explorer->canvas().picture() == beforeDrag), 10000);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, {bar->pointAt(0.8).x(), y});
    ASSERT_EQ(explorer->history().count(), steps + 2);
    // Past the stops between, which keep their places.
    const std::size_t dragged = *bar->selected();
    EXPECT_GT(dragged, added);
    EXPECT_NEAR(stopsNow()[dragged].at, 0.8, 0.01);
    EXPECT_EQ(stopsNow()[added], sunset[added]);

    // A colour, reverse, a turn and Delete: a step each.
    editor->setColourOfChosen(qRgb(0, 200, 255));
    EXPECT_EQ(stopsNow()[dragged].rgb, 0x00c8ffu);
    editor->reverse();
    const std::size_t mirrored = sunset.size() - dragged;
    EXPECT_EQ(bar->selected(), mirrored);
    EXPECT_EQ(stopsNow()[mirrored].rgb, 0x00c8ffu);
    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_Delete);
    EXPECT_EQ(stopsNow().size(), sunset.size());
    QTest::mouseClick(part<QToolButton>("RotateRight"), Qt::LeftButton);
    EXPECT_EQ(explorer->history().count(), steps + 6);
    EXPECT_EQ(explorer->restarts(), restarts); // colours alone: the counts stand

    // Undo goes back an edit at a time, to the gradient chosen.
    QTest::keyClick(explorer, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(bar->stops().size(), sunset.size());
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(explorer, Qt::Key_Z, Qt::ControlModifier);
    }
    EXPECT_EQ(bar->stops().size(), sunset.size() + 1);
    QTest::keyClick(explorer, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(bar->stops(), sunset);
    EXPECT_EQ(explorer->exploration().look.options.gradient->name, "sunset");
    QTest::keyClick(explorer, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(stopsNow().size(), sunset.size() + 1);

    // A picture in the edited gradient keeps its stops in its recipe and is
    // made again from it.
    waitUntilDrawn();
    QTemporaryDir pictures;
    const QString edited = pictures.filePath("edited.png"), again = pictures.filePath("again.png");
    ASSERT_EQ(explorer->savePicture(edited), QString());
    const test::Outcome outcome = test::render({"--from", edited, "-o", again, "--quiet"});
    ASSERT_EQ(outcome.status, 0) << outcome.errors.toStdString();
    EXPECT_TRUE(QImage(edited).convertToFormat(QImage::Format_RGB32) ==
                QImage(again).convertToFormat(QImage::Format_RGB32));

    // Saved, it is one of the user's, as the list reads it from its file.
    QDir(gradients::userGradientFolder()).removeRecursively();
    QString why;
    for (const char* bad : {"", "  ", "../up", "a/b", ".hidden", "c:d"}) {
        EXPECT_EQ(editor->saveAs(bad, true, why), GradientEditor::Saved::Refused) << bad;
        EXPECT_FALSE(why.isEmpty());
    }
    ASSERT_EQ(editor->saveAs("Min skala", false, why), GradientEditor::Saved::Written)
        << why.toStdString();
    EXPECT_EQ(editor->saveAs("Min skala", false, why), GradientEditor::Saved::NameTaken);
    EXPECT_TRUE(why.contains("Min skala"));
    EXPECT_EQ(editor->saveAs(" Min skala ", true, why), GradientEditor::Saved::Written);
    EXPECT_EQ(QDir(gradients::userGradientFolder()).entryList(QDir::Files),
              QStringList{"Min skala.ggr"});
    // GIMP reads its segments; the list reads back the stops it was saved
    // from, not a likeness of them, and draws the same picture.
    const std::vector<gradients::Stop> stopsSaved = bar->stops();
    waitUntilDrawn(); // the edits' last picture, refined to its end
    const QImage beforeSave = explorer->canvas().picture();
    emit editor->saved("user:Min skala");
    const auto& saved = explorer->exploration().look.options.gradient;
    EXPECT_EQ(saved->name, "user:Min skala");
    EXPECT_EQ(saved->kind, gradients::Gradient::Kind::OkLab);
    EXPECT_EQ(saved->stops, stopsSaved);
    EXPECT_EQ(bar->stops(), stopsSaved);
    waitUntilDrawn();
    EXPECT_TRUE(explorer->canvas().picture() == beforeSave);
    const QAbstractItemModel* shown = part<QTreeView>("Gradients")->model();
    const QModelIndex user = shown->index(shown->rowCount() - 1, 0);
    EXPECT_EQ(user.data().toString(), "Dina egna filer");
    EXPECT_EQ(shown->index(0, 0, user).data().toString(), "Min skala");
    QDir(gradients::userGradientFolder()).removeRecursively();
}

TEST_F(ExplorerTest, AFileThatIsNotKvirlasLeavesTheExplorerAsItWas) {
    const Exploration before = explorer->exploration();
    const int steps = explorer->history().count();
    QTemporaryDir dir;
    QImage foreign(16, 16, QImage::Format_RGB32);
    foreign.fill(Qt::red);
    const QString plain = dir.filePath("plain.png");
    ASSERT_TRUE(foreign.save(plain));
    QStringList files = {plain, dir.filePath("missing.png")};
    for (const QString& name : QDir(KVIRLA_PNG_CORPUS).entryList(QDir::Files)) {
        // The corpus holds real recipes too, some behind bombs: those open.
        const QString file = QDir(KVIRLA_PNG_CORPUS).filePath(name);
        QStringList words;
        if (recipe::readPng(file, words)) {
            files << file;
        }
    }
    for (const QString& file : files) {
        const QString why = explorer->open(file);
        EXPECT_FALSE(why.isEmpty()) << file.toStdString();
        // Told in the window's language, not the tool's.
        static const QRegularExpression english(QStringLiteral("\\b(it|is|its|the|not|of)\\b"));
        EXPECT_FALSE(why.contains(english)) << why.toStdString();
        if (!why.isEmpty()) {
            EXPECT_TRUE(explorer->notice().contains(why)) << file.toStdString();
        }
        EXPECT_TRUE(explorer->exploration() == before) << file.toStdString();
        EXPECT_EQ(explorer->history().count(), steps) << file.toStdString();
    }
}

TEST_F(ExplorerTest, TheLibrarysThumbnailsAreTheToolsSmallPosters) {
    PatternLibrary& library = explorer->library();
    // The menus' patterns, the gallery's icons and its quilts.
    EXPECT_EQ(library.count(), 23 + 14 + 14);
    WAIT_UNTIL(library.complete(), 120000);
    QTemporaryDir dir;
    // Shown by the names of the window's language; the gallery's published
    // name is the action word, as on the command line. A quilt shows its
    // cell twice across.
    const struct {
        const char* name;
        const char* shown;
        QStringList layout;
    } shownPatterns[] = {{"Citrus", "Citrus", {}},
                         {"Kashmir", "Kashmir", {}},
                         {"Sand Dollar", "Sanddollarn", {}},
                         {"Roses", "Rosor", {"--cell", "64"}}};
    for (const auto& [name, shown, layout] : shownPatterns) {
        const QString file = dir.filePath(QStringLiteral("%1.png").arg(name));
        ASSERT_EQ(
            test::render(QStringList{name, "--poster", "128x128", "-o", file, "--quiet"} + layout)
                .status,
            0);
        const QList<QListWidgetItem*> found = library.findItems(shown, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name;
        EXPECT_EQ(found.front()->data(Qt::UserRole).toStringList(), QStringList{name});
        EXPECT_TRUE(test::pixelsOf(library.thumbnail(library.row(found.front()))) ==
                    test::pixelsOf(QImage(file)))
            << name;
    }
}

} // namespace

namespace {

TEST_F(ExplorerTest, AnOrbitThatEscapesIsToldOverThePictureAndTheValuesStayEditable) {
    part<QTabWidget>("SidePanel")->setCurrentIndex(1);
    typeValue("lambda", "3"); // the start-up icon's orbit runs off to infinity
    WAIT_UNTIL(!explorer->canvas().message().isEmpty(), 10000);
    // The engine's overflow, in the window's language.
    EXPECT_TRUE(explorer->canvas().message().contains("flyttalsspill"))
        << explorer->canvas().message().toStdString();
    EXPECT_TRUE(explorer->canvas().message().contains("efter"));
    EXPECT_TRUE(part<QLineEdit>("lambda")->isEnabled());
    // A drag over the greyed picture moves the view, whose orbit fails too:
    // the picture stays where it was drawn, not where the hand left it.
    ExplorerCanvas& canvas = explorer->canvas();
    canvas.setFocus(); // as the press gives it, framed alike in both
    const QImage greyed = canvas.grab().toImage();
    const QPoint from = canvas.rect().center();
    QTest::mousePress(&canvas, Qt::LeftButton, {}, from);
    QTest::mouseMove(&canvas, from + QPoint(40, 30));
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, from + QPoint(40, 30));
    WAIT_UNTIL(explorer->canvas().failed() && !explorer->refining(), 10000);
    QTest::qWait(50);
    EXPECT_TRUE(canvas.grab().toImage() == greyed);
    QTest::keyClick(explorer, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(explorer, Qt::Key_Z, Qt::ControlModifier);
    waitUntilDrawn();
    EXPECT_TRUE(explorer->canvas().message().isEmpty());
}

} // namespace

namespace {

TEST_F(ExplorerTest, APosterIsOfTheExplorersValuesViewAndLook) {
    part<QTabWidget>("SidePanel")->setCurrentIndex(1);
    typeValue("lambda", "-2.65");
    wheel({150, 100}, 2);
    waitUntilDrawn();
    auto* saving = explorer->findChild<PosterSaving*>();
    ASSERT_NE(saving, nullptr);
    QTemporaryDir dir;
    const QString path = dir.filePath("affisch.png");
    saving->setAsker([] {
        PosterRequest request;
        request.wanted = true;
        request.options.width = 150;
        request.options.height = 100;
        request.options.points = 300000;
        request.options.gradient = gradients::sharedOurs(
            "ice"); // the dialog's colour, which the explorer's look overrides
        return std::optional<PosterRequest>(request);
    });
    saving->setChooser([&](const QString&) { return path; });
    QSignalSpy idle(saving, &PosterSaving::idle);
    find<QAction>("Explore1"); // the main window is untouched by all this
    explorer->findChild<QAction*>("SavePoster")->trigger();
    WAIT_UNTIL(idle.count() == 1, 60000);

    QStringList words;
    ASSERT_FALSE(recipe::readPng(path, words));
    EXPECT_TRUE(words.contains("--densest=white")) << words.join(' ').toStdString();
    EXPECT_FALSE(words.join(' ').contains("ice"));
    EXPECT_TRUE(words.contains("lambda=-2.65"));
    EXPECT_TRUE(words.join(' ').contains("--view="));
    const QString again = dir.filePath("again.png");
    ASSERT_EQ(test::render({"--from", path, "-o", again, "--quiet"}).status, 0);
    EXPECT_TRUE(QImage(path) == QImage(again));
}

} // namespace

namespace {

TEST_F(ExplorerTest, TheSearchFindsWhatTheToolFindsAndAClickLoadsAFind) {
    PatternLibrary& library = explorer->library();
    SearchBox& box = explorer->searchBox();
    box.setSeed(5);
    QTest::mouseClick(part<QPushButton>("SearchButton"), Qt::LeftButton);
    WAIT_UNTIL(!box.searching(), 120000);
    QTest::mouseClick(part<QPushButton>("MoreButton"), Qt::LeftButton); // "Fler"
    WAIT_UNTIL(!box.searching(), 120000);
    QCoreApplication::processEvents(); // the last finds on their way
    const int builtIn = 23 + 14 + 14;
    ASSERT_EQ(library.count(), builtIn + 2 * SearchBox::Batch);

    QTemporaryDir dir;
    const QString found = dir.filePath("found.txt");
    ASSERT_EQ(test::render({"--discover", "24", "--seed", "5", "--found", found, "--quiet"}).status,
              0);
    const QStringList lines =
        QString::fromUtf8(test::bytesOf(found)).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2 * SearchBox::Batch);
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(library.item(builtIn + i)->data(Qt::UserRole).toStringList().join(' '),
                  lines[i].section('\t', 3))
            << i;
    }
    // A find loads as its actions, one step of undo.
    const int steps = explorer->history().count();
    part<QTabWidget>("SidePanel")->setCurrentIndex(0);
    QListWidgetItem* third = library.item(builtIn + 2);
    library.scrollToItem(third);
    QTest::mouseClick(library.viewport(), Qt::LeftButton, {},
                      library.visualItemRect(third).center());
    EXPECT_EQ(explorer->exploration().actions.join(' '), lines[2].section('\t', 3));
    EXPECT_EQ(explorer->history().count(), steps + 1);
}

} // namespace

namespace {

std::vector<std::vector<std::string>> wordsOf(const VariationsPanel& panel) {
    std::vector<std::vector<std::string>> words;
    for (const discover::Variant& v : panel.variants()) {
        words.push_back(v.words);
    }
    return words;
}

TEST_F(ExplorerTest, VariationsOfASeedAreTheSameTwiceAndAClickIsOneStep) {
    VariationsPanel& panel = explorer->variations();
    part<QTabWidget>("SidePanel")->setCurrentIndex(3); // "Variationer"
    WAIT_UNTIL(!panel.drawing(), 60000);
    const auto first = wordsOf(panel);
    ASSERT_FALSE(first.empty());
    panel.setSeed(2);
    WAIT_UNTIL(!panel.drawing(), 60000);
    EXPECT_NE(wordsOf(panel), first);
    panel.setSeed(1);
    WAIT_UNTIL(!panel.drawing(), 60000);
    EXPECT_EQ(wordsOf(panel), first);

    const int steps = explorer->history().count();
    auto* cell = part<QToolButton>("Variant0");
    EXPECT_FALSE(cell->toolTip().isEmpty()); // which values changed, and by how much
    QTest::mouseClick(cell, Qt::LeftButton);
    EXPECT_EQ(explorer->history().count(), steps + 1);
    for (const std::string& word : first.front()) {
        EXPECT_TRUE(explorer->exploration().values.contains(QString::fromStdString(word))) << word;
    }
    QTest::keyClick(explorer, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(explorer->exploration().values.isEmpty());
}

} // namespace

namespace {

TEST_F(ExplorerTest, TheMapRefinesAroundTheValuesAndAClickSetsTwoOfThem) {
    MapPanel& panel = explorer->map();
    part<QTabWidget>("SidePanel")->setCurrentIndex(4); // "Karta"
    WAIT_UNTIL(panel.cellsDrawn() >= 32, 60000);
    EXPECT_EQ(panel.request().across.name, ParameterName::Lambda);
    EXPECT_EQ(panel.request().up.name, ParameterName::Alpha);
    auto* view = part<QWidget>("ChaosMap");
    const int side = std::min(view->width(), view->height());
    const int steps = explorer->history().count();
    QTest::mouseClick(view, Qt::LeftButton, {},
                      QPoint((view->width() - side) / 2 + side * 3 / 10, side * 4 / 10));
    EXPECT_EQ(explorer->history().count(), steps + 1);
    const QStringList values = explorer->exploration().values;
    ASSERT_EQ(values.size(), 2);
    EXPECT_TRUE(values[0].startsWith("lambda=")) << values.join(' ').toStdString();
    EXPECT_TRUE(values[1].startsWith("alpha="));
    // Left of the centre is a smaller lambda; above it a larger alpha.
    EXPECT_LT(values[0].section('=', 1).toDouble(), -2.7);
    EXPECT_GT(values[1].section('=', 1).toDouble(), 5.0);
}

} // namespace

namespace {

TEST_F(ExplorerTest, ASliderLetGoRefinesToTheDetailAndItsFieldShowsTheValueDrawn) {
    part<QTabWidget>("SidePanel")->setCurrentIndex(1); // "Värden"
    for (const char* word : {"lambda", "omega"}) {
        dragSlider(QByteArray(word).append("Slider").constData());
        waitUntilDrawn();
        const QSize size = explorer->canvas().pixelSize();
        // The detail asked for (4 points a pixel), not the drag's one.
        EXPECT_GE(explorer->pointsShown(), 4ull * std::uint64_t(size.width() * size.height()))
            << word;
        const QString kept = explorer->exploration()
                                 .values.filter(QStringLiteral("%1=").arg(word))
                                 .value(0)
                                 .section('=', 1);
        ASSERT_FALSE(kept.isEmpty()) << word;
        EXPECT_EQ(part<QLineEdit>(word)->text().replace(',', '.'), kept) << word;
    }
}

TEST_F(ExplorerTest, ValuesWithoutAPictureGreyTheCanvasAndRefuseEverySave) {
    part<QTabWidget>("SidePanel")->setCurrentIndex(1);
    QTemporaryDir dir;
    const QString before = dir.filePath("before.png");
    ASSERT_EQ(explorer->savePicture(before), QString());
    typeValue("lambda", "3"); // the orbit runs off to infinity at once
    WAIT_UNTIL(!explorer->canvas().message().isEmpty(), 10000);
    EXPECT_TRUE(explorer->canvas().failed());
    const QString lie = dir.filePath("lie.png");
    EXPECT_FALSE(explorer->savePicture(lie).isEmpty());
    EXPECT_FALSE(QFile::exists(lie));
    auto* saving = explorer->findChild<PosterSaving*>();
    bool asked = false;
    saving->setAsker([&] {
        asked = true;
        return std::optional<PosterRequest>();
    });
    explorer->findChild<QAction*>("SavePoster")->trigger();
    EXPECT_FALSE(asked);
    EXPECT_FALSE(explorer->notice().isEmpty());
    // Undo gives the picture back, and with it the saves.
    QTest::keyClick(explorer, Qt::Key_Z, Qt::ControlModifier);
    waitUntilDrawn();
    EXPECT_FALSE(explorer->canvas().failed());
    EXPECT_EQ(explorer->savePicture(lie), QString());
}

TEST_F(ExplorerTest, ARecipeThatWouldHoldTheWindowForMinutesIsRefusedAtOnce) {
    QTemporaryDir dir;
    const QString path = dir.filePath("costly.png");
    ASSERT_FALSE(recipe::writePng(QImage(25, 25, QImage::Format_RGB32),
                                  {"Sand Dollar", "iterations=2000000000", "plot"}, path));
    const Exploration before = explorer->exploration();
    const int steps = explorer->history().count();
    QElapsedTimer timer;
    timer.start();
    const QString why = explorer->open(path);
    EXPECT_LT(timer.elapsed(), 10000); // minutes, were it replayed
    EXPECT_TRUE(why.contains("steg")) << why.toStdString();
    EXPECT_TRUE(explorer->notice().contains(why));
    EXPECT_TRUE(explorer->exploration() == before);
    EXPECT_EQ(explorer->history().count(), steps);
}

// The budget is of all the runs together, and a run that reaches it exactly
// is still made.
TEST(Replay, StopsBeforeTheRunThatWouldPassItsBudget) {
    const ReplayLimits limits{3 * 10001}; // Citrus's run is 10,001 steps
    const struct {
        int runs;
        bool refused;
    } cases[] = {{3, false}, {4, true}};
    for (const auto& c : cases) {
        QStringList words = {"Citrus"};
        for (int i = 0; i < c.runs; ++i) {
            words << "plot";
        }
        ReplayedState replayed;
        const QString why = inEnglish(replayActions(words, replayed, limits));
        EXPECT_EQ(!why.isEmpty(), c.refused) << c.runs << " " << why.toStdString();
    }
}

TEST_F(ExplorerTest, TheFieldsGiveTheirValuesAndTheHistoryKeepsItsKeys) {
    part<QTabWidget>("SidePanel")->setCurrentIndex(1);
    auto* lambda = part<QLineEdit>("lambda");
    const int steps = explorer->history().count();
    typeValue("lambda", "-2.41");
    ASSERT_EQ(explorer->history().count(), steps + 1);
    EXPECT_EQ(explorer->history().undoText(), QStringLiteral("λ"));
    // Focus stays in the field, and Ctrl+Z there undoes the step.
    ASSERT_TRUE(lambda->hasFocus());
    QTest::keyClick(lambda, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(explorer->history().index(), steps);
    QTest::keyClick(lambda, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(explorer->history().index(), steps + 1);

    // A refusal stays under its field until the field is given a value.
    typeValue("alpha", "");
    EXPECT_TRUE(part<QLabel>("alphaRefusal")->isVisible());
    EXPECT_EQ(part<QLabel>("alphaRefusal")->text(), QStringLiteral("Skriv ett tal."));
    auto* alpha = part<QLineEdit>("alpha");
    alpha->selectAll();
    QTest::keyClicks(alpha, "5,25");     // either separator
    QTest::keyClick(alpha, Qt::Key_Tab); // leaving the field gives the value
    EXPECT_TRUE(explorer->exploration().values.contains("alpha=5.25"));
    EXPECT_FALSE(part<QLabel>("alphaRefusal")->isVisible());

    // After a huge value, the next pattern's slider has its usual reach.
    auto* slider = part<QSlider>("alphaSlider");
    const int usual = slider->value();
    typeValue("alpha", "1e30");
    QTest::keyClick(explorer, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(slider->value(), usual);
}

TEST_F(ExplorerTest, EveryRealFieldTakesAValueInBothModes) {
    part<QTabWidget>("SidePanel")->setCurrentIndex(1);
    for (const char* word : {"lambda", "alpha", "beta", "gamma", "omega"}) {
        typeValue(word, "0.125");
        EXPECT_TRUE(explorer->exploration().values.contains(QStringLiteral("%1=0.125").arg(word)))
            << word;
    }
    auto* mode = part<QComboBox>("Mode");
    mode->setCurrentIndex(1);
    emit mode->activated(1);
    ASSERT_TRUE(part<QLineEdit>("b2")->isVisible());
    for (const char* word : {"a11", "a12", "a21", "a22", "b1", "b2"}) {
        typeValue(word, "0.375");
        EXPECT_TRUE(explorer->exploration().values.contains(QStringLiteral("%1=0.375").arg(word)))
            << word;
    }
}

TEST_F(ExplorerTest, TheCanvasMovesByHandAndByKeysAndAClickMovesNothing) {
    ExplorerCanvas& canvas = explorer->canvas();
    const int steps = explorer->history().count();
    QTest::mouseClick(&canvas, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(explorer->history().count(), steps);
    EXPECT_FALSE(explorer->exploration().view.has_value());

    // The wheel at the very centre changes the width alone.
    waitUntilDrawn();
    const QPointF centre(canvas.width() / 2.0, canvas.height() / 2.0);
    wheel(centre, 1);
    ASSERT_TRUE(explorer->exploration().view.has_value());
    const poster::View zoomed = *explorer->exploration().view;
    QTest::keyClick(explorer, Qt::Key_Z, Qt::ControlModifier);
    waitUntilDrawn();
    canvas.setFocus();
    QTest::keyClick(&canvas, Qt::Key_Plus);
    ASSERT_TRUE(explorer->exploration().view.has_value());
    const poster::View keyed = *explorer->exploration().view;
    EXPECT_EQ(keyed.centreX, zoomed.centreX);
    EXPECT_EQ(keyed.centreY, zoomed.centreY);
    EXPECT_EQ(keyed.width, zoomed.width);
    // An arrow moves the view by a tenth of its width, the other way.
    QTest::keyClick(&canvas, Qt::Key_Left);
    const poster::View left = *explorer->exploration().view;
    EXPECT_DOUBLE_EQ(left.centreX, keyed.centreX - 0.1 * keyed.width);
    EXPECT_EQ(left.centreY, keyed.centreY);
}

TEST_F(ExplorerTest, TheWindowOpensWithinTheScreenAndWhereItWasLeft) {
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    ExplorerWindow first;
    first.show();
    EXPECT_TRUE(room.contains(first.geometry())) << room.width() << "x" << room.height();
    first.setGeometry(room.x() + 10, room.y() + 20, 500, 400);
    first.close();
    ExplorerWindow second;
    EXPECT_EQ(second.geometry(), QRect(room.x() + 10, room.y() + 20, 500, 400));
}

TEST_F(ExplorerTest, APosterWiderThanTheCanvasStillHoldsAllTheCanvasShows) {
    waitUntilDrawn();
    QTemporaryDir dir;
    const QStringList words = savePoster(dir.filePath("wide.png"), 192, 54, 30000);
    const QString view = words.filter("--view=").value(0).section('=', 1);
    ASSERT_FALSE(view.isEmpty()) << words.join(' ').toStdString();
    const double posterWidth = view.section(',', 2).toDouble();
    // The canvas's height, at its width, fits within the poster's height.
    const QSize canvas = explorer->canvas().pixelSize();
    QStringList shown;
    const QString saved = dir.filePath("canvas.png");
    ASSERT_EQ(explorer->savePicture(saved), QString());
    ASSERT_FALSE(recipe::readPng(saved, shown));
    const double canvasWidth =
        shown.filter("--view=").value(0).section('=', 1).section(',', 2).toDouble();
    EXPECT_GE(posterWidth * 54 / 192, canvasWidth * canvas.height() / canvas.width() * 0.999);
}

} // namespace

namespace {

// The access key of a text ("Värd&en" → 'e'), or none.
// A film made through the panel: three keyframes of one degree, a loop, the
// scrubber showing a frame's own values as one step of undo, the film drawn
// with blur to numbered PNGs in the background, byte for byte what the tool
// makes of the film file the window saves; and that file opens as the film.
TEST_F(ExplorerTest, AFilmFromThePanelIsTheToolsFilmOfItsFile) {
    part<QTabWidget>("SidePanel")->setCurrentWidget(&explorer->film());
    const std::vector<QStringList> values = {{}, {"lambda=-2.3"}, {"lambda=-2.3", "alpha=2.2"}};
    addKeyframes(values);
    FilmPanel& panel = explorer->film();
    ASSERT_EQ(panel.keys().size(), 3u);
    const QImage third = panel.thumbnail(2);
    ASSERT_FALSE(third.isNull());
    // Each change of the film is a step of undo, among the others.
    explorer->history().undo();
    EXPECT_EQ(panel.keys().size(), 2u);
    explorer->history().undo(); // the third exploration itself
    EXPECT_EQ(explorer->exploration().values, values[1]);
    EXPECT_EQ(panel.keys().size(), 2u);
    explorer->history().redo();
    explorer->history().redo();
    ASSERT_EQ(panel.keys().size(), 3u);
    EXPECT_EQ(panel.keys()[2].exploration.values, values[2]);
    // A keyframe brought back shows the picture it was taken with, which
    // the panel kept: the steps of undo hold none.
    EXPECT_EQ(panel.thumbnail(2), third);
    for (int k = 0; k < 3; ++k) {
        part<QListWidget>("Timeline")->setCurrentRow(k);
        part<QSpinBox>("KeyFrames")->setValue(2);
    }
    part<QCheckBox>("Loop")->click();
    EXPECT_EQ(panel.frameCount(), 6u);

    // Frame 3 is the second keyframe; frame 2 lies between the first two,
    // where only lambda moves.
    const int steps = explorer->history().count();
    auto* scrubber = part<QSlider>("Scrubber");
    scrubber->setValue(2);
    EXPECT_EQ(explorer->exploration().actions + explorer->exploration().values,
              (QStringList{"Sand Dollar", "lambda=-2.3"}));
    scrubber->setValue(1);
    const QStringList between = explorer->exploration().values;
    ASSERT_EQ(between.size(), 1);
    EXPECT_TRUE(between[0].startsWith("lambda=")) << between[0].toStdString();
    waitUntilDrawn();
    EXPECT_EQ(explorer->history().count(), steps + 1);
    explorer->history().undo();
    EXPECT_EQ(explorer->exploration().values, values[2]);

    // Played, the film is previewed at half the canvas's size; stopped, the
    // picture is the canvas's own again.
    auto* play = part<QPushButton>("Play");
    const int width = explorer->canvas().pixelSize().width();
    const int half = (explorer->canvas().pixelSize() / 2).width(); // rounded, as QSize halves
    play->click();
    EXPECT_EQ(play->text(), "Sto&ppa");
    WAIT_UNTIL(explorer->canvas().picture().width() == half, 30000);
    play->click();
    EXPECT_EQ(play->text(), "S&pela");
    WAIT_UNTIL(explorer->canvas().picture().width() == width, 30000);

    QTemporaryDir dir;
    QDir(dir.path()).mkdir("window");
    QDir(dir.path()).mkdir("tool");
    explorer->filmSaving().setAsker([&] {
        return std::optional(
            FilmSaving::Settings{48, 36, 30, 2, 80, dir.filePath("window/%03d.png")});
    });
    QSignalSpy finished(&explorer->filmSaving(), &FilmSaving::finished);
    QTest::mouseClick(part<QPushButton>("SaveFilm"), Qt::LeftButton);
    WAIT_UNTIL(finished.count() == 1, 120000);
    EXPECT_TRUE(finished[0][0].toBool()) << finished[0][1].toString().toStdString();

    const QString file = dir.filePath("film.kvfilm");
    ASSERT_EQ(explorer->saveFilm(file), "");
    const test::Outcome tool = test::render({"--film", file, "--poster", "48x36", "--blur", "2",
                                             "--quiet", "-o", dir.filePath("tool/%03d.png")});
    ASSERT_EQ(tool.status, 0) << tool.errors.toStdString();
    const QStringList made = QDir(dir.filePath("window")).entryList(QDir::Files);
    ASSERT_EQ(made.size(), 6);
    EXPECT_EQ(QDir(dir.filePath("tool")).entryList(QDir::Files), made);
    // The same pixels and recipe; only the writer's name differs.
    for (const QString& name : made) {
        const QString window = dir.filePath("window/" + name),
                      byTool = dir.filePath("tool/" + name);
        EXPECT_EQ(QImage(window), QImage(byTool)) << name.toStdString();
        QStringList windowWords, toolWords;
        ASSERT_FALSE(recipe::readPng(window, windowWords));
        ASSERT_FALSE(recipe::readPng(byTool, toolWords));
        EXPECT_EQ(windowWords, toolWords) << name.toStdString();
    }

    std::vector<QImage> taken;
    for (std::size_t k = 0; k < panel.keys().size(); ++k) {
        taken.push_back(panel.thumbnail(k));
    }
    panel.setFilm({});
    ASSERT_EQ(explorer->openFilm(file), "");
    EXPECT_EQ(panel.keys().size(), 3u);
    EXPECT_TRUE(panel.loop());
    EXPECT_EQ(panel.frameCount(), 6u);
    // Its keyframes' pictures are drawn afterwards, off the GUI thread, as
    // the canvas showed them when they were taken: its proportions, and its
    // brightness within a few levels on the mean.
    WAIT_UNTIL(!panel.thumbnail(2).isNull(), 30000);
    const auto meanOf = [](const QImage& picture) {
        const QImage small = picture.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        double sum = 0;
        for (int y = 0; y < small.height(); ++y) {
            for (int x = 0; x < small.width(); ++x) {
                sum += qGray(small.pixel(x, y));
            }
        }
        return sum / (small.width() * small.height());
    };
    for (std::size_t k = 0; k < taken.size(); ++k) {
        const QImage drawn = panel.thumbnail(k);
        EXPECT_EQ(drawn.size(), taken[k].size()) << k;
        EXPECT_NEAR(meanOf(drawn), meanOf(taken[k]), 3) << k;
    }
}

// A keyframe clicked on the timeline is shown, and an edit there is the
// keyframe's too, in the same step of undo; a frame the preview finds
// escaping is marked on the keyframe it leaves from.
TEST_F(ExplorerTest, AnEditAtAKeyframeIsTheKeyframesAndAPreviewMarksAnEscape) {
    part<QTabWidget>("SidePanel")->setCurrentWidget(&explorer->film());
    addKeyframes({{}, {"lambda=-2.3"}});
    FilmPanel& panel = explorer->film();
    auto* timeline = part<QListWidget>("Timeline");
    explorer->takeUp(explorationOf({"Citrus"}, defaultLook()), "elsewhere");
    waitUntilDrawn();
    const QRect second = timeline->visualItemRect(timeline->item(1));
    QTest::mouseClick(timeline->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(explorer->exploration().values, QStringList{"lambda=-2.3"});
    waitUntilDrawn();

    typeValue("lambda", "3"); // an orbit that escapes at once
    EXPECT_EQ(panel.keys()[1].exploration.values, QStringList{"lambda=3"});
    // No figures of the old picture while there is none of these values.
    WAIT_UNTIL(explorer->canvas().failed(), 30000);
    EXPECT_FALSE(part<QLabel>("Status")->text().contains("punkter"))
        << part<QLabel>("Status")->text().toStdString();
    EXPECT_EQ(panel.keys()[0].exploration.values, QStringList{});
    explorer->history().undo();
    EXPECT_EQ(panel.keys()[1].exploration.values, QStringList{"lambda=-2.3"});
    explorer->history().redo();
    EXPECT_EQ(panel.keys()[1].exploration.values, QStringList{"lambda=3"});

    // The last frame is the second keyframe, which escapes.
    EXPECT_TRUE(panel.marks().empty());
    part<QSlider>("Scrubber")->setValue(int(panel.frameCount()) - 1);
    WAIT_UNTIL(!panel.marks().empty(), 30000);
    EXPECT_EQ(panel.marks().begin()->first, panel.frameCount() - 1);
    EXPECT_EQ(panel.marks().begin()->second, FilmPanel::Mark::Escapes);
    EXPECT_TRUE(timeline->item(1)->text().endsWith(QStringLiteral("⚠")))
        << timeline->item(1)->text().toStdString();
    EXPECT_EQ(timeline->item(1)->toolTip(),
              QStringLiteral("Bild %1: banan flyr.").arg(panel.frameCount()));
    EXPECT_FALSE(timeline->item(0)->text().endsWith(QStringLiteral("⚠")));

    // A keyframe taken away comes back with undo; the spin box's steps on
    // one keyframe are one step.
    timeline->setCurrentRow(0);
    QTest::mouseClick(part<QPushButton>("RemoveKey"), Qt::LeftButton);
    EXPECT_EQ(panel.keys().size(), 1u);
    explorer->history().undo();
    ASSERT_EQ(panel.keys().size(), 2u);
    EXPECT_EQ(panel.keys()[1].exploration.values, QStringList{"lambda=3"});
    timeline->setCurrentRow(0);
    auto* frames = part<QSpinBox>("KeyFrames");
    frames->stepUp();
    frames->stepUp();
    EXPECT_EQ(panel.keys()[0].frames, 32u);
    // Ctrl+Z in the box is the window's undo, not the box's own.
    frames->setFocus();
    QTest::keyClick(frames, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(panel.keys()[0].frames, 30u);

    // Citrus, of degree 6, beside Sand Dollar's 4 makes no film, and the
    // window says which keyframes and why, in its own language.
    explorer->takeUp(explorationOf({"Citrus"}, defaultLook()), "another degree");
    waitUntilDrawn();
    timeline->setCurrentRow(1);
    QTest::mouseClick(part<QPushButton>("AddKey"), Qt::LeftButton);
    part<QSlider>("Scrubber")->setValue(1);
    EXPECT_TRUE(explorer->notice().contains(QStringLiteral("nyckelbild 2 och 3 skiljer sig i "
                                                           "graden (4 och 6)")))
        << explorer->notice().toStdString();
}

std::optional<QChar> accessKey(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '&') {
            if (text[i + 1] != '&') {
                return text[i + 1].toLower();
            }
            ++i;
        }
    }
    return std::nullopt;
}

TEST_F(ExplorerTest, EachAccessKeyIsASwedishKeyAndUsedOnceWhereItIsSeen) {
    const QString swedishKeys = QStringLiteral("abcdefghijklmnopqrstuvwxyzåäö0123456789");
    auto* tabs = part<QTabWidget>("SidePanel");
    for (int page = 0; page < tabs->count(); ++page) {
        tabs->setCurrentIndex(page);
        QStringList texts;
        for (QAction* menu : explorer->menuBar()->actions()) {
            texts << menu->text();
        }
        for (int t = 0; t < tabs->count(); ++t) {
            texts << tabs->tabText(t);
        }
        QWidget* shown = tabs->currentWidget();
        for (QLabel* label : shown->findChildren<QLabel*>()) {
            if (label->buddy() && label->isVisibleTo(shown)) {
                texts << label->text();
            }
        }
        for (QAbstractButton* button : shown->findChildren<QAbstractButton*>()) {
            if (button->isVisibleTo(shown)) {
                texts << button->text();
            }
        }
        std::map<QChar, QString> seen;
        for (const QString& text : texts) {
            const std::optional<QChar> key = accessKey(text);
            if (!key) {
                continue;
            }
            EXPECT_TRUE(swedishKeys.contains(*key)) << text.toStdString();
            const auto [at, fresh] = seen.emplace(*key, text);
            EXPECT_TRUE(fresh) << "page " << page << ": " << text.toStdString() << " and "
                               << at->second.toStdString();
        }
    }
}

} // namespace

namespace {

// Both separators are taken wherever the user is, and the box shows its
// language's.
TEST(DecimalSpinBox, TakesEitherSeparatorAndShowsTheLocales) {
    const struct {
        QLocale locale;
        const char* typed;
        double value;
        const char* shown;
    } cases[] = {
        {QLocale(QLocale::Swedish, QLocale::Sweden), "1.5", 1.5, "1,50"},
        {QLocale(QLocale::Swedish, QLocale::Sweden), "1,25", 1.25, "1,25"},
        {QLocale::c(), "1,5", 1.5, "1.50"},
        {QLocale::c(), "2.75", 2.75, "2.75"},
    };
    for (const auto& c : cases) {
        DecimalSpinBox box;
        box.setLocale(c.locale);
        box.setRange(0.2, 6);
        box.setDecimals(2);
        box.setValue(1);
        box.setKeyboardTracking(false);
        QLineEdit* field = box.findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        field->selectAll();
        QTest::keyClicks(&box, c.typed);
        QTest::keyClick(&box, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(box.value(), c.value) << c.typed;
        EXPECT_EQ(box.text(), QLatin1String(c.shown)) << c.typed;
    }
}

} // namespace

namespace {

TEST_F(ExplorerTest, AnOrbitThatSettlesIsToldAsSuchAndTheMapHasKeys) {
    part<QTabWidget>("SidePanel")->setCurrentIndex(1);
    // z' = -z: a cycle of two points.
    for (const auto& [word, value] :
         {std::pair{"alpha", "0"}, std::pair{"beta", "0"}, std::pair{"gamma", "0"},
          std::pair{"omega", "0"}, std::pair{"lambda", "-1"}}) {
        typeValue(word, value);
    }
    waitUntilDrawn();
    const QString status = part<QLabel>("Status")->text();
    EXPECT_TRUE(status.contains("fastnat")) << status.toStdString();

    // The map without a mouse: its axes named as the panel names them, the
    // arrows move a cross and Enter sets the two values there.
    QTest::keyClick(explorer, Qt::Key_Z, Qt::ControlModifier);
    part<QTabWidget>("SidePanel")->setCurrentIndex(4);
    EXPECT_EQ(part<QComboBox>("MapAcross")->currentText(), QStringLiteral("λ"));
    auto* view = part<QWidget>("ChaosMap");
    view->setFocus();
    const int steps = explorer->history().count();
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(explorer->history().count(), steps + 1);
    EXPECT_TRUE(explorer->exploration().values.join(' ').contains("lambda="));
}

} // namespace

namespace {

TEST_F(ExplorerTest, ClosedAndOpenedAgainTheExplorerKeepsItsWorkAndTheEndAsksFirst) {
    part<QTabWidget>("SidePanel")->setCurrentIndex(1);
    typeValue("lambda", "-2.41");
    const Exploration explored = explorer->exploration();
    const int steps = explorer->history().count();
    explorer->close();
    find<QAction>("Explore1")->trigger(); // "Utforska…" again
    ASSERT_EQ(launcher.window(), explorer);
    // The main window's run is one more step; what was explored is one undo away.
    EXPECT_EQ(explorer->history().count(), steps + 1);
    explorer->history().undo();
    EXPECT_TRUE(explorer->exploration() == explored);

    // Ending the program with exploring unsaved asks; "no" keeps it running.
    int asked = 0;
    bool answer = false;
    launcher.setAsker([&] {
        ++asked;
        return answer;
    });
    QCloseEvent refused;
    QApplication::sendEvent(&form, &refused);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(refused.isAccepted());
    // Saved, nothing would be lost.
    QTemporaryDir dir;
    EXPECT_FALSE(explorer->savePicture(dir.filePath("early.png")).isEmpty()) << "not drawn yet";
    waitUntilDrawn();
    ASSERT_EQ(explorer->savePicture(dir.filePath("kept.png")), QString());
    EXPECT_TRUE(explorer->history().isClean());
}

} // namespace

namespace {

// The picture and the film are saved apart: saving one never marks the
// other saved. Whichever window closes last asks before unsaved work is
// lost, the explorer too once the main window is closed; "Ja" ends it all.
TEST_F(ExplorerTest, TheLastWindowClosedAsksForUnsavedFilmAndPicturesAndFilmsAreSavedApart) {
    int asked = 0;
    bool answer = false;
    launcher.setAsker([&] {
        ++asked;
        return answer;
    });
    QTemporaryDir dir;
    form.show();
    part<QTabWidget>("SidePanel")->setCurrentWidget(&explorer->film());
    addKeyframes({{}, {"lambda=-2.3"}});
    ASSERT_TRUE(explorer->filmUnsaved());
    // "Spara bild" keeps the picture, not the film: ending still asks.
    waitUntilDrawn();
    ASSERT_EQ(explorer->savePicture(dir.filePath("p.png")), "");
    EXPECT_FALSE(explorer->pictureUnsaved());
    EXPECT_TRUE(explorer->filmUnsaved());
    EXPECT_FALSE(form.close()); // "Arkiv" > "Avsluta", answered "Nej"
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(form.isVisible());
    // The film file keeps the film: nothing is unsaved, and the main window
    // closes alone, the explorer going on.
    ASSERT_EQ(explorer->saveFilm(dir.filePath("f.kvfilm")), "");
    EXPECT_FALSE(explorer->hasUnsavedWork());
    EXPECT_TRUE(form.close());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(explorer->isVisible());
    // A change of the film in the explorer, now the last window: Ctrl+W asks.
    typeValue("lambda", "-2.2");
    QTest::mouseClick(part<QPushButton>("AddKey"), Qt::LeftButton);
    EXPECT_TRUE(explorer->filmUnsaved());
    EXPECT_FALSE(explorer->close());
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(explorer->isVisible());
    answer = true;
    EXPECT_TRUE(explorer->close());
    EXPECT_EQ(asked, 3);
    EXPECT_FALSE(explorer->isVisible());

    // A film file opened is saved as it is, in one step of undo that shows
    // its first keyframe.
    explorer->show();
    const int steps = explorer->history().count();
    ASSERT_EQ(explorer->openFilm(dir.filePath("f.kvfilm")), "");
    EXPECT_EQ(explorer->history().count(), steps + 1);
    EXPECT_FALSE(explorer->filmUnsaved());
    EXPECT_TRUE(explorer->exploration() == explorer->film().keys().front().exploration);
    // The panel says what the canvas shows: the first keyframe, frame 1.
    EXPECT_EQ(part<QListWidget>("Timeline")->currentRow(), 0);
    EXPECT_EQ(explorer->film().frame(), 0u);
    explorer->history().undo();
    EXPECT_EQ(explorer->film().keys().size(), 3u);
    EXPECT_TRUE(explorer->filmUnsaved());
}

// A film file of `keyframes` recipes, each Citrus with `iterations` and
// `runs` plot runs: (iterations + 1) x runs steps of the map a keyframe.
void writeCitrusFilm(const QString& path, int keyframes, int iterations, int runs) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray text = "kvirla-film 1\n";
    const QByteArray plots = QByteArray("\tplot").repeated(runs);
    for (int k = 0; k < keyframes; ++k) {
        text += "frames=2 hold=0 recipe=Citrus\titerations=" + QByteArray::number(iterations) +
                "\tlambda=-2.3" + plots + "\n";
    }
    ASSERT_EQ(file.write(text), text.size());
}

// A film's keyframes are replayed within one limit for the whole film, as
// one picture's are: each of these within it, all of them beyond it, is
// refused at once, the window unchanged.
TEST_F(ExplorerTest, AFilmWhoseKeyframesTogetherReplayTooLongIsRefused) {
    QTemporaryDir dir;
    const QString path = dir.filePath("costly.kvfilm");
    writeCitrusFilm(path, 10, 100000, 30); // 3 million steps a keyframe
    const int steps = explorer->history().count();
    const QString why = explorer->openFilm(path);
    EXPECT_TRUE(why.contains("nyckelbild 7")) << why.toStdString();
    EXPECT_TRUE(why.contains(QString::number(WindowReplaySteps))) << why.toStdString();
    EXPECT_EQ(explorer->history().count(), steps);
    EXPECT_TRUE(explorer->film().keys().empty());
}

// A costly film file (its keyframes together just within the limit) is
// replayed away from the window's thread: the window's events go on while
// it opens, and "Avbryt" in its progress window leaves everything as it was.
TEST_F(ExplorerTest, ACostlyFilmOpensWhileTheWindowAnswersAndItsOpeningCanBeStopped) {
    QTemporaryDir dir;
    const QString path = dir.filePath("costly.kvfilm");
    writeCitrusFilm(path, 10, 99999, 19); // 1.9 million steps a keyframe

    int ticks = 0;
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, [&] { ++ticks; });
    clock.start(10);
    ASSERT_EQ(explorer->openFilm(path), "");
    EXPECT_GT(ticks, 0); // the event loop ran while the keyframes replayed
    EXPECT_EQ(explorer->film().keys().size(), 10u);
    EXPECT_FALSE(explorer->filmUnsaved());

    // Opened again and stopped as soon as its progress window shows.
    addKeyframes({{}, {"lambda=-2.3"}});
    const int steps = explorer->history().count();
    bool stopped = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QProgressDialog*>(w); dialog && dialog->isVisible()) {
                EXPECT_TRUE(dialog->labelText().contains("costly.kvfilm"));
                auto* cancel = dialog->findChild<QPushButton*>();
                ASSERT_NE(cancel, nullptr);
                EXPECT_EQ(cancel->text(), "Avbryt");
                if (!stopped) {
                    cancel->click(); // as the user does
                    stopped = true;
                }
            }
        }
    });
    watch.start(10);
    const QString why = explorer->openFilm(path);
    EXPECT_TRUE(stopped);
    EXPECT_EQ(why, "avbröts");
    EXPECT_EQ(explorer->film().keys().size(), 12u); // the ten opened and the two added
    EXPECT_EQ(explorer->history().count(), steps);
}

// "Ja" to ending the program while the explorer draws a film as a video
// stops the drawing and closes both windows; no video is left.
TEST_F(ExplorerTest, EndingTheProgramWhileAFilmIsDrawnStopsItAndLeavesNoFile) {
    launcher.setAsker([] { return true; });
    form.show();
    part<QTabWidget>("SidePanel")->setCurrentWidget(&explorer->film());
    addKeyframes({{}, {"lambda=-2.3"}});
    QTemporaryDir dir;
    const QString video = dir.filePath("film.gif");
    explorer->filmSaving().setAsker([&] {
        return std::optional(FilmSaving::Settings{320, 240, 30, 4, 80, video});
    });
    QTest::mouseClick(part<QPushButton>("SaveFilm"), Qt::LeftButton);
    ASSERT_TRUE(explorer->filmSaving().busy());
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(explorer->filmSaving().busy());
    EXPECT_FALSE(explorer->isVisible());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

TEST_F(ExplorerTest, AQuiltIsAModeWhoseCanvasRepeatsItsCellAndWhoseValuesUndo) {
    part<QTabWidget>("SidePanel")->setCurrentIndex(1);
    auto* mode = part<QComboBox>("Mode");
    mode->setCurrentIndex(2);
    emit mode->activated(2);
    EXPECT_EQ(explorer->exploration().actions, QStringList{"Emerald Mosaic"});
    waitUntilDrawn();
    EXPECT_FALSE(part<QSpinBox>("degree")->isVisible());
    ASSERT_TRUE(part<QSpinBox>("m")->isVisible());
    EXPECT_EQ(part<QSpinBox>("m")->value(), 2);
    // Two cells the short way, each pixel the cell's own.
    const QImage shown = explorer->canvas().picture();
    const int side = std::min(shown.width(), shown.height()) / 2 / 2 * 2;
    int compared = 0;
    for (int y = 0; y < shown.height(); y += 7) {
        for (int x = 0; x + side < shown.width(); x += 5) {
            ASSERT_EQ(shown.pixel(x, y), shown.pixel(x + side, y)) << x << "," << y;
            ++compared;
        }
    }
    EXPECT_GT(compared, 1000);

    // A saved picture is the canvas's, and its recipe makes it again: the
    // cells repeated over the canvas's size, a hexagonal one's two halves
    // laid out as the tool lays them.
    QTemporaryDir dir;
    const auto savedIsMadeAgain = [&](const char* name) {
        const QString saved = dir.filePath(QStringLiteral("%1.png").arg(name));
        const QString again = dir.filePath(QStringLiteral("%1-again.png").arg(name));
        ASSERT_EQ(explorer->savePicture(saved), QString());
        const test::Outcome outcome = test::render({"--from", saved, "-o", again, "--quiet"});
        ASSERT_EQ(outcome.status, 0) << outcome.errors.toStdString();
        const QImage a(saved), b(again);
        EXPECT_EQ(a.size(), explorer->canvas().pixelSize()) << name;
        EXPECT_TRUE(test::pixelsOf(a) == test::pixelsOf(b)) << name;
    };
    savedIsMadeAgain("square");

    // m and v are values like the others, a step of undo each.
    const int steps = explorer->history().count();
    part<QCheckBox>("v")->click();
    EXPECT_TRUE(explorer->exploration().values.contains("v=0.5"));
    part<QSpinBox>("m")->setValue(-1);
    EXPECT_TRUE(explorer->exploration().values.contains("m=-1"));
    EXPECT_EQ(explorer->history().count(), steps + 2);
    waitUntilDrawn();
    QTest::keyClick(explorer, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(explorer, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(explorer->exploration().values.join(' ').contains("v="));
    EXPECT_EQ(part<QSpinBox>("m")->value(), 2);
    waitUntilDrawn();

    // A poster is the canvas's pattern at the dialog's size: as many cells
    // across the short way, each cell whole, not one cell stretched to the
    // size; and its recipe makes it again.
    const QString posterPath = dir.filePath("quilt-poster.png");
    const QStringList words = savePoster(posterPath, 320, 200, 400000);
    EXPECT_TRUE(words.contains("--cell=100")) << words.join(' ').toStdString();
    const QImage poster(posterPath);
    ASSERT_EQ(poster.size(), QSize(320, 200));
    for (int y = 0; y < 200; y += 3) {
        for (int x = 0; x + 100 < 320; x += 3) {
            ASSERT_EQ(poster.pixel(x, y), poster.pixel(x + 100, y)) << x << "," << y;
        }
    }
    const QString posterAgain = dir.filePath("quilt-poster-again.png");
    ASSERT_EQ(test::render({"--from", posterPath, "-o", posterAgain, "--quiet"}).status, 0);
    EXPECT_TRUE(QImage(posterPath) == QImage(posterAgain));

    // The hexagonal lattice has no shift; the icon mode takes the degree
    // back.
    mode->setCurrentIndex(3);
    emit mode->activated(3);
    EXPECT_EQ(explorer->exploration().actions, QStringList{"Snowflake Lace"});
    EXPECT_FALSE(part<QCheckBox>("v")->isVisible());
    waitUntilDrawn();
    savedIsMadeAgain("hexagonal");
    mode->setCurrentIndex(0);
    emit mode->activated(0);
    EXPECT_TRUE(part<QSpinBox>("degree")->isVisible());
    EXPECT_FALSE(part<QSpinBox>("m")->isVisible());
}

} // namespace
