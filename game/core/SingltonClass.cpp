#include "core/SingltonClass.h"

#include "core/GameDataJson.h"
#include "core/SaveLoadManager.h"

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

engine::Ref<SingltonClass> SingltonClass::Instance;

void SingltonClass::awake() {
  if (!Instance) {
    Instance.reset(this);
    gameObject().dontDestroyOnLoad();
  }
  SaveLoadManager::RemoveStaleTemporaries();
  data = std::make_shared<GameData>();
  SaveLoadManager::SaveDefualtData(*data);
  // A file that cannot be read leaves the initial record in place; the file itself has been set
  // aside (or, when it could not be, is never written over in this run).
  if (auto loaded = SaveLoadManager::LoadData()) data = std::move(loaded);
}

void SingltonClass::reflect(engine::TypeBuilder<SingltonClass>& t) { t.field("data", &SingltonClass::data); }

TORVANE_REGISTER(SingltonClass)

}  // namespace torvane
