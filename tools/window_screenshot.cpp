/*
 * Runs the helper as a child process and blocks until it ends or `stop` asks for an end. The
 * request goes in on the helper's standard input, and its PNG is collected whole before any of it
 * is written to `out`.
 */
#include "window_screenshot.h"

#include "installed_beside.h"
#include "recipe.h"

#include <QProcess>

namespace kvirla {

QString writeWindowScreenshot(const QStringList& actions, const QStringList& recipe, QIODevice& out,
                              const std::function<bool()>& stop) {
    const QString helper =
        installedBeside(QStringLiteral("kvirla-screenshot"), QStringLiteral(KVIRLA_HELPERS));
    if (helper.isEmpty()) {
        return QStringLiteral("kvirla-screenshot, which draws the window, is not installed "
                              "beside kvirla-render");
    }
    QProcess process;
    // The actions and the recipe as recipes' texts, one line each: no word
    // of them reaches the helper's own command line, where Qt reads options.
    process.start(helper, {});
    if (!process.waitForStarted()) {
        return QStringLiteral("kvirla-screenshot did not start: %1").arg(process.errorString());
    }
    process.write((recipe::text(actions) + u'\n' + recipe::text(recipe) + u'\n').toUtf8());
    // The helper reads its input to the end before it starts, so it would wait forever if this
    // channel stayed open.
    process.closeWriteChannel();
    // False means either that 100 ms have passed or that the process is no longer running; the
    // state tells which. `stop` is thus asked about ten times a second.
    while (!process.waitForFinished(100)) {
        if (process.state() != QProcess::Running) {
            break;
        }
        if (stop()) {
            process.kill();
            // kill() does not wait, so this lets the process end before its QProcess is destroyed.
            process.waitForFinished();
            return QStringLiteral("interrupted");
        }
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        QString said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        // Keeps only the last line, without the helper's prefix: "warning\nkvirla-screenshot: no
        // standard output" becomes "no standard output".
        said = said.section(u'\n', -1).remove(QStringLiteral("kvirla-screenshot: "));
        return said.isEmpty() ? QStringLiteral("kvirla-screenshot failed") : said;
    }
    const QByteArray png = process.readAllStandardOutput();
    if (out.write(png) != png.size()) {
        return out.errorString();
    }
    return {};
}

} // namespace kvirla
