/*
 * Turns what happens to an ad into jobs on the SDK's thread, where its notices are raised. A load
 * takes two jobs: the first draws the answer, and the second, after the drawn latency, writes the
 * result into the ad and raises loaded or failed. The other events go through notify() as one job
 * each, and those that have a counter are counted at once on the calling thread. Jobs hold the ad
 * by shared pointer, so it lives until they are done.
 */
#include "AdNetworkWork.h"

#include "AdNetwork.h"
#include "adsdk/AdSdk.h"
#include "adsdk/RewardedAd.h"

namespace adsdk::detail {

namespace {

constexpr float kFastest = 0.2f, kSlowest = 1.5f;       // a network that answers
constexpr float kSlowFillFrom = 3.0f, kSlowFillTo = 8.0f;
constexpr float kTimeoutFrom = 2.0f, kTimeoutTo = 5.0f;
constexpr float kUnreachableFrom = 0.1f, kUnreachableTo = 0.5f;

AdError noFill() { return {ErrorCode::NoFill, "No fill: the ad network has no ad for this request."}; }
AdError unreachable() { return {ErrorCode::NetworkError, "Network error: the ad network cannot be reached."}; }
AdError timedOut() { return {ErrorCode::NetworkError, "Network error: the ad network did not answer in time."}; }
AdError serverError() { return {ErrorCode::Internal, "Internal error: the ad network answered with an error."}; }

const AdValue kHouseAdValue{0, "USD", AdValue::Precision::Precise};  // house ads earn nothing
const Reward kHouseAdReward{"Reward", 1};

}  // namespace

// Destruction is tested when the job runs, not when it is queued, so an ad destroyed in between
// stays silent.
template <class Raise>
void AdNetworkWork::notify(AdSdk& sdk, const std::shared_ptr<AdObject>& ad, Raise raise) {
  sdk.networkThread().submit(sdk.now(), [ad, raise](AdNetwork::Context&) {
    if (!ad->isDestroyed()) raise(*ad);
  });
}

AdNetworkWork::Answer AdNetworkWork::answer(NetworkMode mode, engine::Random& random) {
  Answer a;
  // Drawn before the mode is looked at, so failures use up this draw too. The mask keeps the
  // number between 0 and 65535.
  a.creative = static_cast<int>(random.next() & 0xffff);
  switch (mode) {
    case NetworkMode::Fill:
      a.fills = true;
      a.latency = random.range(kFastest, kSlowest);
      break;
    case NetworkMode::NoFill:
      a.latency = random.range(kFastest, kSlowest);
      a.error = noFill();
      break;
    case NetworkMode::Offline:
      a.latency = random.range(kUnreachableFrom, kUnreachableTo);
      a.error = unreachable();
      break;
    case NetworkMode::Flaky: {
      // The limits are cumulative: a roll of 0.7 is past 0.5 and 0.65 but under 0.85, so it ends
      // as no fill.
      const float roll = random.value();
      if (roll < 0.5f) {
        a.fills = true;
        a.latency = random.range(kFastest, kSlowest);
        // Only prompt fills draw this second number; slow fills always leave the flag false.
        a.failsFirstShow = random.value() < 0.25f;
      } else if (roll < 0.65f) {
        a.fills = true;
        a.latency = random.range(kSlowFillFrom, kSlowFillTo);
      } else if (roll < 0.85f) {
        a.latency = random.range(kFastest, kSlowest);
        a.error = noFill();
      } else if (roll < 0.95f) {
        a.latency = random.range(kTimeoutFrom, kTimeoutTo);
        a.error = timedOut();
      } else {
        a.latency = random.range(kFastest, kSlowest);
        a.error = serverError();
      }
      break;
    }
  }
  return a;
}

void AdNetworkWork::load(AdSdk& sdk, const std::shared_ptr<AdObject>& ad, NetworkMode mode) {
  // The loading flag goes up before the job is queued, so the SDK's thread cannot clear it too
  // early. An ad that was loaded stops being ready here, even if the new load then fails.
  beginLoad(*ad);
  AdSdk* counts = &sdk;  // the SDK outlives its thread's work
  sdk.networkThread().submit(sdk.now(), [ad, mode, counts](AdNetwork::Context& asked) {
    // Drawn inside a job because the generator belongs to the SDK's thread.
    const Answer a = answer(mode, asked.random());
    asked.after(a.latency, [ad, a, counts](AdNetwork::Context&) {
      // An ad destroyed while the answer was on its way gets neither a count nor a notice.
      if (ad->isDestroyed()) {
        ad->loading_ = false;
        return;
      }
      if (a.fills) {
        // The creative, the show failure and the generation are written before the loaded flag is
        // stored with release order, so a thread that reads the flag with acquire order sees them
        // as well.
        ad->creative_.store(a.creative, std::memory_order_release);
        ad->failsNextShow_ = a.failsFirstShow;
        ad->generation_.fetch_add(1, std::memory_order_acq_rel);
        ad->loading_ = false;
        setLoaded(*ad, true);
        counts->counted().fills++;
        ad->raiseLoaded();
      } else {
        // Cleared before the notice, so a handler already finds the ad idle.
        ad->loading_ = false;
        counts->counted().loadFailures++;
        ad->raiseFailedToLoad(a.error);
      }
    });
  });
}

void AdNetworkWork::refuseLoad(AdSdk& sdk, const std::shared_ptr<AdObject>& ad, AdError error) {
  // The ad's flags are left alone: a load already under way goes on and still gives its own
  // answer.
  sdk.counted().loadFailures++;
  notify(sdk, ad, [error](AdObject& a) { a.raiseFailedToLoad(error); });
}

void AdNetworkWork::failedToShow(AdSdk& sdk, const std::shared_ptr<AdObject>& ad, AdError error) {
  sdk.counted().showFailures++;
  notify(sdk, ad, [error](AdObject& a) { a.raiseFailedToShow(error); });
}

void AdNetworkWork::opened(AdSdk& sdk, const std::shared_ptr<AdObject>& ad) {
  sdk.counted().shows++;
  // All three notices share one job, so no other job's notices can come between them.
  notify(sdk, ad, [](AdObject& a) {
    a.raiseOpening();
    a.raiseImpression();
    a.raisePaid(kHouseAdValue);
  });
}

void AdNetworkWork::bannerSeen(AdSdk& sdk, const std::shared_ptr<AdObject>& ad) {
  notify(sdk, ad, [](AdObject& a) {
    a.raiseImpression();
    a.raisePaid(kHouseAdValue);
  });
}

void AdNetworkWork::bannerOpened(AdSdk& sdk, const std::shared_ptr<AdObject>& ad) {
  notify(sdk, ad, [](AdObject& a) { a.raiseOpening(); });
}

void AdNetworkWork::closed(AdSdk& sdk, const std::shared_ptr<AdObject>& ad) {
  sdk.counted().closes++;
  notify(sdk, ad, [](AdObject& a) { a.raiseClosed(); });
}

void AdNetworkWork::rewarded(AdSdk& sdk, const std::shared_ptr<AdObject>& ad) {
  sdk.counted().rewards++;
  notify(sdk, ad, [](AdObject& a) { a.raiseReward(kHouseAdReward); });
}

}  // namespace adsdk::detail
