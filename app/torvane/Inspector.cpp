/*
 * Draws a debug window over the running scene, rebuilt from the live objects on each call to draw.
 * A click in the tree stores an instance id, and details looks that object up again and shows its
 * placement and components. Edits are applied to the live object first and then noted with the
 * engine, and the save button hands those notes to the scene saver. One field at a time can be in
 * text editing, so the edit buffer and its error are shared by all fields.
 */
#include "Inspector.h"

#include <imgui.h>

#include <cstdio>

#include "engine/FieldCodec.h"
#include "engine/SceneSaver.h"

namespace torvane {

void Inspector::draw() {
  ImGui::SetNextWindowSize(ImVec2(420, 520), ImGuiCond_FirstUseEver);
  // Begin returns false when the window is collapsed, but ImGui still requires the matching End.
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
  // Looking the id up on each draw, instead of keeping a pointer, means a destroyed object just
  // leaves the details empty.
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
    // Problems are added whatever the outcome, so a save that wrote files can still list what it
    // left out.
    for (const std::string& problem : saved.problems) saveResult_ += "\n" + problem;
  }
  // The button is true only on the frame of the click, so the kept text is what stays visible
  // afterwards.
  if (!saveResult_.empty()) {
    ImGui::SameLine();
    ImGui::TextWrapped("%s", saveResult_.c_str());
  }
}

void Inspector::tree(engine::GameObject& object) {
  // OpenOnArrow keeps the two clicks apart: the arrow unfolds the node, the label only selects it.
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
  if (object.transform().childCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
  if (object.instanceId() == selected_) flags |= ImGuiTreeNodeFlags_Selected;
  if (!object.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.55f, 1));
  const bool open = ImGui::TreeNodeEx(reinterpret_cast<void*>(object.instanceId()), flags, "%s", object.name().c_str());
  if (!object.activeInHierarchy()) ImGui::PopStyleColor();
  // IsItemClicked refers to the last item drawn, so this must come before the children are drawn.
  // It also runs for closed nodes, which return just below.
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
  ImGui::Text("tag %s", object.tag().c_str());
  placement(object);
  engine::PathWriter writer(engine_);
  for (std::size_t k = 0; k < object.components().size(); ++k) {
    engine::Component& c = *object.components()[k];
    // The index keeps widget ids apart when an object has two components of the same type with the
    // same field names.
    ImGui::PushID(static_cast<int>(k));
    if (ImGui::CollapsingHeader(c.type().name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
      // The scene's settings first (click one to edit it), then the state the component keeps as it runs.
      for (const engine::FieldInfo* f : c.type().allFields())
        if (!f->runtime()) field(c, *f, writer);
      ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.6f, 0.85f, 1, 1));
      for (const engine::FieldInfo* f : c.type().allFields())
        if (f->runtime())
          ImGui::TextWrapped("%s: %s", f->name.c_str(), engine::dumpJson(f->codec->write(f->address(&c), writer)).c_str());
      ImGui::PopStyleColor();
    }
    ImGui::PopID();
  }
}

// The object's local placement, as its file gives it; edits are noted for "Save scene".
void Inspector::placement(engine::GameObject& object) {
  engine::Transform& t = object.transform();
  engine::Vec3 p = t.localPosition(), r = t.localEulerAngles(), s = t.localScale();
  // The widget edits three floats starting at p.x, which relies on x, y and z lying next to each
  // other in Vec3. The copy is written back only when the widget reports a change, so an untouched
  // object is neither set nor noted.
  if (ImGui::DragFloat3("position", &p.x, 0.05f)) {
    t.setLocalPosition(p);
    engine_.noteEdit(object, "position");
  }
  if (ImGui::DragFloat3("rotation", &r.x, 0.5f)) {
    t.setLocalEulerAngles(r);
    engine_.noteEdit(object, "rotation");
  }
  if (ImGui::DragFloat3("scale", &s.x, 0.01f)) {
    t.setLocalScale(s);
    engine_.noteEdit(object, "scale");
  }
}

// An authored field as JSON; clicked, it becomes a text box whose value is set on Enter.
void Inspector::field(engine::Component& c, const engine::FieldInfo& f, engine::PathWriter& writer) {
  // The component's address is part of the key, so the same field on another component does not
  // open for editing as well.
  const std::string key = std::to_string(reinterpret_cast<std::uintptr_t>(&c)) + "/" + f.name;
  const std::string value = engine::dumpJson(f.codec->write(f.address(&c), writer));
  if (editing_ != key) {
    if (ImGui::Selectable((f.name + ": " + value + "##" + f.name).c_str())) {
      editing_ = key;
      editError_.clear();
      std::snprintf(editText_, sizeof editText_, "%s", value.c_str());
    }
    return;
  }
  if (ImGui::InputText(f.name.c_str(), editText_, sizeof editText_, ImGuiInputTextFlags_EnterReturnsTrue)) {
    try {
      // Parsing and setting can both throw, so the edit is noted and the box closed only after
      // both succeed. A refused value stays in the box with its error below it.
      engine::setLiveField(engine_, c, f, engine::Json::parse(editText_));
      engine_.noteEdit(c, f.name);
      editing_.clear();
    } catch (const engine::Json::exception&) {
      editError_ = "not JSON";
    } catch (const engine::FieldError& e) {
      editError_ = e.what();
    }
  }
  if (!editError_.empty()) ImGui::TextColored(ImVec4(1, 0.4f, 0.4f, 1), "%s", editError_.c_str());
}

}  // namespace torvane
