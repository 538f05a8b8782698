#include "messages.h"

#include "memory.h"
#include "quilt_layout.h"

#include <QRegularExpression>

#include <vector>

namespace kvirla {

namespace {

struct Message {
    const char* english; // %1, %2 stand for what the message names
    const char* swedish;
};

// clang-format off
constexpr Message Messages[] = {
    // The engine's arithmetic.
    {"Floating point overflow", "flyttalsspill (ett tal blev för stort för motorn)"},
    {"Invalid floating point operation", "ogiltig flyttalsoperation"},
    {"Floating point division by zero", "division med noll"},
    // A file that should hold a recipe.
    {"there is no such file", "filen finns inte"},
    {"it is not a regular file", "det är ingen vanlig fil"},
    {"it cannot be opened", "den går inte att öppna"},
    {"it is not a PNG file", "det är ingen PNG-fil"},
    {"it is a damaged PNG file: %1", "PNG-filen är skadad: %1"},
    {"it is a PNG file without a Kvirla recipe", "PNG-filen har inget Kvirla-recept"},
    {"it holds no Kvirla recipe", "den har inget Kvirla-recept"},
    {"its recipe is longer than %1 bytes", "receptet är längre än %1 byte"},
    {"its recipe has more than %1 words", "receptet har fler än %1 ord"},
    {"its recipe holds a control character", "receptet innehåller ett styrtecken"},
    {"its recipe holds \"--\"", "receptet innehåller ”--”"},
    {"its recipe sets --%1", "receptet anger --%1"},
    {"its recipe names the gradient \"%1\" without its colours",
     "receptet nämner färgskalan ”%1” utan dess färger"},
    {"--colour-by map colours a symmetric pattern by which of its maps built each point; %1 "
     "has a single map (take speed, direction or radius)",
     "färg efter avbildning gäller symmetriska mönster: %1 har en enda avbildning (välj fart, "
     "riktning eller avstånd från mitten)"},
    // The families, as messages name one.
    {"an icon", "en ikon"},
    {"a symmetric pattern", "ett symmetriskt mönster"},
    {"a quilt", "ett lapptäcke"},
    {"it is a search's contact sheet, not a picture of values",
     "det är en sökningens kontaktkarta, inte en bild av värden"},
    {"it is a chaos map, not a picture of values", "det är en kaoskarta, inte en bild av värden"},
    {"its text chunk does not inflate", "dess textblock går inte att packa upp"},
    {"its text chunk names an unknown compression", "dess textblock anger en okänd packning"},
    {"its text chunk is cut short", "dess textblock är avkortat"},
    {"its text chunk fails its checksum", "dess textblock har fel kontrollsumma"},
    {"it ends before its last chunk", "den tar slut före sitt sista block"},
    {"a chunk has no valid name", "ett block saknar giltigt namn"},
    {"a chunk runs past the end of the file", "ett block går förbi filens slut"},
    {"it does not start with an image header", "den börjar inte med ett bildhuvud"},
    {"a chunk's length is beyond the format's limit", "ett blocks längd går över formatets gräns"},
    {"chunk %1 has a wrong CRC", "block %1 har fel CRC"},
    {"bytes follow IEND", "det finns byte efter IEND"},
    {"no PNG signature", "PNG-signaturen saknas"},
    {"it ends before IEND", "den tar slut före IEND"},
    {"it ends inside a chunk", "den tar slut mitt i ett block"},
    {"it ends inside a chunk's CRC", "den tar slut mitt i ett blocks CRC"},
    // The actions of a recipe.
    {"its plot runs take more than %1 steps of the map (a window replays at most that many); "
     "kvirla-render --from draws it without a limit",
     "dess ritningar tar mer än %1 steg av avbildningen (ett fönster spelar upp högst så "
     "många); kvirla-render --from ritar den utan gräns"},
    {"an action holds a control character", "en handling innehåller ett styrtecken"},
    // The tool's list of actions is no help in a window.
    {"unknown action \"%1\"; did you mean %2? (--list shows all)",
     "okänd handling ”%1”; menade du %2?"},
    {"\"%1\" not done: %2 cannot be reached now", "”%1” gjordes inte: %2 går inte att nå nu"},
    {"\"%1\": the variant is A, B, C or D", "”%1”: varianten är A, B, C eller D"},
    {"\"%1\": \"%2\" is not a whole number", "”%1”: ”%2” är inget heltal"},
    {"\"%1\": %2 is outside %3 to %4", "”%1”: %2 ligger utanför %3 till %4"},
    {"\"%1\": %2", "”%1”: %2"},
    {"%1 is not a whole number", "%1 är inget heltal"},
    {"%1 is outside %2 to %3", "%1 ligger utanför %2 till %3"},
    {"%1 is not a decimal the engine can hold (a finite number below 1.7e38)",
     "%1 är inget decimaltal som motorn kan hålla (ett ändligt tal under 1,7e38)"},
    {"the point is written X,Y", "punkten skrivs X,Y"},
    {"\"%1\" is no value", "”%1” är inget värde"},
    {"%1 is a parameter of %2, and the engine is in %3 mode", "%1 hör till %2, och motorn är i %3"},
    {"icons", "ikonerna"},
    {"symmetric patterns", "de symmetriska mönstren"},
    {"icons and symmetric patterns", "ikonerna och de symmetriska mönstren"},
    {"icons and quilts", "ikonerna och lapptäckena"},
    {"quilts", "lapptäckena"},
    {"icon", "ikonläge"},
    {"symmetric", "symmetriskt läge"},
    {"quilt", "lapptäckesläge"},
    // Quilts.
    {"%1 is not 0 or 0.5: a quilt is shifted by none or half a cell",
     "%1 är varken 0 eller 0,5: ett lapptäcke förskjuts ingenting eller en halv cell"},
    {"%1 is not a quilt's lattice: square or hex",
     "%1 är inget gitter för ett lapptäcke: square (kvadratiskt) eller hex (sexkantigt)"},
    {"\"%1\": a quilt is not drawn in the window; draw it with --poster or in the explorer",
     "”%1”: ett lapptäcke ritas inte i fönstret; rita det som affisch eller i Utforskaren"},
    {"a hexagonal quilt's cell is two halves side by side and one above the other: its width "
     "and height are even (%1 is not)",
     "ett sexkantigt lapptäckes cell är två halvor bredvid och ovanför varandra: dess bredd och "
     "höjd är jämna (%1 är inte det)"},
    {"--tiles and --cell are for quilts, whose cells tile the plane",
     "rutor och celler gäller lapptäcken, vars celler täcker planet"},
    {"the spin button", "pilknapparna"},
    {"the scale bar", "skalans rullist"},
    {"the variant buttons", "variantknapparna"},
    // A poster's options, as a recipe gives them.
    {"the size \"%1\" must be 1 to %2 pixels on each side",
     "storleken ”%1” ska vara 1 till %2 bildpunkter åt varje håll"},
    {"the size \"%1\" is not WIDTHxHEIGHT, such as 3840x2160",
     "storleken ”%1” är inte BREDDxHÖJD, till exempel 3840x2160"},
    {"the number of points \"%1\" must be a whole number from 1 to 1e12, such as 100000000, "
     "1e8 or 100M",
     "antalet punkter ”%1” ska vara ett heltal från 1 till 1e12, till exempel 100000000, 1e8 "
     "eller 100M"},
    // The last of a list of names offered ("\"x\", \"y\" or \"m\"").
    {"%1 or \"%2\"", "%1 eller ”%2”"},
};
// clang-format on

struct Pattern {
    QRegularExpression english;
    QString swedish;
};

const std::vector<Pattern>& patterns() {
    static const std::vector<Pattern> all = [] {
        std::vector<Pattern> list;
        static const QRegularExpression placeholder(QStringLiteral("%([1-9])"));
        for (const Message& m : Messages) {
            // The English as a pattern: the text itself, each %N a group.
            QString source;
            const QString english = QString::fromUtf8(m.english);
            qsizetype at = 0;
            for (auto it = placeholder.globalMatch(english); it.hasNext();) {
                const QRegularExpressionMatch match = it.next();
                source += QRegularExpression::escape(english.mid(at, match.capturedStart() - at));
                source += QStringLiteral("(?<p%1>.*)").arg(match.captured(1));
                at = match.capturedEnd();
            }
            source += QRegularExpression::escape(english.mid(at));
            list.push_back({QRegularExpression(QRegularExpression::anchoredPattern(source),
                                               QRegularExpression::DotMatchesEverythingOption),
                            QString::fromUtf8(m.swedish)});
        }
        return list;
    }();
    return all;
}

} // namespace

QString swedish(const QString& english) {
    for (const Pattern& p : patterns()) {
        const QRegularExpressionMatch match = p.english.match(english);
        if (!match.hasMatch()) {
            continue;
        }
        // What the message names may be a message itself ("…: %1").
        QString text = p.swedish;
        for (int n = 9; n >= 1; --n) {
            const QString name = QStringLiteral("p%1").arg(n);
            if (match.capturedStart(name) >= 0) {
                text.replace(QStringLiteral("%%1").arg(n), swedish(match.captured(name)));
            }
        }
        return text;
    }
    return english;
}

QString swedishRefusal(const poster::MemoryRefusal& refusal, const poster::Options& options,
                       poster::Drawn drawn) {
    const poster::Size file = poster::fileSize(options);
    const QString subject = drawn == poster::Drawn::Frame     ? QStringLiteral("En filmbild")
                            : drawn == poster::Drawn::Picture ? QStringLiteral("Bilden")
                                                              : QStringLiteral("En affisch");
    auto size = [](std::uint64_t bytes) {
        return QString::fromStdString(poster::memoryText(bytes))
            .replace(QLatin1Char('.'), QLatin1Char(','));
    };
    return QStringLiteral("%1 på %2 × %3 bildpunkter behöver %4 minne; %5 är ledigt.")
        .arg(subject)
        .arg(file.width)
        .arg(file.height)
        .arg(size(refusal.needed))
        .arg(refusal.available ? size(refusal.available) : QStringLiteral("mindre"));
}

} // namespace kvirla
