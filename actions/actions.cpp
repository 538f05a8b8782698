/*
 * Turns the words of a command line or a stored recipe into RenderAction values and replays them
 * on the main window's form. The parser compares a word with the pattern names first, then with
 * the engine's parameters, then with the controls' own words, and stops at the first word it
 * cannot take. ActionReplay gets the parsed actions one at a time and either calls the form's
 * methods or writes into its engine state, so the result of an action depends on those before it.
 * Listing, suggesting and parsing share one table of names and one set of ranges.
 */
#include "actions.h"

#include "family.h"
#include "fp_errors.h"
#include "gallery.h"
#include "icon_patterns.h"
#include "main_form.h"
#include "number_text.h"
#include "quilt_gallery.h"
#include "quilt_map.h"
#include "symmetric_patterns.h"

#include <algorithm>

namespace kvirla {

namespace {

// One name the parser accepts. patternNames fills one of item, gallery and quilt, and the parser
// tells the kind by the pointers: quilt if set, else gallery if set, else a menu command. The
// pointers lead into the pattern tables and own nothing.
struct PatternName {
    QString key; // caption without "&" and blanks, case-folded
    QString shown;
    QString item;                         // the menu item, for a menu command
    const IconPattern* gallery = nullptr; // or the gallery's icon
    const QuiltPattern* quilt = nullptr;  // or the gallery's quilt
};

// Captions match without regard to case or blanks, so "Hybrid Fuchsia" finds
// "Hybrid&Fuchsia " as readily as "HybridFuchsia" does.
QString normalised(const QString& text) {
    // Only case and blanks go here; an "&" stays. A menu caption must therefore pass
    // captionWithoutAccessKey first, or its key would hold a character that nobody types.
    QString key = text.toCaseFolded();
    key.removeIf([](QChar c) { return c.isSpace(); });
    return key;
}

// Blanks inside the caption stay, as this is also the name shown in lists; only the ends are
// trimmed.
QString captionWithoutAccessKey(const char* caption) {
    return QString::fromUtf8(caption).remove(QLatin1Char('&')).trimmed();
}

// Built once, on the first call, so iterators from separate calls belong to the same vector. The
// order is part of the result: the parser takes the first entry whose key matches, so a menu
// command goes before a gallery icon of the same name, and an icon before a quilt.
const std::vector<PatternName>& patternNames() {
    static const std::vector<PatternName> names = [] {
        std::vector<PatternName> list;
        for (const IconPattern& p : IconPatterns) {
            const QString shown = captionWithoutAccessKey(p.caption);
            list.push_back({normalised(shown), shown, QString::fromLatin1(p.item)});
        }
        for (const SymmetricPattern& p : SymmetricPatterns) {
            const QString shown = captionWithoutAccessKey(p.caption);
            list.push_back({normalised(shown), shown, QString::fromLatin1(p.item)});
        }
        for (const IconPattern& p : GalleryPatterns) {
            const QString shown = QString::fromUtf8(p.caption);
            // The address kept is that of the table's own entry, which is why the loop runs by
            // reference; the address of a loop copy would dangle.
            list.push_back({normalised(shown), shown, {}, &p});
        }
        // A quilt answers to its given name and to its Swedish one.
        for (const QuiltPattern& q : QuiltGallery) {
            for (const char* name : {q.caption, q.swedish}) {
                const QString shown = QString::fromUtf8(name);
                // Both entries point at the same quilt, so either name gives the same action.
                list.push_back({normalised(shown), shown, {}, nullptr, &q});
            }
        }
        return list;
    }();
    return names;
}

// The words of the controls' actions, spelt once for reading and writing.
constexpr char PlotWord[] = "plot";
constexpr char EraseWord[] = "erase";
constexpr char ZoomUpWord[] = "zoom+";
constexpr char ZoomDownWord[] = "zoom-";
constexpr char ColourName[] = "colour";
constexpr char ScaleName[] = "scale";
constexpr char XName[] = "x";
constexpr char YName[] = "y";
constexpr char VariantName[] = "variant";

// The controls' actions that take a whole number, with the range their
// control has: one table for reading them and for listing them.
struct RangedAction {
    const char* name;
    // Both ends are allowed values.
    int low, high;
    const char* meaning;
};
constexpr RangedAction ColourRange{ColourName, 0, 15, "a cell of the colour grid"};
constexpr RangedAction ScaleRange{ScaleName, 1, 700, "the scale bar's position"};
constexpr RangedAction XRange{XName, -300, 300, "the horizontal position bar's position"};
constexpr RangedAction YRange{YName, -275, 225, "the vertical position bar's position"};

QString listed(const RangedAction& a) {
    // Each arg call fills the lowest numbered place still open, so the calls must keep this order.
    // ColourRange gives "colour=N  0 to 15, a cell of the colour grid".
    return QStringLiteral("%1=N  %2 to %3, %4")
        .arg(QLatin1String(a.name))
        .arg(a.low)
        .arg(a.high)
        .arg(QLatin1String(a.meaning));
}

const QStringList& fixedActions() {
    // The text before "=" must stay the bare word of the action, because nearestNames cuts each
    // entry there to get a name it can suggest.
    static const QStringList list = {
        QStringLiteral("plot"),  QStringLiteral("erase"), listed(ColourRange),
        QStringLiteral("zoom+"), QStringLiteral("zoom-"), listed(ScaleRange),
        listed(XRange),          listed(YRange),          QStringLiteral("variant=A|B|C|D")};
    return list;
}

// The Levenshtein distance: the fewest insertions, deletions and replacements that turn one text
// into the other. Only two rows of the table are kept, since a row depends on the one before it
// alone. "plt" and "plot" are 1 apart.
int editDistance(const QString& a, const QString& b) {
    std::vector<int> previous(std::size_t(b.size()) + 1);
    std::vector<int> current(previous.size());
    for (std::size_t j = 0; j < previous.size(); ++j) {
        // Making the first j characters of b out of nothing takes j insertions.
        previous[j] = int(j);
    }
    for (qsizetype i = 1; i <= a.size(); ++i) {
        current[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int substitution = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            // The three ways to reach this cell: drop a character of a, insert one of b, or pair
            // the two, which is free when they are equal.
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution});
        }
        std::swap(previous, current);
    }
    // The swap has put the last finished row into previous. With an empty a the loop does not run,
    // and this is the length of b.
    return previous.back();
}

