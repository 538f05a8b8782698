// The traces of two plot runs of every pattern, as recorded when the engine
// was first written. The arithmetic may be made faster, never different:
// a change in any bit of any point shows here.

#include "actions.h"
#include "program_windows.h"
#include "trace_writer.h"
#include "widget_replay.h"
#include "window_fixture.h"

#include <QBuffer>
#include <QCryptographicHash>

using namespace kvirla;

namespace {

const struct {
    const char* pattern;
    const char* sha256Prefix;
} Recorded[] = {
    {"", "fda208652beb790c"}, // the start-up icon
    {"Citrus", "eb88a9e0ed52a697"},
    {"HexagonRosor", "6ec340974e7c450f"},
    {"Kejsarens Mantel", "0d0b61f3f9f5a47c"},
    {"MayaHalsbandet", "bc1fbba4b46d9b99"},
    {"Bländaren", "424b66f70c8b0014"},
    {"Noveaux", "259a942bfb38ef25"},
    {"Profiler", "c71df8d665d91d0f"},
    {"Grönområde", "9abe0957ec3a7115"},
    {"Santa Chiara", "f98e0f049c011eca"},
    {"Trefald", "4b757a590882182d"},
    {"UFO", "a3dbc0c4012c5373"},
    {"Asti", "4dc84317acb37f06"},
    {"Blixtarna", "f12919296c13cd47"},
    {"Cirkelsågen", "5ee548b7cd136c8f"},
    {"HexMex", "d8c88366c82d8324"},
    {"HybridFuchsia", "99846545a566b5c5"},
    {"Inre Rymden", "33be5fe78aac532b"},
    {"Kashmir", "864b9e01e78f0dfd"},
    {"Medpoler", "ed35dbe984e79c25"},
    {"Nova", "d402a32eebdc1a91"},
    {"Pekarna", "91a1a98046dca56a"},
    {"Ruter Ess", "c73e8342cc3b7cc2"},
    {"SnöYxan", "1aa18a9d1fa17b70"},
};

TEST(Traces, EveryPatternDrawsExactlyAsRecorded) {
    for (const auto& r : Recorded) {
        QStringList actions;
        if (*r.pattern) {
            actions << QString::fromUtf8(r.pattern);
        }
        actions << "plot"
                << "plot";
        const ParsedActions parsed = parseRenderActions(actions);
        ASSERT_FALSE(parsed.error) << r.pattern;
        // The whole program, with every information window shown and so its
        // picture drawn: the pictures must not touch the program's state.
        EngineState state;
        ProgramWindows windows(state);
        for (QWidget* info :
             {static_cast<QWidget*>(&windows.AboutForm), static_cast<QWidget*>(&windows.aboutf),
              static_cast<QWidget*>(&windows.SysInfo), static_cast<QWidget*>(&windows.manForm)}) {
            info->show();
        }
        TFormen& window = windows.Formen;
        test::failOnErrors(window);
        QBuffer trace;
        trace.open(QIODevice::WriteOnly);
        TraceWriter writer(trace);
        window.setPlotObserver(&writer);
        test::WidgetReplay replay(window);
        for (const RenderAction& action : parsed.actions) {
            replay.perform(action);
        }
        const QByteArray hash =
            QCryptographicHash::hash(trace.data(), QCryptographicHash::Sha256).toHex().left(16);
        EXPECT_EQ(hash.toStdString(), r.sha256Prefix) << r.pattern;
    }
}

} // namespace
