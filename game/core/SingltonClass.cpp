#include "core/SingltonClass.h"

#include "core/GameDataJson.h"
#include "core/SaveLoadManager.h"
#include "core/Session.h"

namespace engine {

// The record as a field, so that the driver and the inspector can read and change it.
template <>
struct Codec<std::shared_ptr<torvane::GameData>> {
  struct Impl : FieldCodec {
    std::string kind() const override { return "progress record"; }
    void read(const Json& v, void* f, ReadContext&) const override {
      auto& data = *static_cast<std::shared_ptr<torvane::GameData>*>(f);
      if (!data) data = std::make_shared<torvane::GameData>();
      if (auto problem = torvane::gameDataFromJson(v, *data)) throw FieldError(*problem);
    }
    Json write(const void* f, WriteContext&) const override {
      const auto& data = *static_cast<const std::shared_ptr<torvane::GameData>*>(f);
      return data ? torvane::gameDataToJson(*data) : Json(nullptr);
    }
  };
  static const FieldCodec& get() {
    static const Impl impl;
    return impl;
  }
};

}  // namespace engine

namespace torvane {

engine::Ref<SingltonClass>& SingltonClass::Instance() { return Session::current().progressHolder; }

void SingltonClass::awake() {
  engine::Ref<SingltonClass>& holder = Session::of(engine()).progressHolder;
  if (!holder) {
    holder.reset(this);
    gameObject().dontDestroyOnLoad();
  }
  data = std::make_shared<GameData>();
  SaveLoadManager::SaveDefualtData(*data);
  // An unreadable file leaves the initial record in place; the next save replaces the file.
  if (auto loaded = SaveLoadManager::LoadData()) data = std::move(loaded);
}

void SingltonClass::reflect(engine::TypeBuilder<SingltonClass>& t) { t.field("data", &SingltonClass::data); }

TORVANE_DEFINE_TYPE(SingltonClass)

}  // namespace torvane