Message nearestNames(const QString& given) {
    QStringList candidates;
    for (const PatternName& name : patternNames()) {
        candidates << name.shown;
    }
    for (const QString& action : fixedActions()) {
        // "colour=N  0 to 15, ..." becomes "colour"; with its range text left on, a short word
        // would look far from what was typed.
        candidates << action.section(QLatin1Char('='), 0, 0);
    }
    for (const ParameterInfo& p : Parameters) {
        candidates << QString::fromLatin1(p.word);
    }
    // The cut bounds the work, as each comparison in the sort below computes two distances and the
    // word given may be of any length.
    const QString key = normalised(given).left(64);
    // A stable sort leaves equally near names in the order gathered: patterns, then controls, then
    // parameters.
    std::stable_sort(candidates.begin(), candidates.end(), [&](const QString& a, const QString& b) {
        return editDistance(key, normalised(a)) < editDistance(key, normalised(b));
    });
    // The nine fixed actions alone guarantee that three candidates exist.
    return Message(Says::ThreeQuoted, candidates[0].toStdString(), candidates[1].toStdString(),
                   candidates[2].toStdString());
}

// Parses "name=value" with value a whole number within the action's range.
std::optional<int> integerIn(const QString& text, const QString& value, const RangedAction& range,
                             Message& error) {
    const int low = range.low;
    const int high = range.high;
    // Parsed at 64 bits, so that a number too big for an int is still compared with the range
    // before it is narrowed.
    const std::optional<std::int64_t> parsed = parseWholeNumber(value.toStdString());
    if (!parsed) {
        error = Message(Says::AboutQuoted, text.toStdString(),
                        Message(Says::NotWhole, value.toStdString()));
        return std::nullopt;
    }
    const std::int64_t number = *parsed;
    if (number < low || number > high) {
        // For "colour=16" the message names 16 with the limits 0 and 15.
        error = Message(Says::AboutQuoted, text.toStdString(),
                        Message(Says::Outside, number, low, high));
        return std::nullopt;
    }
    // The number lies between two ints by now, so the cast loses nothing.
    return int(number);
}

} // namespace

