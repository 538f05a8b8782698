#include "recipe_options.h"

#include "option_table.h"
#include "ours.h"

namespace kvirla {

namespace {

// One option into `into`, its value after "=" or, as a command line gives
// it, in the word after (`next`, taken where it is used); `recipe` keeps to
// the options a recipe may hold.
Message readOptionWord(const std::string& text, const QString* next, bool& tookNext, bool recipe,
                       GivenOptions& into) {
    tookNext = false;
    const std::size_t equals = text.find('=');
    const std::string word =
        text.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    // The parser's own options are no options of a picture.
    if (word == "help" || word == "help-all" || word == "version") {
        return Message(Says::RecipeSets, word);
    }
    // A recipe names an option by the word it keeps; a line, by its own.
    const OptionEntry* entry = recipe ? recipeEntry(word) : findOption(word);
    if (!entry && recipe && findOption(word)) {
        return Message(Says::RecipeSets, word);
    }
    if (!entry) {
        return Message(Says::UnknownOption, given(text.substr(0, equals)));
    }
    const bool takesValue = *entry->value != '\0';
    if (!takesValue && equals != std::string::npos) {
        return Message(Says::SwitchWithValue, word);
    }
    const std::string known(entry->word());
    if (!takesValue) {
        into.give(known);
    } else if (equals != std::string::npos) {
        into.give(known, text.substr(equals + 1));
    } else if (next) {
        into.give(known, next->toStdString());
        tookNext = true;
    } else {
        return Message(Says::OptionWithoutValue, word);
    }
    return {};
}

} // namespace

Message readRecipeWords(const QStringList& stored, RecipeWords& read) {
    read = RecipeWords{};
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QString& word = stored[i];
        // After a "--" the user's own options would be read as actions.
        if (word == QLatin1String("--")) {
            return Message(Says::RecipeHoldsDashes);
        }
        if (word.startsWith(QLatin1String("--"))) {
            bool tookNext = false;
            if (Message why = readOptionWord(word.toStdString(),
                                             i + 1 < stored.size() ? &stored[i + 1] : nullptr,
                                             tookNext, true, read.options)) {
                return why;
            }
            i += tookNext ? 1 : 0;
        } else if (word.startsWith(QLatin1Char('-')) && word.size() > 1) {
            // A short option: no recipe writes one.
            return Message(Says::UnknownOption, given(word.toStdString()));
        } else {
            read.actions << word;
        }
    }
    const GivenOptions& o = read.options;
    if (o.isSet("palette") && !gradients::findOurs(o.value("palette")) &&
        o.winsOver("palette", "palette-colours")) {
        return Message(Says::GradientWithoutColours, o.value("palette").substr(0, 80));
    }
    if (o.value("colour-by") == "radius" && !o.isSet("radius-span")) {
        read.options.give("radius-span", "square");
    }
    return {};
}

Message readOptionWords(const QStringList& words, GivenOptions& given) {
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (!words[i].startsWith(QLatin1String("--"))) {
            return Message(Says::UnknownOption, kvirla::given(words[i].toStdString()));
        }
        bool tookNext = false;
        if (Message why = readOptionWord(words[i].toStdString(),
                                         i + 1 < words.size() ? &words[i + 1] : nullptr, tookNext,
                                         false, given)) {
            return why;
        }
        i += tookNext ? 1 : 0;
    }
    return {};
}

QString recipeWord(std::string_view word) {
    return QStringLiteral("--") + QString::fromLatin1(optionEntry(word).recipe);
}

QStringList optionWords(const GivenOptions& given) {
    QStringList words;
    for (const auto& [word, value] : given.all()) {
        const OptionEntry* entry = findOption(word);
        words << (entry && *entry->value == '\0'
                      ? QStringLiteral("--%1").arg(QString::fromStdString(word))
                      : QStringLiteral("--%1=%2").arg(QString::fromStdString(word),
                                                      QString::fromStdString(value)));
    }
    return words;
}

} // namespace kvirla
