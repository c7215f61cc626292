#pragma once
// The interface declared for advert drivers.

namespace framework {

class IZoAd {
 public:
  virtual ~IZoAd() = default;
  virtual void Init() = 0;
};

}  // namespace framework