QStringList renderActionList() {
    QStringList list;
    // A quilt appears twice in this list, once under each of its names.
    for (const PatternName& name : patternNames()) {
        list << (name.gallery ? name.shown + QStringLiteral("  (gallery icon)")
                 : name.quilt ? name.shown + QStringLiteral("  (gallery quilt)")
                              : name.shown);
    }
    list << fixedActions();
    for (const ParameterInfo& p : Parameters) {
        list << QStringLiteral("%1=V  %2%3")
                    .arg(QLatin1String(p.word), QString::fromStdString(takenWhere(p.name)),
                         QLatin1String(p.range));
    }
    return list;
}

// The first word that fails ends the parse. Callers must look at error to learn of it, since an
// empty list of actions also comes from an empty list of words.
ParsedActions parseRenderActions(const QStringList& arguments) {
    using Kind = RenderAction::Kind;
    ParsedActions parsed;
    for (const QString& text : arguments) {
        // A word is one line of a stored recipe; nothing in it may break that.
        if (std::any_of(text.begin(), text.end(),
                        [](QChar c) { return c.category() == QChar::Other_Control; })) {
            // The word is not quoted here, as the other messages do, so its control character does
            // not reach the output.
            parsed.error = Message(Says::ActionControlCharacter);
            return parsed;
        }
        // Blanks are dropped from a caption or a name, not from a value: a
        // number is read by the one rule every number follows.
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        // The first "=" splits the word and later ones belong to the value. "Colour = 5" becomes
        // "colour= 5": the blank before the sign goes, the one after it stays. "Zoom +" has no
        // sign and becomes "zoom+".
        const QString key = equals < 0 ? normalised(text)
                                       : normalised(text.left(equals)) + QLatin1Char('=') +
                                             text.mid(equals + 1).toCaseFolded();
        // Plot is only a placeholder: each branch below sets the kind or an error. The text is
        // kept as given, for messages.
        RenderAction action{Kind::Plot, text, {}, nullptr, nullptr, 0, {}};
        const auto pattern = std::find_if(patternNames().begin(), patternNames().end(),
                                          [&](const PatternName& n) { return n.key == key; });
        const QString name = key.section(QLatin1Char('='), 0, 0);
        const QString value = key.section(QLatin1Char('='), 1);
        const bool hasValue = key.contains(QLatin1Char('='));
        std::optional<int> number;
        ParameterSetting setting;
        // A word without "=" cannot set a parameter, so the default, which names none, stands in
        // for it.
        const ValueWord valueWord =
            hasValue ? parseValueWord(key.toStdString(), setting) : ValueWord{};
        // The order of these tests decides between equal words: a pattern's name wins over a
        // parameter, and a parameter over a control.
        if (pattern != patternNames().end()) {
            action.kind = pattern->quilt     ? Kind::Quilt
                          : pattern->gallery ? Kind::Gallery
                                             : Kind::Pattern;
            action.patternItem = pattern->item;
            action.gallery = pattern->gallery;
            action.quilt = pattern->quilt;
        } else if (valueWord.named) {
            action.kind = Kind::Parameter;
            action.parameter = setting;
            if (valueWord.why) {
                // The kind is already set at this point, but the error check after the branches
                // keeps the action out of the list. Only the first 80 characters are quoted.
                parsed.error =
                    Message(Says::AboutQuoted, text.left(80).toStdString(), valueWord.why);
            }
        } else if (key == QLatin1String(PlotWord)) {
            action.kind = Kind::Plot;
        } else if (key == QLatin1String(EraseWord)) {
            action.kind = Kind::Erase;
        } else if (key == QLatin1String(ZoomUpWord)) {
            action.kind = Kind::ZoomUp;
        } else if (key == QLatin1String(ZoomDownWord)) {
            action.kind = Kind::ZoomDown;
        } else if (hasValue && name == QLatin1String(ColourName)) {
            action.kind = Kind::Colour;
            // On failure integerIn returns nothing and writes parsed.error, which the check after
            // the branches picks up. A bare "colour" does not get here; it ends as an unknown
            // action.
            number = integerIn(text, value, ColourRange, parsed.error);
        } else if (hasValue && name == QLatin1String(ScaleName)) {
            action.kind = Kind::Scale;
            number = integerIn(text, value, ScaleRange, parsed.error);
        } else if (hasValue && name == QLatin1String(XName)) {
            action.kind = Kind::X;
            number = integerIn(text, value, XRange, parsed.error);
        } else if (hasValue && name == QLatin1String(YName)) {
            action.kind = Kind::Y;
            number = integerIn(text, value, YRange, parsed.error);
        } else if (hasValue && name == QLatin1String(VariantName)) {
            action.kind = Kind::Variant;
            const QString& letter = value;
            if (letter.size() == 1 && letter[0] >= QLatin1Char('a') &&
                letter[0] <= QLatin1Char('d')) {
                // The value was case-folded with the key, so "variant=B" arrives as "b" and gives
                // 2. actionWord turns 2 back into "B".
                number = letter[0].unicode() - 'a' + 1;
            } else {
                parsed.error =
                    Message(Says::AboutQuoted, text.toStdString(), Message(Says::VariantIs));
            }
        } else {
            parsed.error =
                Message(Says::UnknownAction, text.left(80).toStdString(), nearestNames(text));
        }
        if (parsed.error) {
            // Drops the words understood before this one too, so that no half of a list can be
            // run.
            parsed.actions.clear();
            return parsed;
        }
        if (number) {
            // Actions without a number keep the 0 they were made with.
            action.value = *number;
        }
        parsed.actions.push_back(action);
    }
    return parsed;
}

