#include "timeline.h"

#include "number_text.h"

#include <algorithm>

namespace kvirla::film {

Place place(std::uint64_t frame, std::uint64_t frames, std::size_t keys, bool loop, Ease ease) {
    Place p;
    if (keys < 2 || frames == 0 || (!loop && frames == 1)) {
        return p; // everything is the first keyframe
    }
    // The position frame * spans / frames in whole numbers, so that a frame
    // on a keyframe is exactly on it, with no rounding.
    const std::uint64_t spans = loop ? keys : keys - 1;
    const std::uint64_t steps = loop ? frames : frames - 1;
    const std::uint64_t position = frame * spans;
    p.from = std::size_t(position / steps);
    const std::uint64_t rest = position % steps;
    if (p.from >= keys) {
        // The last frame of a film without a loop; with one, the frame after
        // the last, which is the first again.
        p.from = loop ? p.from % keys : keys - 1;
    }
    p.to = loop ? (p.from + 1) % keys : std::min<std::size_t>(p.from + 1, keys - 1);
    p.t = eased(static_cast<long double>(rest) / static_cast<long double>(steps), ease);
    return p;
}

long double eased(long double t, Ease ease) {
    return ease == Ease::Smooth ? t * t * (3 - 2 * t) : t;
}

std::vector<Place> shotPlaces(const Place& here, const Place& next, int count, Ease ease) {
    Place own = here;
    own.t = eased(here.t, ease);
    std::vector<Place> places(std::size_t(std::max(count, 1)), own);
    // The share of the way the next frame has gone: further on the same
    // way, or at its end where it reached the next keyframe.
    long double end = 0;
    if (next.from == here.from && next.t > here.t) {
        end = next.t;
    } else if (next.from == here.to && next.from != here.from && next.t == 0) {
        end = 1;
    } else {
        return places; // standing still
    }
    for (std::size_t k = 1; k < places.size(); ++k) {
        const long double share = static_cast<long double>(k) / static_cast<long double>(count);
        places[k].t = eased(here.t + (end - here.t) * share, ease);
    }
    return places;
}

Place place(std::uint64_t frame, std::uint64_t frames, std::size_t keys, bool loop, Ease ease,
            std::uint64_t hold) {
    if (hold == 0 || keys < 2 || frames == 0 || (!loop && frames == 1)) {
        return place(hold == 0 ? frame : std::min(frame, frames - 1), frames, keys, loop, ease);
    }
    const std::uint64_t spans = loop ? keys : keys - 1;
    const std::uint64_t steps = loop ? frames : frames - 1;
    std::uint64_t held = 0; // hold frames before `frame`
    for (std::size_t k = 0; k < keys; ++k) {
        // The moving frames up to and with the keyframe's place: those
        // before its hold.
        const std::uint64_t before = std::min(frames, k * steps / spans + 1);
        if (frame < before + held) {
            break;
        }
        if (frame < before + held + hold) {
            Place p;
            p.from = k;
            p.to = loop ? (k + 1) % keys : std::min(k + 1, keys - 1);
            return p; // t = 0: the keyframe itself
        }
        held += hold;
    }
    return place(frame - held, frames, keys, loop, ease);
}

std::uint64_t filmFrames(std::uint64_t frames, std::size_t keys, std::uint64_t hold) {
    return frames + hold * keys;
}

Message parseRange(const std::string& text, std::uint64_t frames, std::uint64_t& first,
                   std::uint64_t& last) {
    // Both ends always: "3" could mean the third frame or frames from 3 on.
    const Message refused(Says::FrameRangeIs, given(text), frames);
    const std::size_t dash = text.find('-', 1);
    if (dash == std::string::npos) {
        return refused;
    }
    const auto a = parseWholeNumber<std::uint64_t>(text.substr(0, dash));
    const auto b = parseWholeNumber<std::uint64_t>(text.substr(dash + 1));
    if (!a || !b || *a < 1 || *a > *b || *b > frames) {
        return refused;
    }
    first = *a - 1;
    last = *b - 1;
    return {};
}

} // namespace kvirla::film
