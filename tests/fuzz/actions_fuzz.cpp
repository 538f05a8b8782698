// Untrusted words: a command line's actions and the recipe text of a picture
// given to --from, through the same reading kvirla-render gives them. Every
// input must be understood or refused with a reason; a crash, a sanitizer
// report or an exception is a finding.
//
// The input is the recipe text; split at NUL bytes it is also a list of
// command-line words.

#include "actions.h"
#include "recipe.h"
#include "recipe_options.h"
#include "render_command_line.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

using namespace kvirla;

namespace {

void readWords(const RenderCommandLine& commandLine, const QStringList& words) {
    RecipeWords read;
    if (readRecipeWords(words, read)) {
        return;
    }
    PosterRequest request;
    if (!commandLine.poster.read(read.options, request) && request.wanted) {
        // What a file keeps of the request reads back as the same request.
        RecipeWords again;
        if (readRecipeWords(PosterCommandLine::words(request), again)) {
            __builtin_trap();
        }
        PosterRequest reread;
        if (commandLine.poster.read(again.options, reread) ||
            PosterCommandLine::words(reread) != PosterCommandLine::words(request)) {
            __builtin_trap();
        }
    }
    parseRenderActions(read.actions);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static int argc = 1;
    static char name[] = "actions_fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static const RenderCommandLine commandLine;

    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList stored;
    if (!recipe::words(QString::fromUtf8(bytes), stored)) {
        readWords(commandLine, stored);
        // Written and read back, a recipe keeps its words.
        QStringList again;
        if (recipe::words(recipe::text(stored), again) || again != stored) {
            __builtin_trap();
        }
    }
    QStringList words;
    for (const QByteArray& word : bytes.split('\0')) {
        words << QString::fromUtf8(word);
    }
    parseRenderActions(words);
    return 0;
}
