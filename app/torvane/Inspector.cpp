#include "Inspector.h"

#include <imgui.h>

#include "engine/FieldCodec.h"
#include "engine/SceneSaver.h"

namespace torvane {

void Inspector::draw() {
  ImGui::SetNextWindowSize(ImVec2(420, 520), ImGuiCond_FirstUseEver);
  if (!ImGui::Begin("Inspector")) {
    ImGui::End();
    return;
  }
  ImGui::Text("Scene %s   time %.2f   scale %.1f", engine_.activeSceneName().c_str(), engine_.time(), engine_.timeScale());
  saveButton();
  ImGui::Separator();
  ImGui::BeginChild("tree", ImVec2(0, 220), true);
  for (engine::GameObject* root : engine_.rootObjects()) tree(*root);
  ImGui::EndChild();
  if (engine::GameObject* o = engine_.findByInstanceId(selected_)) details(*o);
  ImGui::End();
}

// Writes what was edited by hand back to the scene's and levels' files, and says what it wrote.
void Inspector::saveButton() {
  if (ImGui::Button("Save scene")) {
    const engine::SaveReport saved = engine::saveActiveScene(engine_);
    if (!saved.ok) saveResult_ = "Not saved: " + saved.error;
    else if (saved.written.empty()) saveResult_ = "Nothing edited to save";
    else {
      saveResult_ = "Saved";
      for (const std::string& file : saved.written) saveResult_ += " " + file;
    }
    for (const std::string& problem : saved.problems) saveResult_ += "\n" + problem;
  }
  if (!saveResult_.empty()) {
    ImGui::SameLine();
    ImGui::TextWrapped("%s", saveResult_.c_str());
  }
}

void Inspector::tree(engine::GameObject& object) {
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
  if (object.transform().childCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
  if (object.instanceId() == selected_) flags |= ImGuiTreeNodeFlags_Selected;
  if (!object.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.55f, 1));
  const bool open = ImGui::TreeNodeEx(reinterpret_cast<void*>(object.instanceId()), flags, "%s", object.name().c_str());
  if (!object.activeInHierarchy()) ImGui::PopStyleColor();
  if (ImGui::IsItemClicked()) selected_ = object.instanceId();
  if (!open) return;
  for (engine::Transform* child : object.transform().children()) tree(child->gameObject());
  ImGui::TreePop();
}

void Inspector::details(engine::GameObject& object) {
  bool active = object.activeSelf();
  if (ImGui::Checkbox(object.path().c_str(), &active)) {
    object.setActive(active);
    engine_.noteEdit(object, "active");
  }
  const engine::Vec3 p = object.transform().position();
  const engine::Vec3 r = object.transform().eulerAngles();
  ImGui::Text("tag %s   position %.2f %.2f %.2f   rotation %.0f %.0f %.0f", object.tag().c_str(), p.x, p.y, p.z, r.x,
              r.y, r.z);
  engine::PathWriter writer(engine_);
  for (auto& c : object.components()) {
    if (!ImGui::CollapsingHeader(c->type().name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
    // The scene's settings first, then the state the component keeps as it runs.
    for (const bool state : {false, true}) {
      if (state) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.6f, 0.85f, 1, 1));
      for (const engine::FieldInfo* f : c->type().allFields())
        if (f->runtime() == state)
          ImGui::TextWrapped("%s: %s", f->name.c_str(), engine::dumpJson(f->codec->write(f->address(c.get()), writer)).c_str());
      if (state) ImGui::PopStyleColor();
    }
  }
}

}  // namespace torvane
