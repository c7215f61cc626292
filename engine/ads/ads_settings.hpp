#pragma once
// How the simulated advert packages behave, from assets/settings/ads.json: whether
// adverts are on at all, and per kind whether a request fills, how long it takes to
// load (or a video placement to become ready), how long a full-screen advert runs and
// when its close button appears. Every time is in seconds of real (unscaled) time.
//
//   {"enabled": true, "showVideos": true,
//    "banner": {"fill": true, "loadDelay": 1},
//    "interstitial": {"fill": true, "loadDelay": 1.5, "closeButtonDelay": 2, "length": 4},
//    "video": {...}, "rewardedVideo": {"fill": true, "loadDelay": 2, "length": 5,
//                                      "failOnShow": false}}
#include "engine/core/resources.hpp"

namespace engine::ads {

struct AdKindSettings {
  bool fill = true;            // false: a request never loads (no fill)
  float loadDelay = 1;         // from the request (or the last show of a video) to loaded
  float length = 5;            // a video's length; how long a run without a window (headless)
                               // leaves an interstitial up before closing it by itself
  float closeButtonDelay = 0;  // from the show until the close button appears
  bool failOnShow = false;     // a video show reports failed at once
};

struct AdsSettings {
  // False: every advert is off (no request fills, no video is ever ready).
  bool enabled = true;
  // False: the video driver accepts video requests and shows nothing.
  bool showVideos = true;
  AdKindSettings banner{true, 1.0f, 0, 0, false};
  AdKindSettings interstitial{true, 1.5f, 4.0f, 2.0f, false};
  AdKindSettings video{true, 2.0f, 5.0f, 0, false};
  AdKindSettings rewardedVideo{true, 2.0f, 5.0f, 0, false};

  // settings/ads.json of the assets; a missing file gives the defaults, a faulty one is
  // logged as one error line and gives the defaults too.
  static AdsSettings Load(Resources& resources);
};

}  // namespace engine::ads
