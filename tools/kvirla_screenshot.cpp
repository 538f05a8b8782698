// The main window after a recipe's actions, as kvirla-render's --screenshot
// writes it: a program of its own, so that the tool builds no window and
// links no widgets. Its standard input holds the actions and the recipe the
// file keeps; the PNG goes to its standard output. kvirla-render runs it and
// puts the bytes in place with its other outputs.

#include "actions.h"
#include "application.h"
#include "engine_state.h"
#include "image_pixels.h"
#include "main_form.h"
#include "main_window.h"
#include "messages.h"
#include "recipe.h"
#include "replay.h"

#include <QApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <utility>

namespace {

int fail(const QString& why) {
    std::fprintf(stderr, "kvirla-screenshot: %s\n", qPrintable(why));
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kvirla::setUpApplication(kvirla::Speaks::English);
    // Two lines: the actions, then the recipe the file keeps, each a
    // recipe's text.
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly)) {
        return fail(QStringLiteral("no recipe on standard input"));
    }
    const QList<QByteArray> lines = in.readAll().split('\n');
    QStringList actionWords, words;
    if (lines.size() < 2) {
        return fail(QStringLiteral("standard input holds the actions and the recipe"));
    }
    for (const auto& [line, into] :
         {std::pair{lines[0], &actionWords}, std::pair{lines[1], &words}}) {
        if (const kvirla::Message why = kvirla::recipe::words(QString::fromUtf8(line), *into)) {
            return fail(kvirla::inEnglish(why));
        }
    }
    const kvirla::ParsedActions parsed = kvirla::parseRenderActions(actionWords);
    if (parsed.error) {
        return fail(kvirla::inEnglish(parsed.error));
    }
    kvirla::EngineState state;
    kvirla::MainForm form(state);
    const kvirla::FormReplay replayed = kvirla::replayFromStartUp(form, parsed.actions, {});
    if (replayed.why) {
        return fail(kvirla::inEnglish(replayed.why));
    }
    kvirla::TFormen window(form);
    window.showCentred();
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly)) {
        return fail(QStringLiteral("no standard output"));
    }
    if (const kvirla::Message why =
            kvirla::recipe::writePng(window.grab().toImage(), words, out, {}, 1)) {
        return fail(kvirla::inEnglish(why));
    }
    return 0;
}
