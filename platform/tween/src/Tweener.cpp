/*
 * Runs timed changes of an object's transform. Each starter wraps its target value in a Tween
 * subclass and passes it to add(), which stamps the id, clock times and ease and puts it in
 * tweens_. frame() asks advance() whether an entry's time is up and, if so, has finish() land the
 * end value and run the callback. Ended entries are only flagged; compact(), at the end of
 * frame(), erases them, so indexes stay valid while callbacks start or kill tweens.
 */
#include "tween/Tweener.h"

#include "engine/Engine.h"

// tweeny's headers use the fixed-width integer types without including their header.
#include <cmath>
#include <cstdint>
#include <tweeny/tweeny.h>

#include <algorithm>

namespace tween {

namespace {

constexpr double kTimeEpsilon = 1e-9;  // so that 60 frames of 1/60 s end a tween of 1 s
constexpr std::uint16_t kCurveSteps = 1000;  // tweeny's own time unit; tweens are sampled by progress

// The easing goes to the point added last, so the curve needs its to() before this call.
template <class... Ts>
void applyEase(tweeny::tween<Ts...>& curve, Ease ease) {
  using tweeny::easing;
  switch (ease) {
    case Ease::Linear: curve.via(easing::linear); break;
    case Ease::InQuad: curve.via(easing::quadraticIn); break;
    case Ease::OutQuad: curve.via(easing::quadraticOut); break;
    case Ease::InOutQuad: curve.via(easing::quadraticInOut); break;
    case Ease::InCubic: curve.via(easing::cubicIn); break;
    case Ease::OutCubic: curve.via(easing::cubicOut); break;
    case Ease::InOutCubic: curve.via(easing::cubicInOut); break;
    case Ease::InSine: curve.via(easing::sinusoidalIn); break;
    case Ease::OutSine: curve.via(easing::sinusoidalOut); break;
    case Ease::InOutSine: curve.via(easing::sinusoidalInOut); break;
    case Ease::OutBack: curve.via(easing::backOut); break;
    case Ease::OutBounce: curve.via(easing::bounceOut); break;
  }
}

// 0 → 1 along the ease: the share of the way from the start value to the end value.
tweeny::tween<float> unitCurve(Ease ease) {
  auto curve = tweeny::from(0.0f).to(1.0f).during(kCurveSteps);
  applyEase(curve, ease);
  return curve;
}

// Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
float snapped(float v, bool snap) { return snap ? std::round(v) : v; }

engine::Vec3 snapped(engine::Vec3 v, bool snap) {
  return snap ? engine::Vec3(std::round(v.x), std::round(v.y), std::round(v.z)) : v;
}

}  // namespace

// add() fills in the fields before begin() may run, because begin() builds its curve from `ease`.
// After that come any number of apply() calls and at most one land().
struct Tweener::Tween {
  virtual ~Tween() = default;
  // Takes the start values from where the object is when the tween begins (after its delay).
  virtual void begin(engine::Transform& t, engine::Random& random) = 0;
  // `progress` is the share of the duration passed, 0 to 1, before easing.
  virtual void apply(engine::Transform& t, float progress) = 0;
  virtual void land(engine::Transform& t) = 0;  // the final value, exactly

  TweenId id = 0;
  engine::Ref<engine::GameObject> target;
  double startsAt = 0;  // game clock
  double duration = 0;
  Ease ease = kDefaultEase;
  std::function<void()> onComplete;
  // Keeps the start values from being taken twice, whichever of add(), advance() or finish() gets
  // to begin() first.
  bool begun = false;
  bool ended = false;
};

namespace {

using Tween = Tweener::Tween;

// Eases a single 0 to 1 share and lets slerp do the turning. With OutBack the share passes 1 for a
// while, which carries the turn beyond to_ before it settles.
class RotateLocal : public Tween {
 public:
  explicit RotateLocal(engine::Quat to) : to_(to) {}
  void begin(engine::Transform& t, engine::Random&) override {
    from_ = t.localRotation();
    curve_ = unitCurve(ease);
  }
  // glm's slerp turns the short way round.
  void apply(engine::Transform& t, float p) override { t.setLocalRotation(glm::slerp(from_, to_, curve_.peek(p))); }
  void land(engine::Transform& t) override { t.setLocalRotation(to_); }

 private:
  engine::Quat from_{1, 0, 0, 0}, to_;
  tweeny::tween<float> curve_;
};

class MoveY : public Tween {
 public:
  MoveY(float to, bool snap) : to_(to), snap_(snap) {}
  void begin(engine::Transform& t, engine::Random&) override {
    curve_ = tweeny::from(t.position().y).to(to_).during(kCurveSteps);
    applyEase(curve_, ease);
  }
  void apply(engine::Transform& t, float p) override { setY(t, curve_.peek(p)); }
  void land(engine::Transform& t) override { setY(t, to_); }

