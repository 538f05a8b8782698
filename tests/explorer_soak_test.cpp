// A seeded random session of the explorer, driven through its real widgets
// as a user drives them: values typed (some far outside any picture),
// sliders dragged, the wheel and the mouse on the canvas, bursts of undo and
// redo, the side panel's tabs, keyframes added, pictures saved. It fails on a
// window that stops answering and on a saved picture that kvirla-render
// --from does not make again; under the sanitizers, on any report.
// KVIRLA_SOAK_SEED and KVIRLA_SOAK_ACTIONS choose another seed or length.

#include "canvas.h"
#include "explorer_window.h"
#include "launcher.h"
#include "render_process.h"
#include "session_record.h"
#include "window_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <random>

using namespace kvirla;

namespace {

unsigned long setting(const char* name, unsigned long fallback) {
    bool ok = false;
    const unsigned long n = qgetenv(name).toULong(&ok);
    return ok ? n : fallback;
}

struct ExplorerSoak : test::WindowTest {
    ExplorerSoak() : random(unsigned(setting("KVIRLA_SOAK_SEED", 1))) {
        errorsExpected = true; // escaping values are part of the session
        find<QAction>("Explore1")->trigger();
        explorer = launcher.window();
        explorer->resize(560, 380); // small pictures: quick ones
        explorer->setDetail(4);
        explorer->show();
    }

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

    // The milliseconds until an event posted now is handled: the window's
    // answer to a user.
    qint64 answerTime() {
        QElapsedTimer clock;
        clock.start();
        bool answered = false;
        QTimer::singleShot(0, explorer, [&] { answered = true; });
        while (!answered && clock.elapsed() < 10000) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        return answered ? clock.elapsed() : 10000;
    }

