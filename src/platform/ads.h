/*
 * Declares the abstract calls for an interstitial and builds their requests: a caller fills an
 * AdRequestBuilder, hands the result to Load, and can ask IsLoaded before Show.
 */
#pragma once
// The interstitial advertising kit as the components call it.
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pradera {

struct AdRequest {
  std::vector<std::pair<std::string, std::string>> extras;
};

class AdRequestBuilder {
 public:
  AdRequestBuilder& AddExtra(std::string key, std::string value) {
    request_.extras.emplace_back(std::move(key), std::move(value));
    return *this;
  }
  // Returns a copy, so adding more extras later does not change a request already built.
  AdRequest Build() const { return request_; }

 private:
  AdRequest request_;
};

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual void Load(const AdRequest& request) = 0;  // completes in the background
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
};

class AdKit {
 public:
  virtual ~AdKit() = default;
  virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
};

}  // namespace pradera