bool namesQuilt(const QStringList& words) {
    const ParsedActions parsed = parseRenderActions(words);
    return std::any_of(parsed.actions.begin(), parsed.actions.end(), [](const RenderAction& a) {
        // The parameter's info is read only after the kind has been tested, because the parser
        // fills it in for that kind alone. For "quilt=" the name is enough; its value is not
        // looked at.
        return a.kind == RenderAction::Kind::Quilt ||
               (a.kind == RenderAction::Kind::Parameter &&
                a.parameter.info->name == ParameterName::Quilt);
    });
}

// The way back from a control's action to a word the parser takes. The value is not checked
// against the control's range here, so the caller must pass one that fits.
QString actionWord(RenderAction::Kind kind, int value) {
    using Kind = RenderAction::Kind;
    auto named = [value](const char* name) {
        return QStringLiteral("%1=%2").arg(QLatin1String(name)).arg(value);
    };
    switch (kind) {
    case Kind::Plot:
        return QLatin1String(PlotWord);
    case Kind::Erase:
        return QLatin1String(EraseWord);
    case Kind::ZoomUp:
        return QLatin1String(ZoomUpWord);
    case Kind::ZoomDown:
        return QLatin1String(ZoomDownWord);
    case Kind::Colour:
        return named(ColourName);
    case Kind::Scale:
        return named(ScaleName);
    case Kind::X:
        return named(XName);
    case Kind::Y:
        return named(YName);
    case Kind::Variant:
        // The buttons count from 1, so 1 gives "A" and 4 gives "D".
        return QStringLiteral("%1=%2").arg(QLatin1String(VariantName), QChar('A' + value - 1));
    case Kind::Pattern:
    case Kind::Gallery:
    case Kind::Quilt:
    case Kind::Parameter:
        // These need more than a kind and a number to be named, so they fall through to the empty
        // string.
        break;
    }
    return {};
}

QStringList patternWords() {
    QStringList words;
    for (const PatternName& name : patternNames()) {
        if (!name.quilt) {
            words << name.shown;
        }
    }
    return words;
}

QStringList quiltWords() {
    QStringList words;
    for (const QuiltPattern& q : QuiltGallery) {
        // Read from the gallery itself rather than from patternNames, where each quilt has a
        // second entry for its Swedish name.
        words << QString::fromUtf8(q.caption);
    }
    return words;
}

QString patternWord(const char* caption) {
    // The same cleaning patternNames applies to menu captions, so the parser finds the word again.
    return captionWithoutAccessKey(caption);
}

ActionReplay::Result ActionReplay::perform(const RenderAction& action) {
    // An arithmetic error ends the action, as it ends the handler in the
    // window; the replay says it instead of a message box.
    try {
        return performOnForm(action);
    } catch (const FloatingPointError& e) {
        // Only arithmetic errors become a result; any other exception goes on to the caller.
        // Nothing is rolled back here, so what the handler changed before the error stays changed.
        return {Outcome::Failed, e.message()};
    }
}