 private:
  // Reads the position afresh on each call, so x and z changed by other code meanwhile are kept.
  // land() comes through here too: a snapped move to 2.4 ends on 2.
  void setY(engine::Transform& t, float y) const {
    engine::Vec3 position = t.position();
    position.y = snapped(y, snap_);
    t.setPosition(position);
  }
  float to_;
  bool snap_;
  tweeny::tween<float> curve_;
};

class ScaleTo : public Tween {
 public:
  explicit ScaleTo(float to) : to_(to) {}
  void begin(engine::Transform& t, engine::Random&) override {
    // Each axis starts from its own value, so an uneven scale such as (1, 2, 4) evens out as the
    // three arrive at to_ together.
    const engine::Vec3 from = t.localScale();
    curve_ = tweeny::from(from.x, from.y, from.z).to(to_, to_, to_).during(kCurveSteps);
    applyEase(curve_, ease);
  }
  void apply(engine::Transform& t, float p) override {
    const auto s = curve_.peek(p);
    t.setLocalScale({s[0], s[1], s[2]});
  }
  void land(engine::Transform& t) override { t.setLocalScale(engine::Vec3(to_)); }

 private:
  float to_;
  tweeny::tween<float, float, float> curve_;
};

// Swings out to `vibration` points in turn and back to the origin: each swing heads roughly back
// across the origin (turned by up to `randomness` degrees), shrinking towards the end with fadeOut.
class ShakePosition : public Tween {
 public:
  explicit ShakePosition(const ShakeSettings& s) : shake_(s) {}
  void begin(engine::Transform& t, engine::Random& random) override {
    origin_ = t.localPosition();
    curve_ = unitCurve(ease);
    // At least one swing, so points_ always gets two entries and the `size() - 2` in apply()
    // cannot wrap. A vibration of 0 or 1 leaves just the two zero points, and the object stays
    // put.
    const int swings = std::max(1, shake_.vibration);
    points_.assign(1, engine::Vec3(0));
    engine::Vec3 direction = randomDirection(random);
    for (int k = 1; k < swings; ++k) {
      // With 10 swings and strength 1, the offsets shrink from 0.9 at k = 1 to 0.1 at k = 9.
      const float fade = shake_.fadeOut ? static_cast<float>(swings - k) / static_cast<float>(swings) : 1.0f;
      points_.push_back(direction * (shake_.strength * fade));
      direction = turnedBack(direction, random);
    }
    points_.push_back(engine::Vec3(0));  // the last swing comes home
  }
  void apply(engine::Transform& t, float p) override {
    // Ten swings make 11 points and so 10 legs: an eased share of 0.25 gives 2.5, halfway between
    // points 2 and 3. The cap on k keeps k + 1 inside the list when the share reaches 1 or
    // overshoots it.
    const float along = curve_.peek(p) * static_cast<float>(points_.size() - 1);
    const auto k = std::min(static_cast<std::size_t>(along), points_.size() - 2);
    const engine::Vec3 offset = glm::mix(points_[k], points_[k + 1], along - static_cast<float>(k));
    t.setLocalPosition(snapped(origin_ + offset, shake_.snap));
  }
  void land(engine::Transform& t) override { t.setLocalPosition(origin_); }

 private:
  // An even z and an even angle together spread the directions evenly over the sphere. The max()
  // keeps a rounding error from giving sqrt a negative number.
  static engine::Vec3 randomDirection(engine::Random& random) {
    const float z = random.range(-1.0f, 1.0f);
    const float angle = random.range(0.0f, 2.0f * glm::pi<float>());
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
  }
  // Expects a unit vector, which both randomDirection() and this method return. It tilts the
  // opposite direction by a random angle around a random axis square to it; with a randomness of 0
  // the shake stays on one line.
  engine::Vec3 turnedBack(engine::Vec3 previous, engine::Random& random) const {
    const engine::Vec3 back = -previous;
    // A cross product with a nearly parallel vector has almost no length to normalize, so a steep
    // direction takes the other helper.
    const engine::Vec3 helper = std::fabs(back.y) < 0.9f ? engine::axes::up : engine::axes::right;
    const engine::Vec3 across = glm::normalize(glm::cross(back, helper));
    const engine::Quat spin = glm::angleAxis(random.range(0.0f, 2.0f * glm::pi<float>()), back);
    const float tilt = glm::radians(random.range(-shake_.randomness, shake_.randomness));
    return glm::normalize(glm::angleAxis(tilt, spin * across) * back);
  }

