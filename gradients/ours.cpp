/*
 * Holds the built-in gradients and finds them by word. make() builds the whole list, first the
 * gradients mixed in bytes and then the table of designs mixed in OKLab, and ours() keeps it
 * unchanged for the rest of the run. findOurs() returns a pointer into that list, and sharedOurs()
 * uses the pointer's position to pick a shared copy from a second list in the same order. Both
 * lists are built on first use, and the lookups depend on neither of them changing afterwards.
 */
#include "ours.h"

#include <algorithm>

namespace kvirla::gradients {

namespace {

// The colours carry no places of their own: ggrText() spreads this kind evenly, so six colours lie
// 0.2 apart. They come by value and are moved in, so a braced list can be written straight into
// the call.
Gradient even(const char* word, std::vector<std::uint32_t> colours) {
    Gradient g;
    g.kind = Gradient::Kind::Even;
    g.name = word;
    // gradientText() has no prefix of its own for this kind and would write "table:", which reads
    // back as flat shares without mixing. The flag sets these gradients apart; okLab() leaves it
    // alone, as its stops can be written out in full.
    g.byName = true;
    g.colours = std::move(colours);
    return g;
}

// Stops at evenly spaced places, mixed in OKLab.
Gradient okLab(const char* word, const std::vector<std::uint32_t>& colours, bool cyclic) {
    Gradient g;
    g.kind = Gradient::Kind::OkLab;
    g.name = word;
    g.cyclic = cyclic;
    // One less than the number of colours, since both ends carry a stop: nine colours lie 1/8
    // apart, so the third is at 0.25, and seventeen lie 1/16 apart. The list must not be empty, or
    // the unsigned subtraction would wrap around.
    const double last = double(colours.size() - 1);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // The last stop is placed at 1 itself and not by division, so the range is closed exactly;
        // a list of one colour does not come to divide 0 by 0 either.
        g.stops.push_back({i + 1 == colours.size() ? 1.0 : double(i) / last, colours[i]});
    }
    return g;
}

// One row of the table in make(): what okLab() needs to build a gradient, and the Swedish name
// that goes into the list beside it.
struct Design {
    // Serves twice, as the word findOurs() looks for and as the name of the gradient itself. It
    // must differ from every other word in the list, those mixed in bytes included, or the later
    // entry could not be found.
    const char* word;
    const char* swedish;
    // Only the order is given here; okLab() works out the places from the count. Adding a colour
    // to a row therefore moves all stops but the first and the last.
    std::vector<std::uint32_t> colours;
    // Copied as it stands, without a look at the colours. A row that says true must repeat its
    // first colour as its last, or the gradient would jump where it starts again. The repeated
    // colour is a stop of its own: the thirteen colours of "wheel" are twelve steps of 1/12.
    bool cyclic;
};

// Called once, by ours(). The order of the entries is the order in which ours() shows them, so a
// new design takes its place in the list from its row in the table.
std::vector<OurGradient> make() {
    // Each of the first five runs from a colour that still shows on black to
    // the colour of the densest cells, so faint arms stay visible and centres
    // stay light. Their colours are mixed in bytes, as they always were.
    std::vector<OurGradient> list = {
        {"fire", "Eld", even("fire", {0x5a0a00, 0xb0200a, 0xe8600c, 0xf8b02a, 0xffe890, 0xffffff})},
        {"ice", "Is", even("ice", {0x0a1a5a, 0x1f4fa8, 0x3c94d8, 0x8cd4f0, 0xe4f8ff})},
        {"aurora", "Norrsken", even("aurora", {0x2a0a5e, 0x1f5fa0, 0x18a88a, 0x7ed85a, 0xf2f07a})},
        {"rainbow", "Regnbåge",
         even("rainbow", {0x6a1fb0, 0x2040e0, 0x10b0d0, 0x30c040, 0xf0e020, 0xf08010, 0xe02020})},
        {"grey", "Grå", even("grey", {0x303030, 0xffffff})},
    };
    // The rest are mixed in OKLab. Stops of our own designs come from
    // ours_design.py, as bytes.
    const Design designs[] = {
        // Published perceptually even maps, sampled at 17 places from their
        // 256-colour tables (docs/colour.md: their sources and licences).
        {"viridis",
         "Viridis",
         {0x440154, 0x48186a, 0x472d7b, 0x424086, 0x3b528b, 0x33638d, 0x2c728e, 0x26828e, 0x21918c,
          0x1f9f88, 0x27ad81, 0x3dbc74, 0x5cc863, 0x81d34d, 0xaadc32, 0xd5e21a, 0xfde725},
         false},
        {"magma",
         "Magma",
         {0x000004, 0x0a0822, 0x1d1147, 0x36106b, 0x51127c, 0x6a1c81, 0x832681, 0x9c2e7f, 0xb73779,
          0xcf4070, 0xe55064, 0xf4695c, 0xfb8761, 0xfea571, 0xfec287, 0xfde0a1, 0xfcfdbf},
         false},
        {"inferno",
         "Inferno",
         {0x000004, 0x0b0724, 0x210c4a, 0x3d0965, 0x57106e, 0x71196e, 0x8a226a, 0xa32c61, 0xbc3754,
          0xd04545, 0xe35933, 0xf1711f, 0xf98c0a, 0xfcaa0f, 0xf9c932, 0xf2e865, 0xfcffa4},
         false},
        {"plasma",
         "Plasma",
         {0x0d0887, 0x310597, 0x4c02a1, 0x6600a7, 0x7e03a8, 0x9511a1, 0xaa2395, 0xbc3587, 0xcc4778,
          0xd9586a, 0xe56b5d, 0xf07f4f, 0xf89441, 0xfdab33, 0xfdc328, 0xf9dd25, 0xf0f921},
         false},
        {"turbo",
         "Turbo",
         {0x30123b, 0x4040a2, 0x466be3, 0x4294ff, 0x28bceb, 0x18ddc2, 0x32f298, 0x6dfe62, 0xa4fc3c,
          0xcbed34, 0xecd13a, 0xfdae35, 0xfb8122, 0xec530f, 0xd23105, 0xac1701, 0x7a0403},
         false},
        // Ours: lightness climbs evenly from a colour that still shows on black.
        {"ember",
         "Glöd",
         {0x720406, 0x872c11, 0x9b4a22, 0xad6737, 0xbe844f, 0xcfa06a, 0xdfbd87, 0xf0d9a7, 0xfff6d1},
         false},
        {"lava",
         "Lava",
         {0x5c0012, 0x751b1a, 0x8f3221, 0xa94928, 0xc26030, 0xdb7938, 0xf49341, 0xffb36a, 0xffd6a8},
         false},
        {"copper",
         "Koppar",
         {0x502515, 0x643a27, 0x794f3a, 0x8e664e, 0xa37d64, 0xb9957a, 0xcead91, 0xe4c6a9, 0xfbe0c1},
         false},
        {"gold",
         "Guld",
         {0x5f3808, 0x744d1c, 0x88632e, 0x9d7a40, 0xb29253, 0xc7aa67, 0xdcc37c, 0xf0dd91, 0xfff7c4},
         false},
        {"silver",
         "Silver",
         {0x353b42, 0x4a5057, 0x60666c, 0x777d83, 0x8f949a, 0xa8acb1, 0xc1c5ca, 0xdbdfe2, 0xf6f9fc},
         false},
        {"ocean",
         "Hav",
         {0x0a2163, 0x093c78, 0x0f568c, 0x1f719f, 0x348cb2, 0x4da8c4, 0x69c3d5, 0x87dee7, 0xa7f9f8},
         false},
        {"glacier",
         "Glaciär",
         {0x284a6c, 0x3c607e, 0x51768f, 0x688ca1, 0x81a3b4, 0x9abac7, 0xb5d1da, 0xd1e8ee, 0xf5feff},
         false},
        {"forest",
         "Skog",
         {0x00381c, 0x0c4f24, 0x2c6530, 0x487c3c, 0x649249, 0x81a955, 0xa0c162, 0xc0d86f, 0xe2f07d},
         false},
        {"moss",
         "Mossa",
         {0x253d16, 0x3a5123, 0x506631, 0x687c3f, 0x82924d, 0x9ca85c, 0xb8bf6b, 0xd5d67b, 0xf4ed8b},
         false},
        {"jade",
         "Jade",
         {0x003d2e, 0x065440, 0x2b6a54, 0x46816a, 0x619880, 0x7bb097, 0x96c9af, 0xb1e2c8, 0xcdfce1},
         false},
        {"emerald",
         "Smaragd",
         {0x003822, 0x004f30, 0x06683f, 0x2a7f52, 0x459666, 0x5eaf7a, 0x76c88f, 0x90e1a4, 0xa9fcba},
         false},
        {"cobalt",
         "Kobolt",
         {0x03117a, 0x0f338d, 0x274fa0, 0x4069b3, 0x5b83c5, 0x789dd7, 0x96b8e9, 0xb5d3fb, 0xdfedff},
         false},
        {"sapphire",
         "Safir",
         {0x110d72, 0x113187, 0x1a4e9b, 0x2b6aae, 0x4185c1, 0x5aa1d4, 0x77bce6, 0x95d7f8, 0xc9efff},
         false},
        {"ruby",
         "Rubin",
         {0x5c0015, 0x7b1028, 0x903242, 0xa54e5c, 0xba6977, 0xcf8493, 0xe39fae, 0xf7bbca, 0xffdee7},
         false},
        {"rose",
         "Ros",
         {0x650433, 0x7a2749, 0x8e4161, 0xa25b79, 0xb77591, 0xcb8faa, 0xdfaac3, 0xf4c6dd, 0xffe7f3},
         false},
        {"lilac",
         "Syren",
         {0x421c62, 0x553577, 0x694d8c, 0x7f65a1, 0x957eb6, 0xab98cb, 0xc3b2e0, 0xdbccf6, 0xf1ebff},
         false},
        {"amethyst",
         "Ametist",
         {0x370065, 0x49207f, 0x5b3c95, 0x6f57ab, 0x8371c1, 0x988cd7, 0xaea7ed, 0xc6c3ff, 0xe1e1ff},
         false},
        {"sunset",
         "Solnedgång",
         {0x3b0f67, 0x621f70, 0x8a3072, 0xb1436c, 0xd35c61, 0xee7b52, 0xffa049, 0xffca6e, 0xfff19b},
         false},
        {"dawn",
         "Gryning",
         {0x1d2a6f, 0x443b82, 0x6a4c90, 0x8f5f9c, 0xb274a4, 0xd38cac, 0xf1a6b3, 0xffc8c3, 0xffeee8},
         false},
        {"dusk",
         "Skymning",
         {0x002855, 0x1b367d, 0x3f4893, 0x615ba7, 0x836eba, 0xa482cb, 0xc697db, 0xe8aeea, 0xffcbf2},
         false},
        {"nebula",
         "Nebulosa",
         {0x3c086b, 0x3e2f89, 0x3b4fa3, 0x326eb8, 0x2a8dc8, 0x30abd4, 0x4ac8dd, 0x6fe4e4, 0x99feea},
         false},
        {"peacock",
         "Påfågel",
         {0x00314c, 0x00495f, 0x006271, 0x007c80, 0x00988c, 0x00b590, 0x55ce8e, 0x8ee48c, 0xc3f98a},
         false},
        {"neon",
         "Neon",
         {0x8e0089, 0x9319c5, 0x864aed, 0x7075ff, 0x5c99ff, 0x50b7ff, 0x50d2ff, 0x56ebff, 0x8cfff8},
         false},
        {"candy",
         "Godis",
         {0x8b005a, 0x922f8a, 0x9251b4, 0x8c71d6, 0x8191ef, 0x76b0ff, 0x7fcdff, 0x96e7ff, 0xbefcff},
         false},
        {"desert",
         "Öken",
         {0x583224, 0x6c4635, 0x805c47, 0x95725a, 0xaa8a6e, 0xbea283, 0xd3ba9a, 0xe9d3b1, 0xfeedc9},
         false},
        {"autumn",
         "Höst",
         {0x6a000c, 0x861d01, 0x9c3c00, 0xb25700, 0xc77300, 0xdb8f00, 0xeead00, 0xfbcc2e, 0xffed84},
         false},
        {"spring",
         "Vår",
         {0x005725, 0x216d29, 0x418133, 0x5f963c, 0x7dab46, 0x9bbf50, 0xbad45b, 0xdbe967, 0xfcfe74},
         false},
        {"winter",
         "Vinter",
         {0x002d5e, 0x144380, 0x375b93, 0x5774a6, 0x778eb9, 0x97a8cc, 0xb7c3de, 0xd8dff1, 0xfafcff},
         false},
        {"midnight",
         "Midnatt",
         {0x081248, 0x18295c, 0x2b3f71, 0x405586, 0x566c9c, 0x6e84b2, 0x869cc8, 0x9fb5df, 0xb9cff6},
         false},
        {"coral",
         "Korall",
         {0x7c140a, 0x903121, 0xa44936, 0xb8614b, 0xcc7960, 0xdf9177, 0xf3a98e, 0xffc5ae, 0xffe5da},
         false},
        {"petrol",
         "Petrol",
         {0x002e3a, 0x004553, 0x005e6c, 0x287681, 0x448f97, 0x5fa8ad, 0x7ac2c4, 0x95dddb, 0xb1f8f2},
         false},
        {"plankton",
         "Plankton",
         {0x003b3e, 0x00534e, 0x006d5b, 0x008861, 0x45a065, 0x73b767, 0xa0cc68, 0xcee16c, 0xfef473},
         false},
        {"pastel",
         "Pastell",
         {0x676ba5, 0x8975ad, 0xa780b0, 0xc38eb0, 0xda9eaf, 0xecb0af, 0xfbc4b2, 0xffdcc1, 0xfff4e1},
         false},
        {"amber",
         "Bärnsten",
         {0x632a00, 0x7d3d00, 0x965100, 0xae6710, 0xc47f27, 0xda983b, 0xf0b24f, 0xffce76, 0xffedc7},
         false},
        // Cyclic: the two ends are one colour.
        {"twilight",
         "Skymningsljus",
         {0xe2d9e2, 0xc2ced4, 0x93b4c6, 0x7297c1, 0x6276ba, 0x5e51ad, 0x592a8f, 0x45135c, 0x301437,
          0x4a1342, 0x741e4f, 0x983550, 0xb25652, 0xc27c63, 0xcca287, 0xd8c6bd, 0xe2d9e2},
         true},
        {"wheel",
         "Färghjul",
         {0xf089aa, 0xf58d7c, 0xea9952, 0xceaa3e, 0xa3ba55, 0x6cc581, 0x24c8b1, 0x00c3db, 0x55b8f8,
          0x8ea9ff, 0xbb9af4, 0xdc8fd5, 0xf089aa},
         true},
        {"dark-wheel",
         "Mörkt färghjul",
         {0xc1587d, 0xc65b4c, 0xbb6802, 0x9d7c00, 0x768b09, 0x319751, 0x009583, 0x0090a2, 0x0089c9,
          0x6079d3, 0x8e6ac7, 0xae5ea8, 0xc1587d},
         true},
        {"pastel-wheel",
         "Pastellhjul",
         {0xffc5d5, 0xffc9bf, 0xfbcdaa, 0xe9d6a3, 0xd1dfab, 0xb7e5bf, 0xa4e7d9, 0xa1e5f1, 0xb1deff,
          0xc8d6ff, 0xdeceff, 0xf3c7ee, 0xffc5d5},
         true},
        {"tide",
         "Tidvatten",
         {0x2a4a88, 0x34679c, 0x4483af, 0x5b9fc0, 0x76bbd1, 0x94d6e2, 0xb6f1f4, 0x94d6e2, 0x76bbd1,
          0x5b9fc0, 0x4483af, 0x34679c, 0x2a4a88},
         true},
        {"fire-ring",
         "Eldring",
         {0x9b1e22, 0xb34322, 0xc96527, 0xdd8736, 0xeda94d, 0xfbcc6b, 0xffefb2, 0xfbcc6b, 0xeda94d,
          0xdd8736, 0xc96527, 0xb34322, 0x9b1e22},
         true},
        {"aurora-ring",
         "Norrskensring",
         {0x6f4fa1, 0x606cc3, 0x3e8cd7, 0x00abd8, 0x00c7cf, 0x2be1be, 0x89f3a2, 0x2be1be, 0x00c7cf,
          0x00abd8, 0x3e8cd7, 0x606cc3, 0x6f4fa1},
         true},
    };
    // Joins the designs to the list in the order of their rows, after the gradients mixed in
    // bytes. The table is a local and goes away with this call; okLab() copies the colours into
    // stops, so nothing in the list refers back to its vectors.
    for (const Design& d : designs) {
        list.push_back({d.word, d.swedish, okLab(d.word, d.colours, d.cyclic)});
    }
    return list;
}

} // namespace