ActionReplay::Result ActionReplay::performOnForm(const RenderAction& action) {
    using Kind = RenderAction::Kind;
    using Part = MainForm::Part;
    auto hiddenControl = [&](Says what) {
        return Result{Outcome::Unreachable,
                      Message(Says::NotDone, action.text.toStdString(), Message(what))};
    };
    MainForm& form = form_;
    switch (action.kind) {
    case Kind::Pattern: {
        // Converted so that the comparisons below are between texts: QByteArray compares its bytes
        // with the table's C string, not the addresses.
        const QByteArray item = action.patternItem.toLatin1();
        const auto symmetric =
            std::find_if(SymmetricPatterns.begin(), SymmetricPatterns.end(),
                         [&](const SymmetricPattern& p) { return item == p.item; });
        if (symmetric != SymmetricPatterns.end()) {
            form.symmetricPattern(*symmetric);
            // Kept for a later parameter action, which setParameter applies with it. An icon
            // command leaves the earlier value standing.
            tableKind_ = symmetric->tableKind;
            break;
        }
        const auto icon = std::find_if(IconPatterns.begin(), IconPatterns.end(),
                                       [&](const IconPattern& p) { return item == p.item; });
        if (icon != IconPatterns.end()) {
            // patternNames took the item from one of these two tables, so a parsed action is found
            // in one of the two searches.
            form.iconPattern(*icon);
        }
        break;
    }
    case Kind::Gallery:
        // No menu item: the command itself, as the menus' commands run.
        form.iconPattern(*action.gallery);
        break;
    case Kind::Quilt:
        // The window has no quilts: only the engine's values change.
        LoadQuiltPattern(form.engineState(), *action.quilt);
        break;
    case Kind::Plot:
        // A quilt lives on its cell, which the window's run would draw as a
        // speck; it is drawn as a poster or in the explorer.
        if (families::onTorus(form.engineState())) {
            // Tested when the action runs, not when it is parsed, because it depends on the state
            // that earlier actions left in the engine. Returning here leaves the drawing surface
            // as it was.
            return {Outcome::Refused, Message(Says::AboutQuoted, action.text.toStdString(),
                                              Message(Says::QuiltNotInWindow))};
        }
        form.plot();
        break;
    case Kind::Erase:
        form.erase();
        break;
    case Kind::Colour:
        form.chooseForeground(action.value);
        break;
    case Kind::ZoomUp:
    case Kind::ZoomDown:
        // Asked anew for each action, since an earlier one may have shown or hidden the control.
        if (!form.shown(Part::SpinButton1)) {
            return hiddenControl(Says::TheSpinButton);
        }
        action.kind == Kind::ZoomUp ? form.zoomUp() : form.zoomDown();
        break;
    case Kind::Scale:
        if (!form.shown(Part::ScrollBar1)) {
            return hiddenControl(Says::TheScaleBar);
        }
        form.moveBar(MainForm::Bar::Scale, action.value);
        break;
    case Kind::X:
        form.moveBar(MainForm::Bar::Across, action.value);
        break;
    case Kind::Y:
        form.moveBar(MainForm::Bar::Down, action.value);
        break;
    case Kind::Variant:
        // The buttons lie under the "Skala" group while it shows.
        if (form.shown(Part::GroupBox1)) {
            // The test runs the other way round from those above: here it is a visible part that
            // blocks the action.
            return hiddenControl(Says::TheVariantButtons);
        }
        form.checkVariant(action.value);
        break;
    case Kind::Parameter:
        return setParameter(action);
    }
    // A default Result means Done, with no message.
    return {};
}

ActionReplay::Result ActionReplay::setParameter(const RenderAction& action) {
    // A message that is set means the parameter was refused; it is moved into the quoted message,
    // as it is not needed again.
    if (Message why = applyParameter(form_.engineState(), tableKind_, action.parameter)) {
        return {Outcome::Refused,
                Message(Says::AboutQuoted, action.text.left(80).toStdString(), std::move(why))};
    }
    return {};
}

} // namespace kvirla
