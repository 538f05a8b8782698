// Gradients: OKLab, GIMP's blendings, the readers of the field's files on
// real files and hostile ones, the recipe's text, the turns and the edits
// of a gradient's stops.

#include "gradient.h"
#include "gradient_files.h"
#include "gradient_text.h"
#include "oklab.h"
#include "ours.h"
#include "stops.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

namespace kvirla::gradients {
namespace {

std::string fileText(const char* path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path << " (installed by dev.sh from Debian's flam3-palette and gimp-data)";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Gradient segment(Blend blend, Colouring colouring, Rgba left, Rgba right, double middle) {
    Gradient g;
    g.kind = Gradient::Kind::Segments;
    g.segments = {{0, middle, 1, left, right, blend, colouring}};
    return g;
}

TEST(OkLab, RedAndBlueAreThePublishedValuesAndTheirMidpointIsMixedThere) {
    // Ottosson's table of OKLab values for sRGB red and blue.
    const OkLab red = okLabFromRgb(0xff0000), blue = okLabFromRgb(0x0000ff);
    EXPECT_NEAR(red.L, 0.627955, 1e-6);
    EXPECT_NEAR(red.a, 0.224863, 1e-6);
    EXPECT_NEAR(red.b, 0.125846, 1e-6);
    EXPECT_NEAR(blue.L, 0.452014, 1e-6);
    EXPECT_NEAR(blue.a, -0.032457, 1e-6);
    EXPECT_NEAR(blue.b, -0.311528, 1e-6);
    // The midpoint (0.539985, 0.096203, -0.092841) back in sRGB, worked out
    // from the same formulas: a violet, not the dark purple of byte mixing.
    Gradient g;
    g.kind = Gradient::Kind::OkLab;
    g.stops = {{0, 0xff0000}, {1, 0x0000ff}};
    EXPECT_EQ(colourAt(g, 0.5), 0xff8c53a2u);
    EXPECT_EQ(colourAt(g, 0), 0xffff0000u);
    EXPECT_EQ(colourAt(g, 1), 0xff0000ffu);
    for (const std::uint32_t grey : {0x000000u, 0x808080u, 0xffffffu}) {
        EXPECT_EQ(rgbFromOkLab(okLabFromRgb(grey)), grey);
    }
    // To the last digit the published matrices give, worked out from them
    // apart from this code: red, and white where their ten decimals put it
    // (the rows of the second sum to 0.9999999935, 0 and 3.73e-8).
    EXPECT_NEAR(red.L, 0.62795536061455, 1e-12);
    EXPECT_NEAR(red.a, 0.22486306106597, 1e-12);
    EXPECT_NEAR(red.b, 0.12584629853074, 1e-12);
    const OkLab white = okLabFromRgb(0xffffff);
    EXPECT_NEAR(white.L, 0.99999999347, 1e-11);
    EXPECT_NEAR(white.a, 0, 1e-9);
    EXPECT_NEAR(white.b, 3.727e-8, 1e-10);
}

// A hard step: two stops at one place, the later one's colour from there.
TEST(GradientText, AHardStepTakesTheLaterStopsColourAtItsPlace) {
    Gradient g;
    ASSERT_FALSE(parseGradientText("oklab:0:000000,0.5:ff0000,0.5:0000ff,1:ffffff", g));
    EXPECT_EQ(colourAt(g, 0.5), 0xffff0000u) << std::hex << colourAt(g, 0.5);
    EXPECT_EQ(colourAt(g, 0.4999) & 0xff, 0u);
    EXPECT_EQ(colourAt(g, 0.5001) & 0xffff00, 0u);
}

TEST(GimpGradient, EachBlendingAndColouringIsGimpsFormula) {
    const Rgba black{0, 0, 0, 1}, white{1, 1, 1, 1}, red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    // Black to white, its middle at 0.25, looked up at 0.25: the linear
    // factor there is one half, and each blending bends it its own way.
    const struct {
        Blend blend;
        std::uint32_t grey; // 255 times the factor, rounded
    } blends[] = {
        {Blend::Linear, 128},
        {Blend::Curved, 128}, // 0.25^(log 0.5 / log 0.25)
        {Blend::Sine, 128},
        {Blend::SphereIncreasing, 221}, // sqrt(0.75)
        {Blend::SphereDecreasing, 34},
        {Blend::Step, 255},
    };
    for (const auto& b : blends) {
        const Gradient g = segment(b.blend, Colouring::Rgb, black, white, 0.25);
        EXPECT_EQ(colourAt(g, 0.25), 0xff000000 | b.grey * 0x010101u) << int(b.blend);
    }
    EXPECT_EQ(colourAt(segment(Blend::Curved, Colouring::Rgb, black, white, 0.25), 0.0625),
              0xff404040u); // 0.0625^0.5 = 0.25
    // Red to blue halfway round the hue circle: through green one way,
    // through magenta the other.
    EXPECT_EQ(colourAt(segment(Blend::Linear, Colouring::HsvCounterClockwise, red, blue, 0.5), 0.5),
              0xff00ff00u);
    EXPECT_EQ(colourAt(segment(Blend::Linear, Colouring::HsvClockwise, red, blue, 0.5), 0.5),
              0xffff00ffu);
    // Counter-clockwise between two colours of one hue goes the whole turn,
    // as GIMP goes it: halfway, the hue is cyan at the mean value.
    EXPECT_EQ(
        colourAt(segment(Blend::Linear, Colouring::HsvCounterClockwise, red, {0.5, 0, 0, 1}, 0.5),
                 0.5),
        0xff00bfbfu);
    // A middle at the right end gives the curved factor an infinite
    // exponent: the colour is still the segment's own.
    EXPECT_EQ(
        colourAt(segment(Blend::Curved, Colouring::HsvClockwise, {1, 1, 0, 1}, {0, 1, 1, 1}, 1),
                 0.5),
        0xff00ffffu);
    // Transparency is kept for the tone map to show the background through.
    EXPECT_EQ(colourAt(segment(Blend::Linear, Colouring::Rgb, {1, 1, 1, 0}, white, 0.5), 0) >> 24,
              0u);
}

TEST(GradientFiles, RealFilesFromDebianGiveTheirColours) {
    // GIMP's Sunrise: white at 0; halfway into its first segment (at its
    // middle, 0.101798) the mean of white and (0.948165, 0.969697,
    // 0.812122); its last segment's right colour at 1.
    Gradient sunrise;
    std::string name;
    ASSERT_FALSE(readGgr(fileText("/usr/share/gimp/2.0/gradients/Sunrise.ggr"), sunrise, name));
    EXPECT_EQ(name, "Sunrise");
    EXPECT_EQ(sunrise.segments.size(), 6u);
    EXPECT_EQ(colourAt(sunrise, 0), 0xffffffffu);
    EXPECT_EQ(colourAt(sunrise, 0.101798), 0xfff8fbe7u); // 248.4, 251.1, 231.1
    EXPECT_EQ(colourAt(sunrise, 1), 0xffd9fbffu);        // 217.3, 251.4, 255

    // flam3's first palette, south-sea-bather: 256 colours, each taking a
    // 256th of the way.
    const std::string xml = fileText("/usr/share/flam3/flam3-palettes.xml");
    const std::string start = "name=\"south-sea-bather\" data=\"";
    const std::size_t at = xml.find(start);
    ASSERT_NE(at, std::string::npos);
    const std::size_t begin = at + start.size();
    Gradient bather;
    ASSERT_FALSE(readFlam3Data(xml.substr(begin, xml.find('"', begin) - begin), bather));
    EXPECT_EQ(colourAt(bather, 0), 0xffb9eaebu);
    EXPECT_EQ(colourAt(bather, 1.5 / 256), 0xffc1eeebu);
    EXPECT_EQ(colourAt(bather, 0.5), 0xffbde6ebu); // entry 128
    EXPECT_EQ(colourAt(bather, 1), 0xff5d5938u);   // entry 255
}

TEST(GradientFiles, DamagedAndHostileFilesAreRefusedWithOneLineAtOnce) {
    const std::string line = "0 0.5 1 0 0 0 1 1 1 1 1 0 0\n";
    const struct {
        const char* what;
        std::string ggr;
    } ggrs[] = {
        {"empty", ""},
        {"another format", "GIMP Palette\nName: x\n"},
        {"cut before its segments", "GIMP Gradient\nName: x\n"},
        {"cut after its count", "GIMP Gradient\nName: x\n2\n" + line},
        {"a billion segments claimed", "GIMP Gradient\n1000000000\n" + line},
        {"no segments", "GIMP Gradient\n0\n"},
        {"a NaN", "GIMP Gradient\n1\n0 nan 1 0 0 0 1 1 1 1 1 0 0\n"},
        {"an infinity", "GIMP Gradient\n1\n0 0.5 inf 0 0 0 1 1 1 1 1 0 0\n"},
        {"a blending GIMP lacks", "GIMP Gradient\n1\n0 0.5 1 0 0 0 1 1 1 1 1 9 0\n"},
        {"a channel above 1", "GIMP Gradient\n1\n0 0.5 1 0 0 7 1 1 1 1 1 0 0\n"},
        {"a gap",
         "GIMP Gradient\n2\n0 0.2 0.4 0 0 0 1 1 1 1 1 0 0\n0.5 0.7 1 0 0 0 1 1 1 1 1 0 0\n"},
        {"a middle outside", "GIMP Gradient\n1\n0 1.5 1 0 0 0 1 1 1 1 1 0 0\n"},
        {"short of 1", "GIMP Gradient\n1\n0 0.25 0.5 0 0 0 1 1 1 1 1 0 0\n"},
        {"too many numbers", "GIMP Gradient\n1\n0 0.5 1 0 0 0 1 1 1 1 1 0 0 0 0 0\n"},
        {"blending 6", "GIMP Gradient\n1\n0 0.5 1 0 0 0 1 1 1 1 1 6 0\n"},
        {"colouring 3", "GIMP Gradient\n1\n0 0.5 1 0 0 0 1 1 1 1 1 0 3\n"},
        {"junk after the last segment", "GIMP Gradient\n1\n" + line + "\n\njunk\n"},
    };
    for (const auto& c : ggrs) {
        Gradient g;
        std::string name;
        const std::string why = english(readGgr(c.ggr, g, name));
        EXPECT_NE(why, "") << c.what;
        EXPECT_EQ(why.find('\n'), std::string::npos) << c.what;
    }
    const struct {
        const char* what;
        std::string map;
    } maps[] = {
        {"empty", "\n\n"},
        {"a channel of 256", "0 0 256\n"},
        {"two numbers", "12 40\n"},
        {"a negative", "-1 0 0\n"},
        {"257 colours",
         [] {
             std::string text;
             for (int i = 0; i < 257; ++i) {
                 text += "1 2 3\n";
             }
             return text;
         }()},
    };
    for (const auto& c : maps) {
        Gradient g;
        EXPECT_TRUE(readMap(c.map, g)) << c.what;
    }
    for (const std::string& data : {std::string(255 * 8, 'a'), std::string(257 * 8, 'a'),
                                    std::string(256 * 8 - 1, 'a') + "g", std::string()}) {
        Gradient g;
        EXPECT_TRUE(readFlam3Data(data, g)) << data.size();
    }
    // A file of many megabytes of segment lines behind a huge count costs the
    // time of a walk over it, and is refused for its count before any.
    std::string huge = "GIMP Gradient\n99999999\n";
    while (huge.size() < (8u << 20)) {
        huge += line;
    }
    const auto start = std::chrono::steady_clock::now();
    Gradient g;
    std::string name;
    EXPECT_TRUE(readGgr(huge, g, name));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(GradientFiles, AMapAndAGgrOfOursReadBack) {
    Gradient map;
    ASSERT_FALSE(readMap("255 0 0 red\n0 0 255\r\n\n", map));
    EXPECT_EQ(colourAt(map, 0.49), 0xffff0000u);
    EXPECT_EQ(colourAt(map, 0.5), 0xff0000ffu);
    // The same map from an editor that begins it with a byte-order mark;
    // a GIMP file may end in blank lines.
    Gradient marked;
    ASSERT_FALSE(readMap("\xEF\xBB\xBF"
                         "255 0 0 red\n0 0 255\r\n",
                         marked));
    EXPECT_EQ(marked.colours, map.colours);
    Gradient blankEnd;
    std::string blankName;
    EXPECT_FALSE(
        readGgr("GIMP Gradient\n1\n0 0.5 1 0 0 0 1 1 1 1 1 0 0\n\n \n", blankEnd, blankName));
    // A gradient of ours written as GIMP's file: GIMP reads straight pieces
    // of its OKLab path, within a step of a byte anywhere (the segments
    // alone, as it stops after them); we read back its stops themselves.
    const Gradient& sunset = findOurs("sunset")->gradient;
    const std::string file = ggrText(sunset, "Min solnedgång");
    Gradient back, pieces;
    std::string name;
    ASSERT_FALSE(readGgr(file, back, name));
    EXPECT_EQ(name, "Min solnedgång");
    EXPECT_EQ(back.kind, Gradient::Kind::OkLab);
    EXPECT_EQ(back.stops, sunset.stops);
    const std::size_t mark = file.find("# Kvirla stops: ");
    ASSERT_NE(mark, std::string::npos);
    ASSERT_FALSE(readGgr(file.substr(0, mark), pieces, name));
    EXPECT_EQ(pieces.kind, Gradient::Kind::Segments);
    for (int i = 0; i <= 100; ++i) {
        const std::uint32_t a = colourAt(sunset, i / 100.0), b = colourAt(pieces, i / 100.0);
        for (int shift = 0; shift <= 16; shift += 8) {
            EXPECT_NEAR(int(a >> shift & 0xff), int(b >> shift & 0xff), 2) << i;
        }
    }
    // Segments edited elsewhere are the file, whatever stops stand after
    // them; and nothing but blank lines may follow the stops.
    std::string edited = file;
    edited.replace(edited.find("\n0 ") + 1, 1, "0.0");
    Gradient editedBack;
    ASSERT_FALSE(readGgr(edited, editedBack, name));
    EXPECT_EQ(editedBack.kind, Gradient::Kind::Segments);
    EXPECT_TRUE(readGgr(file + "# Kvirla stops: oklab:0:000000,1:ffffff\n", back, name));
}

// The largest difference of a channel between two gradients at 1001 places,
// those within `skip` of `around` left out.
int largestDifference(const Gradient& a, const std::function<std::uint32_t(double)>& b,
                      double around = -1, double skip = 0) {
    int largest = 0;
    for (int i = 0; i <= 1000; ++i) {
        const double t = i / 1000.0;
        if (std::abs(t - around) < skip) {
            continue;
        }
        const std::uint32_t x = colourAt(a, t), y = b(t);
        for (int shift = 0; shift <= 16; shift += 8) {
            largest = std::max(largest, std::abs(int(x >> shift & 0xff) - int(y >> shift & 0xff)));
        }
    }
    return largest;
}

TEST(EditedStops, AnyGradientBecomesFewStopsThatDrawItAndOursKeepTheirOwn) {
    const Gradient& viridis = findOurs("viridis")->gradient;
    EXPECT_EQ(editableStops(viridis), viridis.stops);
    // GIMP's Sunrise, and an eyeball of hard steps where its segments meet,
    // which two stops on one place keep hard: within two steps of a byte
    // everywhere, and a stop added in place moves nothing by more than one.
    Gradient sunrise, eyeball;
    std::string name;
    ASSERT_FALSE(readGgr(fileText("/usr/share/gimp/2.0/gradients/Sunrise.ggr"), sunrise, name));
    ASSERT_FALSE(
        readGgr(fileText("/usr/share/gimp/2.0/gradients/Radial_Eyeball_Blue.ggr"), eyeball, name));
    const Gradient& fire = findOurs("fire")->gradient; // mixed in bytes, five colours
    for (const Gradient* g : std::initializer_list<const Gradient*>{&sunrise, &eyeball, &fire}) {
        const std::vector<Stop> stops = editableStops(*g);
        ASSERT_GE(stops.size(), 2u);
        EXPECT_LE(stops.size(), MaxEditedStops);
        const Gradient edited = gradientOfStops(stops, "custom");
        EXPECT_FALSE(whyUnsound(edited));
        EXPECT_LE(largestDifference(edited, [g](double t) { return colourAt(*g, t); }), 2)
            << g->name;
        for (const double at : {0.3, 0.6123}) {
            std::size_t index = 0;
            const Gradient added = gradientOfStops(stopsWithOneAt(stops, at, index), "custom");
            EXPECT_LE(largestDifference(added, [&](double t) { return colourAt(edited, t); }), 1)
                << g->name << " at " << at;
        }
    }
    // A table of 256 colours that jump about needs more stops than may be
    // edited: it is cut at the limit, still a sound gradient.
    Gradient noise;
    noise.kind = Gradient::Kind::Table;
    for (std::uint32_t i = 0; i < 256; ++i) {
        noise.colours.push_back((i * 2654435761u) & 0xffffff);
    }
    const std::vector<Stop> stops = editableStops(noise);
    EXPECT_EQ(stops.size(), MaxEditedStops);
    EXPECT_FALSE(whyUnsound(gradientOfStops(stops, "custom")));
}

TEST(EditedStops, ReverseRotateAddAndMoveChangeTheColoursAsTheySay) {
    const Gradient sunset = gradientOfStops(findOurs("sunset")->gradient.stops, "custom");
    const std::vector<Stop>& stops = sunset.stops;
    const Gradient reversed = gradientOfStops(reversedStops(stops), "custom");
    EXPECT_FALSE(whyUnsound(reversed));
    EXPECT_LE(largestDifference(reversed, [&](double t) { return colourAt(sunset, 1 - t); }), 1);

    for (const double by : {0.25, -0.4, 1.75}) {
        const Gradient rotated = gradientOfStops(rotatedStops(stops, by), "custom");
        EXPECT_FALSE(whyUnsound(rotated)) << by;
        const double shift = by - std::floor(by);
        // Away from the join, where the two ends now meet in a hard step.
        EXPECT_LE(largestDifference(
                      rotated,
                      [&](double t) { return colourAt(sunset, t - shift - std::floor(t - shift)); },
                      shift, 0.002),
                  1)
            << by;
    }
    EXPECT_EQ(rotatedStops(stops, 1.0), stops);

    std::size_t index = 0;
    const std::vector<Stop> more = stopsWithOneAt(stops, 0.3, index);
    ASSERT_EQ(more.size(), stops.size() + 1);
    EXPECT_EQ(more[index].at, 0.3);
    const Gradient added = gradientOfStops(more, "custom");
    EXPECT_LE(largestDifference(added, [&](double t) { return colourAt(sunset, t); }), 1);
    // Added at an end, the new stop goes inside it: the ends stay the ends.
    const std::vector<Stop> atEnd = stopsWithOneAt(stops, 1.0, index);
    EXPECT_EQ(index, stops.size() - 1);
    EXPECT_EQ(atEnd.back(), stops.back());

    // A stop moves past others, its index following it; onto a hard step
    // it lies on the side it came from; the ends do not move.
    std::size_t i = 1;
    const std::vector<Stop> pushed = stopsWithOneMoved(more, i, 2.0);
    EXPECT_EQ(i, more.size() - 2);
    EXPECT_EQ(pushed[i], (Stop{1.0, more[1].rgb}));
    const std::vector<Stop> step = {
        {0, 0x000000}, {0.5, 0xff0000}, {0.5, 0x00ff00}, {0.8, 0x0000ff}, {1, 0xffffff}};
    i = 3;
    EXPECT_EQ(
        stopsWithOneMoved(step, i, 0.5),
        (std::vector<Stop>{
            {0, 0x000000}, {0.5, 0xff0000}, {0.5, 0x00ff00}, {0.5, 0x0000ff}, {1, 0xffffff}}));
    EXPECT_EQ(i, 3u);
    i = 1;
    EXPECT_EQ(stopsWithOneMoved(step, i, 0.5), step); // no move, no reorder
    EXPECT_EQ(i, 1u);
    for (std::size_t end : {std::size_t{0}, step.size() - 1}) {
        i = end;
        EXPECT_EQ(stopsWithOneMoved(step, i, 0.3), step);
    }
    EXPECT_FALSE(whyUnsound(gradientOfStops(pushed, "custom")));
}

// GIMP's Sunrise, as Debian's gimp-data installs it, and a table of three.
Gradient gimpSunrise() {
    Gradient sunrise;
    std::string name;
    EXPECT_FALSE(readGgr(fileText("/usr/share/gimp/2.0/gradients/Sunrise.ggr"), sunrise, name));
    return sunrise;
}

Gradient smallTable() {
    Gradient table;
    table.kind = Gradient::Kind::Table;
    table.colours = {0x102030, 0xffeedd, 0x000000};
    return table;
}

TEST(GradientText, EveryKindReadsBackAsTheSameColoursAndBadTextIsRefused) {
    const Gradient sunrise = gimpSunrise(), table = smallTable();
    for (const Gradient& g : {sunrise, table, findOurs("viridis")->gradient}) {
        Gradient back;
        ASSERT_FALSE(parseGradientText(gradientText(g), back)) << gradientText(g);
        EXPECT_TRUE(back.sameColours(g)) << gradientText(g);
    }
    std::string tooMany = "table:";
    for (std::size_t i = 0; i <= MaxParts; ++i) {
        tooMany += "000000,";
    }
    tooMany.pop_back();
    for (const std::string& bad :
         {std::string("fire"), std::string("table:"), std::string("table:12345"),
          std::string("table:1234567"), std::string("oklab:0:000000"),
          std::string("oklab:0:000000,0.5:ffffff"), std::string("oklab:0:000000,nan:ffffff"),
          std::string("oklab:0:000000,+1:ffffff"), std::string("oklab:1:000000,0:ffffff"),
          std::string("ggr:0 0.5 1 0 0 0 1 1 1 1 1 0"),
          std::string("ggr:0 0.5 1 0 0 0 1 1 1 1 1 6 0"),
          std::string("ggr:0 0.5 1 0 0 0 1 1 1 1 1 0 0 "), tooMany}) {
        Gradient g;
        EXPECT_TRUE(parseGradientText(bad, g)) << bad.substr(0, 60);
    }
}

TEST(Turn, RepeatRotateAndReverseMoveThePlaceLookedUp) {
    const struct {
        Turn turn;
        double t, place;
    } cases[] = {
        {{}, 0.3, 0.3},
        {{false, 0, 2}, 0.25, 0.5},
        {{false, 0, 2}, 0.5, 1},
        {{false, 0, 2}, 0.75, 0.5},
        {{false, 0, 2}, 1, 1},
        {{false, 0, 2}, 0, 0},
        {{false, 0.25, 1}, 0, 0.25},
        {{false, 0.25, 1}, 0.75, 1},
        {{false, 0.25, 1}, 0.8, 0.05},
        {{false, -0.25, 1}, 0.1, 0.85},
        {{true, 0, 1}, 0, 1},
        {{true, 0, 1}, 0.25, 0.75},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.turn.apply(c.t), c.place, 1e-12)
            << c.t << " repeat " << c.turn.repeat << " rotate " << c.turn.rotate;
    }
}

TEST(Ours, AreFortyOrMoreWithStableWordsAndTodaysFiveUnchanged) {
    EXPECT_GE(ours().size(), 40u);
    std::set<std::string> words;
    int cyclic = 0;
    for (const OurGradient& g : ours()) {
        EXPECT_TRUE(words.insert(g.word).second) << g.word;
        EXPECT_FALSE(whyUnsound(g.gradient)) << g.word;
        EXPECT_EQ(g.gradient.name, g.word);
        if (g.gradient.cyclic) {
            ++cyclic;
            EXPECT_EQ(colourAt(g.gradient, 0), colourAt(g.gradient, 1)) << g.word;
        }
    }
    EXPECT_GE(cyclic, 4);
    // The five that recipes name alone keep their colours, and only they
    // are named alone.
    const std::set<std::string> five = {"fire", "ice", "aurora", "rainbow", "grey"};
    for (const OurGradient& g : ours()) {
        EXPECT_EQ(g.gradient.byName, five.count(g.word) == 1) << g.word;
    }
    // Fire at a third of the way: between its second and third stops,
    // mixed in bytes as it always was.
    EXPECT_EQ(colourAt(findOurs("fire")->gradient, 1.0 / 3), 0xffd54b0bu);
}

// A 16-bit poster moves through a gradient in steps finer than its stops'
// bytes: the channels before rounding are the bytes once rounded, and lie
// between the bytes inside a stretch.
TEST(Channels, AreEveryKindsBytesBeforeTheirRounding) {
    const Gradient sunrise = gimpSunrise(), table = smallTable();
    const struct {
        const char* name;
        Gradient gradient;
        bool between; // whether its colours lie between bytes
    } cases[] = {{"ggr", sunrise, true},
                 {"table", table, false},
                 {"oklab", findOurs("viridis")->gradient, true},
                 {"even", findOurs("fire")->gradient, true}};
    for (const auto& c : cases) {
        int between = 0;
        for (int i = 0; i <= 1000; ++i) {
            const double t = i / 1000.0;
            const Channels f = channelsAt(c.gradient, t);
            const std::uint32_t rounded =
                std::uint32_t(std::lround(f.a)) << 24 | std::uint32_t(std::lround(f.r)) << 16 |
                std::uint32_t(std::lround(f.g)) << 8 | std::uint32_t(std::lround(f.b));
            EXPECT_EQ(rounded, colourAt(c.gradient, t)) << c.name << " at " << t;
            between += f.r != std::round(f.r) || f.g != std::round(f.g);
        }
        EXPECT_EQ(between > 500, c.between) << c.name << ": " << between;
    }
}

} // namespace
} // namespace kvirla::gradients
