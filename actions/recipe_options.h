#pragma once

// A recipe's words read by the table of options (option_table.h), never by
// a command-line parser: what a file keeps means the same whatever the
// command line's options are called or how its parser reads them. A word
// "--WORD=VALUE", or "--WORD" and its value in the next word, or "--WORD"
// alone for a switch, is an option a recipe may hold; every other word is an
// action.

#include "given_options.h"
#include "message.h"

#include <QStringList>

namespace kvirla {

struct RecipeWords {
    GivenOptions options;
    QStringList actions;
};

// Reads and checks a recipe's words: poster options and actions alone,
// nothing that names a file or changes what the tool does; a gradient not
// of ours comes with its colours, and its name is then only a name. Read as
// today's tool makes the same picture: a recipe coloured by radius that
// names no span was written before the orbit's span, and measured against
// the square. Returns why the words are refused, or no message.
Message readRecipeWords(const QStringList& stored, RecipeWords& read);

// Option words of the table, "--gamma=1.8" or "--palette-reverse", such as
// PosterCommandLine::givenWords makes of a command line, to lay over a
// recipe's.
Message readOptionWords(const QStringList& words, GivenOptions& given);

// The words that give the options again on a command line.
QStringList optionWords(const GivenOptions& given);

// The word a recipe keeps an option by, "--WORD", for the option of this
// word on the command line.
QString recipeWord(std::string_view word);

} // namespace kvirla
