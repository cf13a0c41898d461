/*
 * Carries an advert from request to panel. Load starts a read whose result lands in a HouseLoad
 * shared by the interstitial and the reader, while the kit keeps a weak reference for tracing.
 * Once the run clock reaches dueAt, IsLoaded waits for the read and tells whether it succeeded.
 * Show then queues a copy of the creative, and EndOfFrame clones its panel.
 */
#include "engine/ads/house_ads.h"

#include "engine/ads/house_ad_panel.h"
#include "engine/core/content_error.h"
#include "engine/core/engine.h"

namespace pradera {

HouseInterstitial::~HouseInterstitial() {
  // Destroying a std::thread that is still joinable ends the program, so the read is waited for
  // here.
  if (thread_.joinable()) thread_.join();  // a read of one small file
}

void HouseInterstitial::Load(const AdRequest& request) {
  kit_.TraceRequest(unit_, request);
  if (load_) return;  // one load per interstitial
  kit_.TraceAd("load", {{"unit", unit_}});
  load_ = std::make_shared<HouseLoad>();
  // Lets EndOfFrame trace the outcome even if the game never polls IsLoaded.
  kit_.Track(load_);
  // Set before the reader starts and not touched by it, so Finished can read it without the mutex.
  // A load begun at 10.0 s with the default 0.4 s delay is due at 10.4 s.
  load_->dueAt = kit_.runTime() + kit_.loadDelay();
  // The thread holds its own share of the state, so a scene that ends mid-load is safe.
  auto read = [load = load_, path = kit_.creativePath()] {
    std::optional<HouseCreative> creative;
    std::string error;
    try {
      creative = ReadHouseCreative(path);
    } catch (const ContentError& e) {
      error = e.what();
    }
    // Taken only after the file has been read, so the mutex is held just for the hand-over.
    std::lock_guard lock(load->mutex);
    load->creative = std::move(creative);
    load->error = std::move(error);
    load->done = true;
    load->wake.notify_all();
  };
#ifdef __EMSCRIPTEN__
  read();  // a page without threads reads the small file at once; dueAt still paces the load
#else
  thread_ = std::thread(read);
#endif
}

bool HouseInterstitial::IsLoaded() const {
  if (!load_) return false;
  kit_.ReportIfDone(*load_);
  if (!kit_.Finished(*load_)) return false;
  std::lock_guard lock(load_->mutex);
  return load_->creative.has_value();
}

void HouseInterstitial::Show() {
  // IsLoaded locks the same non-recursive mutex, so it has to return before the lock below is
  // taken.
  if (shown_ || !IsLoaded()) return;
  shown_ = true;
  std::lock_guard lock(load_->mutex);
  kit_.QueueShow(*load_->creative);
}

void HouseInterstitial::WaitForLoad() {
  if (thread_.joinable()) thread_.join();
}

// Members are initialised in the order the class declares them: the path needs contentDir_ and the
// creative needs the path, so those fields must keep their order.
HouseAdKit::HouseAdKit(std::string contentDir, std::string creativeFile, float loadDelay)
    : contentDir_(std::move(contentDir)),
      creativePath_(contentDir_ + "/" + creativeFile),
      loadDelay_(loadDelay),
      creative_(ReadHouseCreative(creativePath_)) {}

std::unique_ptr<InterstitialAd> HouseAdKit::CreateInterstitial(const std::string& adUnitId) {
  return std::make_unique<HouseInterstitial>(*this, adUnitId);
}

void HouseAdKit::Attach(Engine& engine) {
  EngineAdKit::Attach(engine);
  Template t = engine.assets().Templ(creative_.panelTemplate, creativePath_ + ": template");
  // Checked now rather than when the first advert shows: the panel's root must close it.
  const auto& root = std::static_pointer_cast<const nlohmann::json>(t.get().definition)->at("object");
  // Only components listed on the root itself count; a HouseAdPanel on a child object does not
  // pass.
  bool panel = false;
  if (root.contains("components") && root["components"].is_array())
    for (const auto& c : root["components"])
      panel = panel || (c.is_object() && c.value("type", nlohmann::json()).is_string() && c["type"] == "HouseAdPanel");
  if (!panel)
    throw ContentError(engine.assets().PathOf("templates/" + creative_.panelTemplate + ".json"), "object.components",
                       "the advert's root needs a HouseAdPanel with a closeButton");
}

double HouseAdKit::runTime() const { return engine() ? engine()->runTime() : 0.0; }

bool HouseAdKit::Finished(HouseLoad& load) {
  // The tolerance absorbs rounding in the run clock. Past this point the call blocks until the
  // read is done, so the frame in which a load finishes depends on run time and not on disk speed.
  if (runTime() + 1e-9 < load.dueAt) return false;
  std::unique_lock lock(load.mutex);
  load.wake.wait(lock, [&] { return load.done; });
  return true;
}

void HouseAdKit::ReportIfDone(HouseLoad& load) {
  if (load.reported || !Finished(load)) return;
  std::lock_guard lock(load.mutex);
  load.reported = true;
  if (load.creative)
    TraceAd("loaded", {{"promotes", load.creative->promotes}});
  else
    TraceAd("failed", {{"error", load.error}});
}

void HouseAdKit::EndOfFrame() {
  for (auto it = loads_.begin(); it != loads_.end();) {
    if (auto load = it->lock()) {
      ReportIfDone(*load);
      ++it;
    } else {
      // The interstitial and its reader have both let go of this load, so there is nothing left to
      // report.
      it = loads_.erase(it);
    }
  }
  // Runs after a pending scene load, so the panel lands in the scene the exit opened.
  if (pending_) {
    // There is one slot, so a second Show before the frame ends replaces the first. It is emptied
    // before presenting, so a throw in Present does not bring the same advert back next frame.
    HouseCreative creative = std::move(*pending_);
    pending_.reset();
    Present(creative);
  }
}

void HouseAdKit::Present(const HouseCreative& creative) {
  Engine* e = engine();
  if (!e) return;
  Template t = e->assets().Templ(creative.panelTemplate, creativePath_ + ": template");
  panel_ = e->Clone(t, Vec3(0, 0, 0), Quat(1, 0, 0, 0));
  if (auto* p = panel_.TryGet<HouseAdPanel>()) p->closeAfter = creative.closeAfter;
  TraceAd("shown", {{"promotes", creative.promotes}});
}

}  // namespace pradera
