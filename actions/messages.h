#pragma once

// A message as the Qt front ends show it: the tool in English, a window in
// Swedish, both from the one catalogue below everything (message.h).

#include "message.h"

#include <QString>

namespace kvirla {

QString inEnglish(const Message& message);
QString inSwedish(const Message& message);

} // namespace kvirla
