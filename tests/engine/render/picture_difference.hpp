#pragma once
// How alike two pictures of the same frame are, drawn by the GL path and by the software
// renderer (the fallback).
//
// The tolerance: the mean difference of every channel is at most 1/255; at most 1.5% of
// the pixels have a channel off by more than 24/255, and all but a handful of those lie
// on an edge of the fallback's picture (its colours spread by more than 48/255 within two
// pixels). The software renderer draws at twice the size and averages down, the GL path
// fades a one-pixel rim: edges land a fraction of a pixel apart, nothing else may differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/render/picture.hpp"

namespace testing_support {

constexpr int kChannelTolerance = 24;
constexpr double kMeanTolerance = 1.0;
constexpr double kOffShareTolerance = 0.015;
constexpr int kOffEdgeTolerance = 16;

struct Difference {
  double mean = 0;      // of every channel, in 1/255
  double offShare = 0;  // pixels with a channel off by more than kChannelTolerance
  int offEdge = 0;      // of those, the ones not on an edge of the fallback's picture
};

// Whether the picture's colours spread widely two pixels around (x, y).
inline bool OnEdge(const engine::Picture& p, int x, int y) {
  int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
  for (int qy = std::max(0, y - 2); qy <= std::min(p.height - 1, y + 2); ++qy)
    for (int qx = std::max(0, x - 2); qx <= std::min(p.width - 1, x + 2); ++qx)
      for (int c = 0; c < 3; ++c) {
        int v = p.rgb[(static_cast<size_t>(qy) * p.width + qx) * 3 + c];
        lo[c] = std::min(lo[c], v);
        hi[c] = std::max(hi[c], v);
      }
  for (int c = 0; c < 3; ++c)
    if (hi[c] - lo[c] > 2 * kChannelTolerance) return true;
  return false;
}

inline Difference Compare(const engine::Picture& drawn, const engine::Picture& fallback) {
  Difference d;
  double sum = 0;
  size_t off = 0;
  for (int y = 0; y < drawn.height; ++y)
    for (int x = 0; x < drawn.width; ++x) {
      size_t i = (static_cast<size_t>(y) * drawn.width + x) * 3;
      int most = 0;
      for (int c = 0; c < 3; ++c) {
        int diff = std::abs(int{drawn.rgb[i + c]} - int{fallback.rgb[i + c]});
        sum += diff;
        most = std::max(most, diff);
      }
      if (most <= kChannelTolerance) continue;
      ++off;
      if (!OnEdge(fallback, x, y)) ++d.offEdge;
    }
  double pixels = static_cast<double>(drawn.width) * drawn.height;
  d.mean = sum / (pixels * 3);
  d.offShare = static_cast<double>(off) / pixels;
  return d;
}

inline void ExpectAlike(const engine::Picture& drawn, const engine::Picture& fallback) {
  ASSERT_EQ(drawn.width, fallback.width);
  ASSERT_EQ(drawn.height, fallback.height);
  Difference d = Compare(drawn, fallback);
  EXPECT_LE(d.mean, kMeanTolerance);
  EXPECT_LE(d.offShare, kOffShareTolerance);
  EXPECT_LE(d.offEdge, kOffEdgeTolerance);
}

}  // namespace testing_support
