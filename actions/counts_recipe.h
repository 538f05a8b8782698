#pragma once

// A poster's counts in an OpenEXR file with its recipe, as kvirla-render
// writes them for a new look later or for a merge of shares.

#include "counts_file.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>

namespace kvirla::counts {

// Whether a path names an OpenEXR file by its suffix.
bool namesExr(const QString& path);

// Writes the grid with the recipe's words and share, and the picture (a
// poster at 16 bits a channel) where given. Returns why it failed, or no
// message.
Message write(const poster::HitGrid& grid, const QStringList& words, int share, int shares,
              const image_files::Pixels* picture, QIODevice& out);

// What a counts file says of itself, its recipe as words. Returns why it is
// not one of ours, or no message.
Message readInfo(const QString& path, image_files::CountsInfo& info, QStringList& words);

// Adds a counts file's counts into the grid.
Message add(const QString& path, poster::HitGrid& grid, const std::atomic<bool>* stop = nullptr,
            std::atomic<std::uint64_t>* rowsDone = nullptr);

} // namespace kvirla::counts