  ShakeSettings shake_;
  engine::Vec3 origin_{0};
  std::vector<engine::Vec3> points_;
  tweeny::tween<float> curve_;
};

}  // namespace

Tweener::Tweener(engine::Engine& engine) : engine_(engine) {}
// Defined here because deleting the list's entries needs the complete Tween type.
Tweener::~Tweener() = default;

Tweener& Tweener::of(engine::Engine& engine) { return engine.service<Tweener>(); }

// Negative delays and durations count as 0. A tween of duration 0 still waits for advance() to
// report it due, so its callback does not run inside this call.
TweenId Tweener::add(std::unique_ptr<Tween> tween, engine::GameObject& target, double duration,
                     TweenSettings settings, Ease defaultEase) {
  Tween& t = *tween;
  t.id = nextId_++;
  t.target.reset(&target);
  t.startsAt = engine_.time() + std::max(0.0, settings.delay);
  t.duration = std::max(0.0, duration);
  t.ease = settings.ease.value_or(defaultEase);
  t.onComplete = std::move(settings.onComplete);
  // Without a delay the start values are taken now, not on the next step; a delayed tween takes
  // them in advance() once its wait is over.
  if (settings.delay <= 0) {
    t.begin(target.transform(), engine_.random());
    t.begun = true;
  }
  tweens_.push_back(std::move(tween));
  return t.id;
}

TweenId Tweener::shakePosition(engine::GameObject& target, const ShakeSettings& shake, TweenSettings settings) {
  return add(std::make_unique<ShakePosition>(shake), target, shake.duration, std::move(settings), kDefaultShakeEase);
}

TweenId Tweener::rotateLocal(engine::GameObject& target, engine::Vec3 eulerDegrees, double duration,
                             TweenSettings settings) {
  return add(std::make_unique<RotateLocal>(engine::quatFromEuler(eulerDegrees)), target, duration,
             std::move(settings), kDefaultEase);
}

TweenId Tweener::moveY(engine::GameObject& target, float worldY, double duration, bool snap, TweenSettings settings) {
  return add(std::make_unique<MoveY>(worldY, snap), target, duration, std::move(settings), kDefaultEase);
}

TweenId Tweener::scaleTo(engine::GameObject& target, float scale, double duration, TweenSettings settings) {
  return add(std::make_unique<ScaleTo>(scale), target, duration, std::move(settings), kDefaultEase);
}

// False covers three cases: the object is gone, the delay is still running, or the tween is under
// way. For a lost object it sets `ended` itself, so finish() and the callback are skipped.
bool Tweener::advance(Tween& t) {
  engine::GameObject* object = t.target.get();
  if (!object) {  // destroyed with its scene or on its own: nothing left to move
    t.ended = true;
    return false;
  }
  const double now = engine_.time();
  if (now + kTimeEpsilon < t.startsAt) return false;
  if (!t.begun) {
    t.begin(object->transform(), engine_.random());
    t.begun = true;
  }
  // Checked before apply(), so a long frame goes straight to the end value and a duration of 0
  // never reaches the division below.
  if (now + kTimeEpsilon >= t.startsAt + t.duration) return true;
  // A tween of 2 s that started at 3 has a progress of 0.25 at time 3.5.
  t.apply(object->transform(), static_cast<float>((now - t.startsAt) / t.duration));
  return false;
}

void Tweener::finish(Tween& t) {
  // Set before the callback runs, so a kill() from inside it passes over this tween instead of
  // finishing it again.
  t.ended = true;
  if (engine::GameObject* object = t.target.get()) {
    // kill() can complete a tween that is still waiting. A shake lands on the origin it recorded
    // in begin(), so without this it would jump to zero.
    if (!t.begun) t.begin(object->transform(), engine_.random());
    t.land(object->transform());
  }
  if (!t.onComplete) return;
  // A callback's exception is logged here so that the remaining tweens still get their step.
  try {
    t.onComplete();
  } catch (const std::exception& e) {
    engine_.log().error(std::string("tween on-complete callback failed: ") + e.what());
  }
}

void Tweener::frame() {
  // By index: an on-complete callback may start further tweens.
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    // The Tween lives on the heap, so this reference holds even if a callback's new tween makes
    // the vector reallocate.
    Tween& t = *tweens_[i];
    if (!t.ended && advance(t)) finish(t);
  }
  // Erasing inside the loop would shift the indexes and could destroy a tween whose callback is
  // still running.
  compact();
}

void Tweener::compact() {
  std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return t->ended; });
}

// Tweens still in their delay are ended and counted too. The size is read again on each turn, so
// with `complete` a tween that a callback starts on the same object is also ended.
int Tweener::kill(const engine::GameObject& target, bool complete) {
  int ended = 0;
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    Tween& t = *tweens_[i];
    if (t.ended || t.target.get() != &target) continue;
    ++ended;
    if (complete)
      finish(t);
    else
      t.ended = true;
  }
  return ended;  // the list is compacted on the next step, so a callback may kill safely
}

bool Tweener::isTweening(const engine::GameObject& target) const {
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [&](const auto& t) { return !t->ended && t->target.get() == &target; });
}

// Ids count up from 1 and are not reused, so the id of an ended tween does not match a later one.
bool Tweener::isActive(TweenId id) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const auto& t) { return !t->ended && t->id == id; });
}

// Not simply size(), since ended entries stay in the list until compact() runs. Tweens waiting out
// a delay count as active.
std::size_t Tweener::activeCount() const {
  return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->ended; }));
}

}  // namespace tween
