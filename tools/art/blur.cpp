#include "tools/art/blur.h"

#include <cstdint>
#include <vector>

namespace art {
namespace {

// One box pass over `count` samples spaced `step` bytes apart, for each of the 4 channels.
// Premultiplied pixels blur correctly channel by channel. Samples past the ends count as
// transparent, so a shape near the border fades out instead of smearing.
void boxPass(unsigned char* first, int count, int step, int radius, std::vector<int>& scratch) {
    scratch.assign(std::size_t(count) * 4, 0);
    for (int channel = 0; channel < 4; ++channel) {
        int sum = 0;
        for (int i = 0; i <= radius && i < count; ++i) {
            sum += first[i * step + channel];
        }
        for (int i = 0; i < count; ++i) {
            scratch[std::size_t(i) * 4 + channel] = sum;
            int leaving = i - radius;
            int entering = i + radius + 1;
            if (leaving >= 0) {
                sum -= first[leaving * step + channel];
            }
            if (entering < count) {
                sum += first[entering * step + channel];
            }
        }
    }
    int window = 2 * radius + 1;
    for (int i = 0; i < count; ++i) {
        for (int channel = 0; channel < 4; ++channel) {
            int value = scratch[std::size_t(i) * 4 + channel];
            first[i * step + channel] = static_cast<unsigned char>((value + window / 2) / window);
        }
    }
}

}  // namespace

void blur(Canvas& canvas, int radius) {
    if (radius <= 0) {
        return;
    }
    unsigned char* data = canvas.pixels();
    int stride = canvas.stride();
    std::vector<int> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < canvas.height(); ++y) {
            boxPass(data + std::size_t(y) * stride, canvas.width(), 4, radius, scratch);
        }
        for (int x = 0; x < canvas.width(); ++x) {
            boxPass(data + std::size_t(x) * 4, canvas.height(), stride, radius, scratch);
        }
    }
    canvas.markDirty();
}

}  // namespace art
