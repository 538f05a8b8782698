#pragma once

// The messages the engine and the readers of recipes give, in the tool's
// English and the windows' Swedish: one table, so that a message changed in
// one language is found beside the other. kvirla-render says the English;
// a window shows what `swedish` makes of it.

#include "threads.h"

#include <QString>

namespace kvirla {

// The Swedish of a message, part by part: a message made of several (a
// reason after a colon, inside another) is translated in each; a part that
// the table does not know stays as it is.
QString swedish(const QString& english);

// A poster that does not fit in memory, as a window says it; the tool says
// poster::refusalText.
QString swedishRefusal(const poster::MemoryRefusal& refusal, const poster::Options& options,
                       poster::Drawn drawn);

} // namespace kvirla
