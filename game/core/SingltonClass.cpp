#include "core/SingltonClass.h"

#include "core/SaveLoadManager.h"
#include "core/Session.h"
#include "engine/Engine.h"

namespace torvane {

engine::Ref<SingltonClass>& SingltonClass::Instance() { return Session::current().progressHolder; }

void SingltonClass::awake() {
  engine::Ref<SingltonClass>& holder = Session::of(engine()).progressHolder;
  if (!holder) {
    holder.reset(this);
    gameObject().dontDestroyOnLoad();
  }
  SaveLoadManager::RemoveStaleTemporaries();
  data = std::make_shared<GameData>();
  SaveLoadManager::SaveDefualtData(*data);
  // A file that cannot be read leaves the initial record in place; the file itself has been set
  // aside (or, when it could not be, is never written over in this run).
  if (auto loaded = SaveLoadManager::LoadData()) data = std::move(loaded);
}

// The record is runtime state: read from the save file, never set in a scene.
void SingltonClass::reflect(engine::TypeBuilder<SingltonClass>& t) { t.state("data", &SingltonClass::data); }

TORVANE_DEFINE_TYPE(SingltonClass)

}  // namespace torvane
