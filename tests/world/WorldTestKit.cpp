/*
 * Builds JSON text for scene objects and records what physics callbacks report, so a test can load
 * a scene, tick the engine and then compare plain strings. The floor, box and player builders each
 * attach a ContactProbe, whose callbacks append to one process-wide journal. Walker drives the
 * player's controller from its own per-frame update.
 */
#include "WorldTestKit.h"

#include <stdexcept>

#include "engine/EngineTypes.h"
#include "engine/world/CharacterController.h"

namespace worldtest {

// The list outlives each engine and scene, so lines stay until drainJournal takes them.
std::vector<std::string>& journal() {
  static std::vector<std::string> lines;
  return lines;
}

std::vector<std::string> drainJournal() { return std::exchange(journal(), {}); }

void ContactProbe::note(const std::string& what, engine::Collider& other) {
  journal().push_back(gameObject().name() + " " + what + " " + other.gameObject().name());
}

// The impact is kept on the probe as well as in the journal, so draining the journal leaves
// `impacts` intact.
void ContactProbe::onCollisionEnter(const engine::Collision& c) {
  journal().push_back(gameObject().name() + " collision " + c.gameObject().name());
  impacts.push_back({c.gameObject().name(), c.point, c.normal, c.relativeVelocity, c.relativeSpeed});
}

void Walker::reflect(engine::TypeBuilder<Walker>& t) { t.field("velocity", &Walker::velocity); }

void Walker::update() {
  // Velocity is per second: 1.5 at a 1/60 s frame moves 0.025. Without a controller on the object,
  // nothing happens.
  if (auto* controller = getComponent<engine::CharacterController>())
    controller->Move(velocity * static_cast<float>(engine().deltaTime()));
}

namespace {
std::string vec(engine::Vec3 v) {
  return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
}
}  // namespace

// One unit thick and centred at y = -0.5, the box has its top at y = 0.
std::string floorObject(int id, float halfSize, bool walkable) {
  return R"({"id": )" + std::to_string(id) + R"(, "name": "Floor", "position": [0, -0.5, 0], "components": [
    {"type": "BoxCollider", "fields": {"size": )" +
         vec({2 * halfSize, 1, 2 * halfSize}) + R"(, "walkable": )" + (walkable ? "true" : "false") + R"(}},
    {"type": "ContactProbe"}]})";
}

// Both extra strings are spliced in after an existing entry, so a non-empty one must begin with a
// comma.
std::string boxObject(int id, const std::string& name, engine::Vec3 position, engine::Vec3 size,
                      const std::string& extraFields, const std::string& moreComponents) {
  return R"({"id": )" + std::to_string(id) + R"(, "name": ")" + name + R"(", "position": )" + vec(position) +
         R"(, "components": [{"type": "BoxCollider", "fields": {"size": )" + vec(size) + extraFields +
         R"(}}, {"type": "ContactProbe"})" + moreComponents + "]}";
}

std::string playerObject(int id, engine::Vec3 position, engine::Vec3 velocity) {
  // A centre of 0.9, half the height, puts the object's position at the capsule's feet.
  return R"({"id": )" + std::to_string(id) + R"(, "name": "Player", "tag": "Player", "position": )" + vec(position) +
         R"(, "components": [
    {"type": "CharacterController", "fields": {"radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]}},
    {"type": "Walker", "fields": {"velocity": )" +
         vec(velocity) + R"(}},
    {"type": "ContactProbe"}]})";
}

engine::GameObject& object(engine::Engine& game, const std::string& path) {
  engine::GameObject* o = game.findByPath(path);
  if (!o) throw std::runtime_error("no object " + path);
  return *o;
}

std::vector<std::string> linesOf(const std::vector<std::string>& lines, const std::string& who) {
  std::vector<std::string> out;
  // The added space keeps "Box" from matching a line of "Box2".
  for (const std::string& line : lines)
    if (line.rfind(who + " ", 0) == 0) out.push_back(line);
  return out;
}

}  // namespace worldtest

namespace worldtest {
TORVANE_DEFINE_TYPE(ContactProbe)
TORVANE_DEFINE_TYPE(Walker)
}  // namespace worldtest

namespace torvanetest {
void registerTypes() {
  engine::registerEngineTypes(engine::TypeRegistry::instance());
  engine::registerWorldTypes(engine::TypeRegistry::instance());
  engine::TypeRegistry::instance().add<worldtest::ContactProbe>();
  engine::TypeRegistry::instance().add<worldtest::Walker>();
}
}  // namespace torvanetest
