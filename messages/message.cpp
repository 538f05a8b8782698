/*
 * Builds messages and turns them into text only when a language is given. A Message is a tree:
 * say() walks it, looking up a catalogue row by its code and saying each argument in the same
 * language, so a nested message or decimal follows the sentence around it.
 */
#include "message.h"

#include <array>
#include <ostream>

namespace kvirla {

namespace {

struct Texts {
    std::string_view english;
    std::string_view swedish;
};

// Indexed by Says, so the four empty rows must match the enumerators that stand before the include
// in the enum. One more there without a row here would shift every text after it.
constexpr std::array<Texts, std::size_t(Says::Count)> Catalogue = {{
    {}, // Nothing
    {}, // Text
    {}, // Decimal
    {}, // Either
#define KVIRLA_SAYS(code, english, swedish) {english, swedish},
#include "catalogue.inc"
#undef KVIRLA_SAYS
}};

} // namespace

Message Message::text(std::string text) {
    Message m;
    m.says_ = Says::Text;
    m.text_ = std::move(text);
    return m;
}

Message Message::decimal(std::string text) {
    Message m = Message::text(std::move(text));
    m.says_ = Says::Decimal;
    return m;
}

Message Message::either(std::string english, std::string swedish) {
    return Message(Says::Either, Message::text(std::move(english)),
                   Message::text(std::move(swedish)));
}

std::string_view catalogueText(Says says, Language language) {
    const Texts& texts = Catalogue[std::size_t(says)];
    return language == Language::English ? texts.english : texts.swedish;
}

std::string say(const Message& m, Language language) {
    switch (m.says_) {
    case Says::Nothing:
    // Count has no row in the catalogue, so it must return before the lookup below.
    case Says::Count:
        return {};
    case Says::Text:
        return m.text_;
    case Says::Decimal: {
        std::string text = m.text_;
        if (language == Language::Swedish) {
            for (char& c : text) {
                c = c == '.' ? ',' : c;
            }
        }
        return text;
    }
    case Says::Either:
        // The order is the one either() stores: English first, Swedish second.
        return say(m.args_.at(language == Language::English ? 0 : 1), language);
    default:
        break;
    }
    // %1 … %9 stand for the arguments; a % before anything else is itself.
    const std::string_view text = catalogueText(m.says_, language);
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const std::size_t n = std::size_t(text[++i] - '1');
            // With one argument, %1 takes args_[0], while %2 finds none and leaves nothing in the
            // text.
            if (n < m.args_.size()) {
                // What an argument says is appended and not scanned again, so a % in a user's text
                // stays as it is.
                out += say(m.args_[n], language);
            }
            continue;
        }
        out += c;
    }
    return out;
}

std::ostream& operator<<(std::ostream& out, const Message& message) {
    return out << english(message);
}

Message given(std::string_view text) {
    return Message::text(std::string(text.substr(0, 80)));
}

} // namespace kvirla
