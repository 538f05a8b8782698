#pragma once

#include "message.h"
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kvirla::film {

// How a film moves from one keyframe to the next: at an even pace, or
// easing out of each keyframe and into the next.
enum class Ease { Linear, Smooth };

// Where a frame lies: between keyframe `from` and keyframe `to`, a share `t`
// of the way, 0 <= t < 1 (eased). A frame on a keyframe has t = 0 and that
// keyframe as `from`.
struct Place {
    std::size_t from = 0;
    std::size_t to = 0;
    long double t = 0;
};

// Frame `frame` (from 0) of a film of `frames` frames through `keys`
// keyframes. Without a loop the first frame is the first keyframe and the
// last frame the last; the keyframes are spread evenly. With a loop the film
// goes on from the last keyframe back to the first, so that a frame after
// the last would be the first again: it plays seamlessly round.
Place place(std::uint64_t frame, std::uint64_t frames, std::size_t keys, bool loop, Ease ease);

// The same for a film that also holds still at each keyframe for `hold`
// frames, on top of its `frames` moving ones (filmFrames gives the whole
// count): the hold frames are the keyframe exactly, and come where the
// moving frames reach the keyframe, after a frame that falls on it. Without
// a loop the last keyframe holds at the end; with one, every keyframe holds
// once, the first at the start. A hold of 0 is place() above.
Place place(std::uint64_t frame, std::uint64_t frames, std::size_t keys, bool loop, Ease ease,
            std::uint64_t hold);
std::uint64_t filmFrames(std::uint64_t frames, std::size_t keys, std::uint64_t hold);

// A share of the way `t` as a film moves along it: itself, or eased out of
// and into the keyframes.
long double eased(long double t, Ease ease);

// The places of the `count` moments a frame is drawn from for motion blur,
// spread evenly over the frame's time: from its own place `here` towards the
// next frame's `next` (both placed without an ease), moment k a share k /
// count of the way, then eased as the frames are. The first is the frame's
// own place, bit for bit. A frame that stands still (in a hold, or the last
// of a film that does not loop) has every moment at its place.
std::vector<Place> shotPlaces(const Place& here, const Place& next, int count, Ease ease);

// The frames of a film a range "A-B" (numbered from 1, both ends included)
// asks for, checked against the film's `frames`. Returns why it is refused,
// or an empty string.
Message parseRange(const std::string& text, std::uint64_t frames, std::uint64_t& first,
                   std::uint64_t& last);

} // namespace kvirla::film