// The list is built on the first call, and the language sees to it that threads calling at the
// same moment wait for a single construction. Being const, it does not grow or move its entries
// later, so references and pointers into it hold for the rest of the run.
const std::vector<OurGradient>& ours() {
    static const std::vector<OurGradient> list = make();
    return list;
}

// Compares whole words, with case: "fire" is found, "Fire" is not, and neither is the Swedish
// "Eld". An unknown or empty word gives nullptr, which the caller must test for. The search goes
// through the list from the front, which is enough for a list this short.
const OurGradient* findOurs(std::string_view word) {
    const auto& list = ours();
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&](const OurGradient& g) { return word == g.word; });
    // Turns the iterator into a plain pointer to the entry itself, not to a copy. sharedOurs()
    // counts on this when it works out the entry's position.
    return found == list.end() ? nullptr : &*found;
}

// Each call with the same word shares one gradient, so asking again copies no colours, and a
// holder may keep its gradient as long as it likes. An unknown word gives an empty pointer.
std::shared_ptr<const Gradient> sharedOurs(std::string_view word) {
    // Also built once, on the first call, even if that call's word turns out to be unknown. The
    // initialiser calls ours(), so that list is complete before this one is.
    static const std::vector<std::shared_ptr<const Gradient>> shared = [] {
        std::vector<std::shared_ptr<const Gradient>> list;
        for (const OurGradient& g : ours()) {
            // Copies the gradient, because a shared_ptr has to own its object and the entries of
            // ours() belong to their vector. One copy is added for each entry, none skipped, which
            // keeps the positions in the two lists equal.
            list.push_back(std::make_shared<const Gradient>(g.gradient));
        }
        return list;
    }();
    const OurGradient* found = findOurs(word);
    // The distance from the start of ours() is the index in both lists: "aurora" is the third
    // entry, so its pointer lies 2 past data() and shared[2] is its copy. This holds only while
    // findOurs() returns pointers into that same vector; a filtered or reordered copy in either
    // place would hand out the wrong gradient.
    return found ? shared[std::size_t(found - ours().data())] : nullptr;
}

} // namespace kvirla::gradients
