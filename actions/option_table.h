#pragma once

// Every option of kvirla-render in one table: its words, its value, its
// help, the group of options it belongs to, the command it goes with,
// and whether a recipe may hold it. The command-line parser, --help and so
// the manual page, the recipe's check, the "goes with" refusals and the
// reference in docs/options.md are all made from it. No Qt here.

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kvirla {

enum class OptionGroup {
    Tool,    // what the tool does and where it writes
    Framing, // a poster's size, points, print, cells and frame
    Look,    // how its counts are coloured
};

struct OptionEntry {
    const char* names; // "o,output": the short name first, the word last
    const char* value; // the value's name in --help, "" for a switch
    OptionGroup group;
    const char* goesWith; // the command's word it only goes with, "" for any
    // The word a recipe keeps it by, "" where a recipe may not hold it: the
    // file's word, apart from the command line's, so that an option renamed
    // on the line is still read from every file written before.
    const char* recipe;
    const char* help;

    // The long name, the one recipes and messages use.
    std::string_view word() const {
        const std::string_view all = names;
        return all.substr(all.rfind(',') + 1);
    }
};

// In the order --help lists them.
extern const std::array<OptionEntry, 56> OptionTable;

// The entry of the option whose word this is; the table must have it.
const OptionEntry& optionEntry(std::string_view word);

// The same, or none where the table has no such option.
const OptionEntry* findOption(std::string_view word);

// The entry a recipe keeps by this word, or none.
const OptionEntry* recipeEntry(std::string_view recipeWord);

// The reference of every option, as Markdown: docs/options.md.
std::string optionsReference();

} // namespace kvirla
