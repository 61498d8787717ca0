/*
 * Shrinks RGBA pictures by area averaging: each new texel is the mean of the old texels it covers,
 * weighted by the share covered. spansFor works out those shares once per side; shrinkRgba applies
 * them along each source row, then adds the rows up by their own weights. pictureScaleFor and
 * scaledSide give a factor of at most 1 and the side it leads to.
 */
#include "engine/assets/picture_scale.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// The old texels one new texel covers along one side, and the share of each in it.
struct Span {
    int first = 0;
    std::vector<float> weights;
};

// Each span's weights add up to 1, apart from rounding, which keeps brightness. From 5 to 2 the
// step is 2.5: the first span starts at texel 0 with 0.4, 0.4, 0.2, the second at texel 2 with
// 0.2, 0.4, 0.4.
std::vector<Span> spansFor(int from, int to) {
    std::vector<Span> spans(static_cast<std::size_t>(to));
    const double step = double(from) / double(to);
    for (int i = 0; i < to; ++i) {
        const double low = i * step;
        const double high = std::min(double(from), (i + 1) * step);
        Span& span = spans[std::size_t(i)];
        span.first = int(std::floor(low));
        for (int texel = span.first; texel < from && texel < high; ++texel) {
            const double covered = std::min(high, texel + 1.0) - std::max(low, double(texel));
            span.weights.push_back(float(covered / step));
        }
    }
    return spans;
}

}  // namespace

float pictureScaleFor(float pixelsPerUnit) {
    // Zero, negative and NaN input fail the test and give 1.
    return pixelsPerUnit > 0 && pixelsPerUnit < 1 ? pixelsPerUnit : 1.0f;
}

int scaledSide(int texels, float scale) {
    // A thin picture keeps at least one texel: 3 at scale 0.1 would round to 0.
    return std::max(1, int(std::lround(double(texels) * double(scale))));
}

std::vector<std::uint8_t> shrinkRgba(const std::uint8_t* pixels, int width, int height,
                                     std::size_t pitch, int toWidth, int toHeight) {
    if (toWidth <= 0 || toHeight <= 0 || toWidth > width || toHeight > height) {
        return {};
    }
    const std::vector<Span> columns = spansFor(width, toWidth);
    const std::vector<Span> rows = spansFor(height, toHeight);
    const std::size_t rowValues = std::size_t(toWidth) * 4;
    std::vector<std::uint8_t> shrunk(rowValues * std::size_t(toHeight));
    std::vector<float> across(rowValues);
    std::vector<float> sum(rowValues);
    for (int y = 0; y < toHeight; ++y) {
        const Span& rowSpan = rows[std::size_t(y)];
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (std::size_t r = 0; r < rowSpan.weights.size(); ++r) {
            // pitch counts bytes, so source rows may be padded; the result is packed without
            // padding.
            const std::uint8_t* source = pixels + std::size_t(rowSpan.first + int(r)) * pitch;
            for (int x = 0; x < toWidth; ++x) {
                const Span& columnSpan = columns[std::size_t(x)];
                float channels[4] = {0, 0, 0, 0};
                const std::uint8_t* texel = source + std::size_t(columnSpan.first) * 4;
                for (float weight : columnSpan.weights) {
                    for (int c = 0; c < 4; ++c) {
                        channels[c] += weight * float(texel[c]);
                    }
                    texel += 4;
                }
                for (int c = 0; c < 4; ++c) {
                    across[std::size_t(x) * 4 + std::size_t(c)] = channels[c];
                }
            }
            const float weight = rowSpan.weights[r];
            for (std::size_t i = 0; i < rowValues; ++i) {
                sum[i] += weight * across[i];
            }
        }
        std::uint8_t* out = shrunk.data() + std::size_t(y) * rowValues;
        for (std::size_t i = 0; i < rowValues; ++i) {
            // The cast truncates, so adding 0.5 rounds to the nearest value: 99.6 is stored as
            // 100.
            out[i] = std::uint8_t(std::min(255.0f, sum[i] + 0.5f));
        }
    }
    return shrunk;
}

}  // namespace eng