    QString act() {
        static const char* const words[] = {"lambda", "alpha", "beta", "gamma", "omega"};
        static const char* const values[] = {"-2.5", "2.4", "0.1", "-0.8", "1.8",   "10",
                                             "-2.7", "5",   "0",   "1e19", "-1e38", "0.0001"};
        switch (pick(11)) {
        case 0:
        case 1: {
            const char* word = words[pick(5)];
            auto* field = explorer->findChild<QLineEdit*>(QLatin1String(word));
            const char* value = values[pick(12)];
            if (field && field->isVisible()) {
                field->setFocus();
                field->selectAll();
                QTest::keyClicks(field, QString::fromLatin1(value));
                QTest::keyClick(field, Qt::Key_Return);
            }
            return QStringLiteral("type %1=%2").arg(word, value);
        }
        case 2: {
            const QString name = QLatin1String(words[pick(5)]) + QStringLiteral("Slider");
            auto* slider = explorer->findChild<QSlider*>(name);
            if (slider && slider->isVisible()) {
                const QPoint from(slider->width() / 2, slider->height() / 2);
                const QPoint to(pick(slider->width()), from.y());
                QTest::mousePress(slider, Qt::LeftButton, {}, from);
                QTest::mouseMove(slider, to);
                QTest::mouseRelease(slider, Qt::LeftButton, {}, to);
            }
            return "drag " + name;
        }
        case 3: {
            ExplorerCanvas& canvas = explorer->canvas();
            const QPointF at(pick(std::max(1, canvas.width())), pick(std::max(1, canvas.height())));
            const int notches = pick(2) ? 1 : -1;
            QWheelEvent wheel(at, canvas.mapToGlobal(at), {}, {0, 120 * notches}, Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&canvas, &wheel);
            return QStringLiteral("wheel %1").arg(notches);
        }
        case 4: {
            ExplorerCanvas& canvas = explorer->canvas();
            const QPoint from(canvas.width() / 2, canvas.height() / 2);
            const QPoint to = from + QPoint(pick(61) - 30, pick(61) - 30);
            QTest::mousePress(&canvas, Qt::LeftButton, {}, from);
            QTest::mouseMove(&canvas, to);
            QTest::mouseRelease(&canvas, Qt::LeftButton, {}, to);
            return QStringLiteral("pan");
        }
        case 5: {
            const int n = 1 + pick(5);
            for (int i = 0; i < n; ++i) {
                QTest::keyClick(explorer, Qt::Key_Z, Qt::ControlModifier);
            }
            return QStringLiteral("undo %1").arg(n);
        }
        case 6: {
            const int n = 1 + pick(3);
            for (int i = 0; i < n; ++i) {
                if (pick(2)) {
                    QTest::keyClick(explorer, Qt::Key_Y, Qt::ControlModifier);
                } else {
                    QTest::keyClick(explorer, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
                }
            }
            return QStringLiteral("redo %1").arg(n);
        }
        case 7: {
            auto* tabs = explorer->findChild<QTabWidget*>(QStringLiteral("SidePanel"));
            const int tab = pick(tabs->count());
            tabs->setCurrentIndex(tab);
            return QStringLiteral("tab %1").arg(tab);
        }
        case 8: {
            auto* add = explorer->findChild<QPushButton*>(QStringLiteral("AddKey"));
            if (add && add->isVisible() && add->isEnabled()) {
                QTest::mouseClick(add, Qt::LeftButton);
            }
            return QStringLiteral("add keyframe");
        }
        case 9: {
            // Another family: icons, symmetric fractals, quilts.
            auto* mode = explorer->findChild<QComboBox*>(QStringLiteral("Mode"));
            const int index = pick(mode->count());
            mode->setCurrentIndex(index);
            emit mode->activated(index);
            return QStringLiteral("mode %1").arg(index);
        }
        default:
            return save();
        }
    }

    // The picture saved once it is drawn, and made again by the tool.
    QString save() {
        QElapsedTimer clock;
        clock.start();
        while (explorer->refining() && clock.elapsed() < 60000) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        QTest::qWait(50); // the last tone map on its way to the canvas
        const QString path = dir.filePath(QStringLiteral("s%1.png").arg(++saves));
        if (!explorer->savePicture(path).isEmpty()) {
            return QStringLiteral("save refused (no picture)");
        }
        const QString again = dir.filePath(QStringLiteral("a%1.png").arg(saves));
        const test::Outcome made = test::render({"--from", path, "-o", again, "--quiet"});
        EXPECT_EQ(made.status, 0) << path.toStdString() << ": " << made.errors.toStdString();
        EXPECT_TRUE(QImage(path).convertToFormat(QImage::Format_RGB32) ==
                    QImage(again).convertToFormat(QImage::Format_RGB32))
            << path.toStdString();
        ++madeAgain;
        return QStringLiteral("save %1").arg(saves);
    }

    SessionRecord record{form};
    ExplorerLauncher launcher{form, record};
    std::mt19937 random;
    ExplorerWindow* explorer = nullptr;
    QTemporaryDir dir;
    int saves = 0, madeAgain = 0;
};

TEST_F(ExplorerSoak, ARandomSessionAnswersAtOnceAndEverySaveIsMadeAgain) {
    const unsigned long actions = setting("KVIRLA_SOAK_ACTIONS", 500);
    QStringList log;
    qint64 slowest = 0;
    for (unsigned long i = 0; i < actions; ++i) {
        log << act();
        const qint64 answer = answerTime();
        slowest = std::max(slowest, answer);
        // Generous for a loaded machine and the sanitizers; a window whose
        // work blocks it takes seconds.
        ASSERT_LT(answer, 3000)
            << "after " << log.mid(std::max(0, int(log.size()) - 10)).join(", ").toStdString();
        if (HasFailure()) {
            FAIL() << "after "
                   << log.mid(std::max(0, int(log.size()) - 10)).join(", ").toStdString();
        }
    }
    // Ends with a picture that is saved and made again, whatever came before.
    QTest::keyClick(explorer, Qt::Key_Z, Qt::ControlModifier);
    log << save();
    EXPECT_GT(madeAgain, 0);
    std::printf("%lu actions, %d saves made again, slowest answer %lld ms\n", actions, madeAgain,
                (long long)slowest);
}

} // namespace
