#pragma once

// A refusal or a failure as a code with its arguments, never as a sentence:
// the tool says it in English, a window in Swedish, each from the catalogue
// (catalogue.inc), so nothing a window shows can come out in the tool's
// language, and a message added without both texts does not build.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace kvirla {

enum class Says : std::uint16_t {
    Nothing, // no message: nothing went wrong
    Text,    // a name, a word given or a number: the same in either language
    Decimal, // a decimal number, written with the language's decimal mark
    Either,  // a text of its own in each language (a family's name)
#define KVIRLA_SAYS(code, english, swedish) code,
#include "catalogue.inc"
#undef KVIRLA_SAYS
    Count
};

enum class Language { English, Swedish };

class Message {
public:
    Message() = default;

    // The catalogue's message `says`, with what it names: other messages,
    // texts (said as they stand) or whole numbers.
    template <typename... Args> explicit Message(Says says, Args&&... args) : says_(says) {
        args_.reserve(sizeof...(Args));
        (args_.push_back(part(std::forward<Args>(args))), ...);
    }

    static Message text(std::string text);
    static Message decimal(std::string text);
    static Message either(std::string english, std::string swedish);

    // Whether there is anything to say.
    explicit operator bool() const { return says_ != Says::Nothing; }

    Says says() const { return says_; }
    const std::vector<Message>& arguments() const { return args_; }

    bool operator==(const Message&) const = default;

private:
    static Message part(Message m) { return m; }
    static Message part(std::string_view t) { return text(std::string(t)); }
    static Message part(const std::string& t) { return text(t); }
    static Message part(const char* t) { return text(t); }
    template <typename N, std::enable_if_t<std::is_integral_v<N> && !std::is_same_v<N, bool> &&
                                               !std::is_same_v<N, char>,
                                           int> = 0>
    static Message part(N n) {
        return text(std::to_string(n));
    }

    Says says_ = Says::Nothing;
    std::string text_; // for Text and Decimal; Either's are its two arguments
    std::vector<Message> args_;

    friend std::string say(const Message&, Language);
};

// The message in a language; empty for no message.
std::string say(const Message& message, Language language);
inline std::string english(const Message& message) {
    return say(message, Language::English);
}
inline std::string swedish(const Message& message) {
    return say(message, Language::Swedish);
}

// The catalogue's text of a code, with %1, %2 … where its arguments go;
// empty for the kinds that are not in the catalogue (Text and the like).
std::string_view catalogueText(Says says, Language language);

// The English, for logs and tests' failure messages.
std::ostream& operator<<(std::ostream& out, const Message& message);

// A text given by the user, as a message names it: cut to 80 characters, so
// that a line stays a line.
Message given(std::string_view text);

} // namespace kvirla
