/*
 * Converts the progress record to and from an NRBF stream, the .NET binary serialization format.
 * EncodeGameData() writes the records directly and toGraph() describes the same records as
 * objects, so a change to ids or order must be made in both. DecodeGameData() first tries
 * decodeCanonical(), which accepts only bytes the encoder would reproduce, and otherwise uses the
 * general reader and fromGraph(). SalvageGameData() starts with that decoder and, if it fails,
 * keeps each value that can still be read. Slots that share one CarData stay shared through both
 * directions.
 */
#include "core/GameData.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>

#include "nrbf/Reader.h"
#include "nrbf/RecordWriter.h"
#include "nrbf/Writer.h"

namespace torvane {

// The initial values come from the member initializers; then five slots, weapon 0 owned.
GameData::GameData() : carData(5) { InitializeCarNames(); }

void GameData::InitializeCarNames() {
  // Each slot gets a CarData of its own, which also ends any sharing and drops any earlier
  // ownership. An empty vector stays empty, hence the test before slot 0 is unlocked.
  for (auto& slot : carData) slot = std::make_shared<CarData>();
  if (!carData.empty()) carData[0]->unlocked = true;
}

// The initial values with an empty carData, for the decoders, which fill it in themselves.
struct GameDataDecoding {
  static GameData withoutCars() { return GameData(GameData::NoCars{}); }
};

namespace {

// Ids as the reference serializer hands them out: the root, its library, the array, then each
// distinct CarData in the order the array first names it.
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kArrayId = 3;
// Cars are numbered upward from here: the first distinct one is 4, the second 5.
constexpr std::int32_t kFirstCarId = 4;

using IntField = GameDataInt32Member;
constexpr const auto& kIntFields = kGameDataInt32Members;
// One more than the integer members, for carData; fromGraph() requires exactly this many.
constexpr std::size_t kMemberCount = std::size(kIntFields) + 1;
constexpr const char* kCarDataMember = kGameDataCarsMember;

const std::shared_ptr<const nrbf::ClassMetadata>& gameDataMetadata() {
  static const auto metadata = [] {
    auto m = std::make_shared<nrbf::ClassMetadata>();
    m->name = "GameData";
    // Name and type are pushed together because the two lists are matched by index. The order of
    // this table is also the order in which both writers put out the values.
    for (const IntField& f : kIntFields) {
      m->memberNames.emplace_back(f.name);
      m->memberTypes.push_back(nrbf::MemberType::ofPrimitive(nrbf::PrimitiveType::Int32));
    }
    m->memberNames.emplace_back(kCarDataMember);
    m->memberTypes.push_back(nrbf::MemberType::ofClass("CarData[]", kLibraryId));
    m->libraryId = kLibraryId;
    return std::shared_ptr<const nrbf::ClassMetadata>(std::move(m));
  }();
  return metadata;
}

const std::shared_ptr<const nrbf::ClassMetadata>& carDataMetadata() {
  static const auto metadata = [] {
    auto m = std::make_shared<nrbf::ClassMetadata>();
    m->name = "CarData";
    m->memberNames = {"unlocked"};
    m->memberTypes = {nrbf::MemberType::ofPrimitive(nrbf::PrimitiveType::Boolean)};
    m->libraryId = kLibraryId;
    return std::shared_ptr<const nrbf::ClassMetadata>(std::move(m));
  }();
  return metadata;
}

nrbf::Object makeObject(std::int32_t id, decltype(nrbf::Object::body) body) {
  nrbf::Object object;
  object.id = id;
  object.body = std::move(body);
  return object;
}

const nrbf::MemberType& carArrayElementType() {
  static const nrbf::MemberType type = nrbf::MemberType::ofClass("CarData", kLibraryId);
  return type;
}

// Gives each distinct CarData its id on first sight; a shared element keeps the first id.
class CarIds {
 public:
  // The slot count is the most distinct cars there can be, so the list does not reallocate while
  // it grows.
  explicit CarIds(std::size_t capacity) { distinct_.reserve(capacity); }

  // The id, and whether the car is new.
  std::pair<std::int32_t, bool> idOf(const CarData* car) {
    // An empty map means the list is still short enough to scan. With 32 distinct cars known, a
    // 33rd fails the size test, all 32 are copied into the map, and the lookup goes on below; from
    // then on only the map is searched.
    if (byPointer_.empty()) {
      for (std::size_t i = 0; i < distinct_.size(); ++i) {
        if (distinct_[i] == car) return {idAt(i), false};
      }
      if (distinct_.size() < kLinearLimit) return add(car);
      for (std::size_t i = 0; i < distinct_.size(); ++i) byPointer_.emplace(distinct_[i], idAt(i));
    }
    if (auto it = byPointer_.find(car); it != byPointer_.end()) return {it->second, false};
    auto result = add(car);
    // The map has to be kept complete once it is in use, since the list is no longer searched.
    byPointer_.emplace(car, result.first);
    return result;
  }

  // In id order.
  const std::vector<const CarData*>& distinct() const { return distinct_; }
  static std::int32_t idAt(std::size_t index) { return kFirstCarId + static_cast<std::int32_t>(index); }

 private:
  static constexpr std::size_t kLinearLimit = 32;  // beyond this a hash map beats the scan
  std::pair<std::int32_t, bool> add(const CarData* car) {
    distinct_.push_back(car);
    return {idAt(distinct_.size() - 1), true};
  }
  std::vector<const CarData*> distinct_;
  std::unordered_map<const CarData*, std::int32_t> byPointer_;
};

std::string describe(const nrbf::Object& object) {
  if (const auto* c = object.asClass()) return "an object of class '" + (c->metadata ? c->metadata->name : "") + "'";
  if (object.asArray()) return "an array";
  // What is neither a class nor an array is taken for a string, the remaining kind of object here.
  return "a string";
}

std::string describe(const nrbf::Value& value) {
  if (std::holds_alternative<nrbf::Null>(value)) return "null";
  if (const auto* p = std::get_if<nrbf::Primitive>(&value)) {
    const std::string_view type = nrbf::name(nrbf::typeOf(*p));
    // Picks the article for the error text: "an Int32" but "a Boolean".
    const bool vowel = std::string_view("AEIOU").find(type.front()) != std::string_view::npos;
    return (vowel ? "an " : "a ") + std::string(type);
  }
  return "a reference";
}

nrbf::Error errorAt(const nrbf::Object& object, std::string message) {
  // Carries the object's position in the stream, so that the error points at the place in the
  // file.
  return nrbf::Error{object.offset, std::move(message)};
}

nrbf::Result<std::shared_ptr<CarData>> carFrom(const nrbf::Graph& graph, const nrbf::Object& array,
                                               std::size_t index, const nrbf::Value& element) {
  // Follows one element from its reference to the object, its class, its single member and the
  // Boolean in it, and stops at the first mismatch. Errors are placed at the array while no object
  // has been found, and at the object afterwards.
  const std::string what = "carData[" + std::to_string(index) + "]";
  const auto* reference = std::get_if<nrbf::Reference>(&element);
  if (!reference) return errorAt(array, what + " is " + describe(element) + ", expected a CarData");
  const nrbf::Object* object = graph.find(reference->id);
  if (!object) return errorAt(array, what + " refers to object " + std::to_string(reference->id) + ", which is missing");
  const nrbf::ClassObject* car = object->asClass();
  if (!car || !car->metadata || car->metadata->name != "CarData") return errorAt(*object, what + " is " + describe(*object) + ", expected a CarData");
  const nrbf::ClassMetadata& metadata = *car->metadata;
  // The member count is tested first, which also keeps the access to the first name within range.
  if (metadata.memberNames.size() != 1 || metadata.memberNames[0] != "unlocked") {
    return errorAt(*object, what + ": a CarData record must have exactly the member 'unlocked'");
  }
  // A stream read in part (salvage) may end inside the object.
  if (car->members.empty()) return errorAt(*object, what + " is cut off before its member 'unlocked'");
  const auto* primitive = std::get_if<nrbf::Primitive>(&car->members[0]);
  // The pointer form of get_if gives null for a wrong type, so a member that is no primitive and a
  // primitive that is no Boolean reach the same error.
  const bool* unlocked = primitive ? std::get_if<bool>(primitive) : nullptr;
  if (!unlocked) return errorAt(*object, what + ".unlocked is " + describe(car->members[0]) + ", expected a Boolean");
  auto result = std::make_shared<CarData>();
  result->unlocked = *unlocked;
  return result;
}

// Fills data.carData from the array the member names; an error if it is anything else.
std::optional<nrbf::Error> readCars(const nrbf::Graph& graph, const nrbf::Object& root, const nrbf::Value& value,
                                    GameData& data) {
  const auto* reference = std::get_if<nrbf::Reference>(&value);
  if (!reference) return errorAt(root, "member 'carData' is " + describe(value) + ", expected an array of CarData");
  const nrbf::Object* object = graph.find(reference->id);
  const nrbf::ArrayObject* array = object ? object->asArray() : nullptr;
  if (!array) {
    return errorAt(object ? *object : root, "member 'carData' is " + (object ? describe(*object) : std::string("missing")) +
                                                ", expected an array of CarData");
  }
  // Two array forms can hold CarData references: an object array, and a general array whose
  // elements are neither primitives nor strings. The declared element class is not judged here,
  // because carFrom() checks each object itself.
  const bool objectElements = array->record == nrbf::ArrayRecord::SingleObject ||
                              (array->record == nrbf::ArrayRecord::Binary &&
                               array->elementType.binaryType != nrbf::BinaryType::Primitive &&
                               array->elementType.binaryType != nrbf::BinaryType::String);
  // A record without lower bounds starts at zero.
  const bool zeroBased = array->lowerBounds.empty() || array->lowerBounds[0] == 0;
  if (!objectElements || array->lengths.size() != 1 || !zeroBased) {
    return errorAt(*object, "member 'carData' must be a zero-based single-dimensional array of objects");
  }
  // Cars already built, by object id. References 4, 5, 4 give slots 0 and 2 the same CarData, so
  // encoding the record again repeats the same ids.
  std::unordered_map<std::int32_t, std::shared_ptr<CarData>> byId;
  // The slots start as null, which is why a null element can simply be passed over below.
  data.carData.assign(array->elements.size(), nullptr);
  for (std::size_t i = 0; i < array->elements.size(); ++i) {
    const nrbf::Value& element = array->elements[i];
    if (std::holds_alternative<nrbf::Null>(element)) continue;
    if (const auto* r = std::get_if<nrbf::Reference>(&element)) {
      if (auto it = byId.find(r->id); it != byId.end()) {
        data.carData[i] = it->second;
        continue;
      }
    }
    auto car = carFrom(graph, *object, i, element);
    if (!car) return car.error();
    data.carData[i] = std::move(*car);
    // std::get cannot throw here: carFrom() has succeeded, and it does so only for a reference.
    byId.emplace(std::get<nrbf::Reference>(element).id, data.carData[i]);
  }
  return std::nullopt;
}

// Member types of the two classes, for streams written without them (ClassWithMembers records).
std::optional<std::vector<nrbf::MemberType>> knownMemberTypes(const nrbf::ClassMetadata& metadata, std::string_view) {
  std::vector<nrbf::MemberType> types;
  // Types are collected in the order of the names, so that both lists keep the same indices.
  for (const std::string& member : metadata.memberNames) {
    if (metadata.name == "CarData" && member == "unlocked") {
      types.push_back(nrbf::MemberType::ofPrimitive(nrbf::PrimitiveType::Boolean));
    } else if (metadata.name == "GameData" && member == kCarDataMember) {
      types.push_back(nrbf::MemberType::ofClass("CarData[]", metadata.libraryId.value_or(0)));
    } else if (metadata.name == "GameData" &&
               std::any_of(std::begin(kIntFields), std::end(kIntFields), [&](const IntField& f) { return member == f.name; })) {
      types.push_back(nrbf::MemberType::ofPrimitive(nrbf::PrimitiveType::Int32));
    } else {
      // One unknown member leaves the whole class unresolved, because a partial list would no
      // longer match the names.
      return std::nullopt;
    }
  }
  return types;
}

}  // namespace

bool sameRecord(const GameData& a, const GameData& b) {
  for (const IntField& f : kIntFields) {
    if (a.*f.member != b.*f.member) return false;
  }
  if (a.carData.size() != b.carData.size()) return false;
  for (std::size_t i = 0; i < a.carData.size(); ++i) {
    const CarData* x = a.carData[i].get();
    const CarData* y = b.carData[i].get();
    // Both slots must be null or neither; after this test a non-null x guarantees a non-null y.
    if ((x == nullptr) != (y == nullptr)) return false;
    if (x && x->unlocked != y->unlocked) return false;
    // The same sharing: element i repeats element j in both records or in neither.
    for (std::size_t j = 0; j < i; ++j) {
      // Two slots sharing one car differ from two separate cars with equal values: the first pair
      // is encoded with ids 4 and 4, the second with 4 and 5. The null tests keep two empty slots
      // from counting as shared.
      if ((x && x == a.carData[j].get()) != (y && y == b.carData[j].get())) return false;
    }
  }
  return true;
}

nrbf::Graph toGraph(const GameData& data, std::string_view libraryName) {
  nrbf::Graph graph;
  graph.rootId = kRootId;
  graph.headerId = -1;
  graph.addLibrary({kLibraryId, std::string(libraryName)});
  // The root, the array and at most one object for each slot.
  graph.reserve(2 + data.carData.size());

  nrbf::ClassObject root{kRootId, gameDataMetadata(), {}};
  root.members.reserve(kMemberCount);
  for (const IntField& f : kIntFields) root.members.emplace_back(nrbf::Primitive{data.*f.member});
  // The array can be named before it is added, because its id is fixed.
  root.members.emplace_back(nrbf::Reference{kArrayId});
  graph.add(makeObject(kRootId, std::move(root)));

  nrbf::ArrayObject array;
  array.record = nrbf::ArrayRecord::Binary;
  array.arrayType = nrbf::BinaryArrayType::Single;
  array.lengths = {static_cast<std::int32_t>(data.carData.size())};
  array.elementType = carArrayElementType();
  array.elements.reserve(data.carData.size());
  CarIds ids(data.carData.size());
  for (const auto& car : data.carData) {
    if (car) {
      // idOf() numbers a car at its first appearance, so this walk has to finish before the car
      // records are added in id order below.
      array.elements.emplace_back(nrbf::Reference{ids.idOf(car.get()).first});
    } else {
      array.elements.emplace_back(nrbf::Null{});
    }
  }
  graph.add(makeObject(kArrayId, std::move(array)));
  for (std::size_t i = 0; i < ids.distinct().size(); ++i) {
    // The first CarData carries the class record; the others name it.
    nrbf::ClassObject record{CarIds::idAt(0), carDataMetadata(), {nrbf::Primitive{ids.distinct()[i]->unlocked}}};
    graph.add(makeObject(CarIds::idAt(i), std::move(record)));
  }
  return graph;
}

nrbf::Result<GameData> fromGraph(const nrbf::Graph& graph) {
  const nrbf::Object* root = graph.root();
  if (!root) return nrbf::Error{0, "the stream has no root object"};
  const nrbf::ClassObject* record = root->asClass();
  if (!record || !record->metadata || record->metadata->name != "GameData") {
    return errorAt(*root, "the root object is " + describe(*root) + ", not a GameData record");
  }
  const nrbf::ClassMetadata& metadata = *record->metadata;
  // The count comes first: together with the lookups below, which require each expected name, it
  // rules out additional members.
  if (metadata.memberNames.size() != kMemberCount) {
    return errorAt(*root, "a GameData record has " + std::to_string(metadata.memberNames.size()) + " members, expected " +
                              std::to_string(kMemberCount));
  }
  GameData data = GameDataDecoding::withoutCars();
  for (const IntField& f : kIntFields) {
    // Members are found by name and not by position, so a stream that lists them in another order
    // is still read.
    const auto index = metadata.memberIndex(f.name);
    if (!index) return errorAt(*root, std::string("the GameData record has no member '") + f.name + "'");
    // Indexed without a size test: the record must hold a value for each member name.
    // SalvageGameData() does test, since a partial read may end inside the record.
    const nrbf::Value& value = record->members[*index];
    const auto* primitive = std::get_if<nrbf::Primitive>(&value);
    const std::int32_t* number = primitive ? std::get_if<std::int32_t>(primitive) : nullptr;
    if (!number) return errorAt(*root, std::string("member '") + f.name + "' is " + describe(value) + ", expected an Int32");
    data.*f.member = *number;
  }
  const auto carIndex = metadata.memberIndex(kCarDataMember);
  if (!carIndex) return errorAt(*root, "the GameData record has no member 'carData'");
  if (auto error = readCars(graph, *root, record->members[*carIndex], data)) return *error;
  return data;
}

namespace {

// The records every stream repeats, written once.
template <typename Write>
std::vector<std::uint8_t> recordsOf(Write write) {
  std::vector<std::uint8_t> bytes;
  nrbf::RecordWriter records(bytes);
  write(records);
  return bytes;
}

const std::vector<std::uint8_t>& gameDataClassRecord() {
  // Class names, member names and types do not depend on the data, so these bytes are made once
  // and copied into each stream.
  static const auto bytes = recordsOf([](nrbf::RecordWriter& r) { r.classRecord(kRootId, *gameDataMetadata()); });
  return bytes;
}

const std::vector<std::uint8_t>& carDataClassRecord() {
  // The id of the first car is part of these bytes, so they fit only that car.
  static const auto bytes = recordsOf([](nrbf::RecordWriter& r) { r.classRecord(kFirstCarId, *carDataMetadata()); });
  return bytes;
}

}  // namespace

// The same records toGraph describes, written straight through, without building the graph.
void EncodeGameData(const GameData& data, std::vector<std::uint8_t>& out, std::string_view libraryName) {
  nrbf::RecordWriter records(out);
  records.header(kRootId);
  records.library(kLibraryId, libraryName);
  // The class record and the values after it form one unit: the integers must follow in the
  // table's order, then the reference to the array.
  records.bytes(gameDataClassRecord());
  for (const IntField& f : kIntFields) records.int32Value(data.*f.member);
  records.memberReference(kArrayId);
  const std::int32_t lengths[] = {static_cast<std::int32_t>(data.carData.size())};
  records.binaryArray(kArrayId, nrbf::BinaryArrayType::Single, lengths, {}, carArrayElementType());
  CarIds ids(data.carData.size());
  // Nulls are counted and written as one run when the next car or the end arrives: car, null,
  // null, car becomes a reference, a run of 2 and a reference.
  std::size_t nulls = 0;
  for (const auto& car : data.carData) {
    if (!car) {
      ++nulls;
      continue;
    }
    // exchange() hands over the count and resets it in one step, so that a run is not written
    // again before the next car.
    records.nullRun(std::exchange(nulls, 0));
    records.memberReference(ids.idOf(car.get()).first);
  }
  // Slots that are null at the end have no car after them to trigger the write.
  records.nullRun(nulls);
  for (std::size_t i = 0; i < ids.distinct().size(); ++i) {
    // The first car carries the class description; each later one gives its own id and points back
    // to id 4 for it.
    if (i == 0) {
      records.bytes(carDataClassRecord());
    } else {
      records.classWithId(CarIds::idAt(i), CarIds::idAt(0));
    }
    records.booleanValue(ids.distinct()[i]->unlocked);
  }
  records.messageEnd();
}

std::vector<std::uint8_t> EncodeGameData(const GameData& data, std::string_view libraryName) {
  std::vector<std::uint8_t> out;
  EncodeGameData(data, out, libraryName);
  return out;
}

const nrbf::ReaderOptions& GameDataReaderOptions() {
  static const nrbf::ReaderOptions options = [] {
    nrbf::ReaderOptions o;
    // Bytes after the end record are accepted here, and decodeCanonical() likewise compares only
    // as far as it has read.
    o.allowTrailingBytes = true;
    // Supplies the member types when a stream's class record leaves them out; without them the
    // reader could not tell how to read the values.
    o.resolveMemberTypes = knownMemberTypes;
    return o;
  }();
  return options;
}

namespace {

// Sizes of the fixed parts of a stream as EncodeGameData writes it.
struct CanonicalLayout {
  std::size_t headerAndLibraryTag;  // header record, then the library record up to its name
  std::size_t gameDataRecord;       // GameData's class record, before its values
  std::size_t arrayUpToLength;      // the member reference to the array, the array record to its length
  std::size_t arrayAfterLength;     // the rest of the array record: element type
  std::size_t firstCarRecord;       // the first CarData's class record, before its value
  std::size_t otherCarRecord;       // a ClassWithId, before its value
};

const CanonicalLayout& canonicalLayout() {
  static const CanonicalLayout layout = [] {
    std::vector<std::uint8_t> scratch;
    nrbf::RecordWriter records(scratch);
    // Sizes are taken from what RecordWriter really puts out, so these lengths follow the writer
    // if its records change.
    const auto measure = [&](auto write) {
      const std::size_t before = scratch.size();
      write();
      return scratch.size() - before;
    };
    CanonicalLayout l{};
    // After the header come the library record's type byte and its four-byte id; the name that
    // follows varies in length and is read separately.
    l.headerAndLibraryTag = measure([&] { records.header(kRootId); }) + 1 + 4;
    l.gameDataRecord = measure([&] { records.classRecord(kRootId, *gameDataMetadata()); });
    const std::int32_t lengths[] = {0};
    const std::size_t array = measure([&] {
      records.binaryArray(kArrayId, nrbf::BinaryArrayType::Single, lengths, {}, carArrayElementType());
    });
    // The sum is 15: five bytes for the reference and ten for the start of the array record.
    l.arrayUpToLength = 5 + 1 + 4 + 1 + 4;  // MemberReference; record type, id, array type, rank
    // Removes the ten bytes before the length and the four of the length itself, which leaves the
    // element type. The measured length of 0 serves for any count, as the field has a fixed width.
    l.arrayAfterLength = array - (l.arrayUpToLength - 5) - 4;
    l.firstCarRecord = measure([&] { records.classRecord(kFirstCarId, *carDataMetadata()); });
    // Only the size is kept, so any pair of ids would do.
    l.otherCarRecord = measure([&] { records.classWithId(kFirstCarId + 1, kFirstCarId); });
    return l;
  }();
  return layout;
}

// Walks the input without judging it; every step is bounds-checked.
class Scan {
 public:
  explicit Scan(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::size_t pos() const { return pos_; }
  bool skip(std::size_t count) {
    // Compared with what is left instead of adding to the position, so a huge count cannot
    // overflow. The position stays within the input, so the subtraction cannot wrap.
    if (count > bytes_.size() - pos_) return false;
    pos_ += count;
    return true;
  }
  std::optional<std::uint8_t> u8() {
    if (pos_ >= bytes_.size()) return std::nullopt;
    return bytes_[pos_++];
  }
  std::optional<std::int32_t> i32() {
    if (bytes_.size() - pos_ < 4) return std::nullopt;
    std::uint32_t v = 0;
    // Lowest byte first: 2C 01 00 00 gives 44 + 256 = 300.
    for (int i = 0; i < 4; ++i) v |= std::uint32_t{bytes_[pos_ + i]} << (8 * i);
    pos_ += 4;
    return static_cast<std::int32_t>(v);
  }
  std::optional<std::size_t> lengthPrefix() {
    std::size_t value = 0;
    // Seven bits a byte, lowest group first, with the high bit set while more follow: AC 02 gives
    // 44 + (2 << 7) = 300. After five bytes that all announce another, the length is refused.
    for (int shift = 0; shift < 35; shift += 7) {
      const auto byte = u8();
      if (!byte) return std::nullopt;
      value |= std::size_t{*byte & 0x7Fu} << shift;
      if ((*byte & 0x80) == 0) return value;
    }
    return std::nullopt;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

// Reads a stream laid out exactly as EncodeGameData lays it out, and nothing else. The scan itself
// is loose; what it returns has been encoded again and compared with the input byte for byte, so
// it is what the full reader would return. Anything else goes to the full reader.
std::optional<GameData> decodeCanonical(std::span<const std::uint8_t> bytes) {
  const CanonicalLayout& layout = canonicalLayout();
  Scan in(bytes);
  // The fixed parts are skipped unread; a difference in them shows up in the comparison at the
  // end.
  if (!in.skip(layout.headerAndLibraryTag)) return std::nullopt;
  const auto nameLength = in.lengthPrefix();
  const std::size_t nameStart = in.pos();
  if (!nameLength || !in.skip(*nameLength) || !in.skip(layout.gameDataRecord)) return std::nullopt;
  // Any library name is accepted, so the one in the input has to be used again when the record is
  // encoded for the comparison.
  const std::string_view libraryName(reinterpret_cast<const char*>(bytes.data() + nameStart), *nameLength);

  GameData data = GameDataDecoding::withoutCars();
  for (const IntField& f : kIntFields) {
    const auto value = in.i32();
    if (!value) return std::nullopt;
    data.*f.member = *value;
  }
  if (!in.skip(layout.arrayUpToLength)) return std::nullopt;
  const auto length = in.i32();
  // Within the full reader's element limit, so both refuse the same arrays; and each element takes
  // a byte at least, but for runs of nulls: the second bound keeps a bogus length cheap.
  if (!length || *length < 0) return std::nullopt;
  const auto claimed = static_cast<std::size_t>(*length);
  // A stream of 200 bytes may claim up to 12,800 slots here. A larger claim is only passed on to
  // the full reader, which decides about it.
  if (claimed > GameDataReaderOptions().maxElements || claimed > 64 * bytes.size()) return std::nullopt;
  if (!in.skip(layout.arrayAfterLength)) return std::nullopt;

  const auto count = static_cast<std::size_t>(*length);
  data.carData.assign(count, nullptr);
  std::vector<std::shared_ptr<CarData>> distinct;
  // The index moves inside the body, by one for a reference and by the whole run for nulls.
  for (std::size_t i = 0; i < count;) {
    const auto tag = in.u8();
    if (!tag) return std::nullopt;
    std::size_t nulls = 0;
    switch (static_cast<nrbf::RecordType>(*tag)) {
      case nrbf::RecordType::MemberReference: {
        const auto id = in.i32();
        if (!id || *id < kFirstCarId) return std::nullopt;
        // Id 4 becomes index 0, the first distinct car.
        const auto index = static_cast<std::size_t>(*id - kFirstCarId);
        // The encoder gives out ids without gaps, so a new car must have the next one: after 4 and
        // 5, id 6 adds a car, while 7 is refused by the following test.
        if (index == distinct.size()) distinct.push_back(std::make_shared<CarData>());
        if (index >= distinct.size()) return std::nullopt;
        data.carData[i++] = distinct[index];
        // Continues the loop over the slots, past the handling of nulls after the switch.
        continue;
      }
      case nrbf::RecordType::ObjectNull: nulls = 1; break;
      case nrbf::RecordType::ObjectNullMultiple256: nulls = in.u8().value_or(0); break;
      // A missing or negative count becomes 0, which the test after the switch refuses.
      case nrbf::RecordType::ObjectNullMultiple: nulls = static_cast<std::size_t>(std::max(0, in.i32().value_or(0))); break;
      default: return std::nullopt;
    }
    // A run of 0 would leave the index where it is, and a run longer than the slots left would
    // pass the end of the array.
    if (nulls == 0 || nulls > count - i) return std::nullopt;
    i += nulls;
  }
  for (std::size_t k = 0; k < distinct.size(); ++k) {
    // The car records follow in id order, and only the first has the longer class record before
    // its value.
    if (!in.skip(k == 0 ? layout.firstCarRecord : layout.otherCarRecord)) return std::nullopt;
    const auto unlocked = in.u8();
    // The encoder writes 0 or 1, so any other byte is left to the full reader.
    if (!unlocked || *unlocked > 1) return std::nullopt;
    distinct[k]->unlocked = *unlocked == 1;
  }
  // At the end of the input u8() gives no value, which compares unequal as well.
  if (in.u8() != static_cast<std::uint8_t>(nrbf::RecordType::MessageEnd)) return std::nullopt;

  thread_local std::vector<std::uint8_t> again;  // kept: decoding then allocates only the record
  again.clear();
  EncodeGameData(data, again, libraryName);
  // Equal sizes mean that the new bytes are no longer than the part already read, so the
  // comparison stays inside the input. Whatever follows that part is not compared.
  if (again.size() != in.pos() || !std::equal(again.begin(), again.end(), bytes.begin())) return std::nullopt;
  return data;
}

}  // namespace

nrbf::Result<GameData> DecodeGameData(std::span<const std::uint8_t> bytes) {
  if (auto canonical = decodeCanonical(bytes)) return std::move(*canonical);
  // Errors come from this route: a refusal by decodeCanonical() means only that the layout is
  // different, not that the stream is bad.
  auto read = nrbf::read(bytes, GameDataReaderOptions());
  if (!read) return read.error();
  return fromGraph(read->graph);
}

namespace {

// Salvage of one carData slot: the car as the file has it, or nothing when it cannot be read.
std::optional<std::shared_ptr<CarData>> salvageCar(const nrbf::Graph& graph, const nrbf::Object& array, std::size_t index,
                                                   std::unordered_map<std::int32_t, std::shared_ptr<CarData>>& byId) {
  const nrbf::Value& element = array.asArray()->elements[index];
  // A null pointer inside the result says that the file has an empty slot; an empty optional says
  // that the slot could not be read.
  if (std::holds_alternative<nrbf::Null>(element)) return std::shared_ptr<CarData>();
  const auto* reference = std::get_if<nrbf::Reference>(&element);
  if (reference) {
    if (auto it = byId.find(reference->id); it != byId.end()) return it->second;
  }
  auto car = carFrom(graph, array, index, element);
  if (!car) return std::nullopt;
  // Remembered only after a successful read, so that later slots naming the same object share this
  // car.
  if (reference) byId.emplace(reference->id, *car);
  return std::move(*car);
}

void salvageCars(const nrbf::Graph& graph, const nrbf::ClassObject& root, SalvagedGameData& out) {
  const auto index = root.metadata->memberIndex(kCarDataMember);
  // A record cut short can have fewer values than member names, so the index is tested against the
  // values really read.
  const nrbf::Value* member = index && *index < root.members.size() ? &root.members[*index] : nullptr;
  const auto* reference = member ? std::get_if<nrbf::Reference>(member) : nullptr;
  const nrbf::Object* object = reference ? graph.find(reference->id) : nullptr;
  const nrbf::ArrayObject* array = object ? object->asArray() : nullptr;
  // Returning here leaves the record's initial slots in place, and no slot is listed as recovered.
  if (!array || array->lengths.size() != 1) return;
  // The array's own length when it was read whole; else the game's five slots at least, so a
  // garbled length cannot make the recovered file huge.
  const std::size_t read = array->elements.size();
  const auto declared = static_cast<std::size_t>(std::max(0, array->lengths[0]));
  // With 5 declared and 5 read there are 5 slots. With 1,000,000 declared and 3 read, the 5
  // initial slots win; with 7 read, there are 7.
  const std::size_t slots = read == declared ? declared : std::max(read, out.data.carData.size());
  GameData initial;
  initial.carData.resize(slots);
  // Fills the slots that resize() left null, so a slot that cannot be read ends as a car not
  // owned, except for slot 0, which starts owned.
  initial.InitializeCarNames();
  out.data.carData = initial.carData;
  std::unordered_map<std::int32_t, std::shared_ptr<CarData>> byId;
  for (std::size_t i = 0; i < read; ++i) {
    if (auto car = salvageCar(graph, *object, i, byId)) {
      // The value may be null when the file itself has an empty slot; that too counts as
      // recovered.
      out.data.carData[i] = std::move(*car);
      out.recovered.push_back("carData[" + std::to_string(i) + "]");
    }
  }
}

}  // namespace

SalvagedGameData SalvageGameData(std::span<const std::uint8_t> bytes) {
  SalvagedGameData out;
  auto whole = DecodeGameData(bytes);
  if (whole) {
    out.data = std::move(whole).value();
    // A complete decode lists each member and slot, so that initialValues() then returns nothing.
    for (const IntField& f : kIntFields) out.recovered.emplace_back(f.name);
    for (std::size_t i = 0; i < out.data.carData.size(); ++i) out.recovered.push_back("carData[" + std::to_string(i) + "]");
    return out;
  }
  // Keeps the reason why the full decode failed; the partial read below does not replace it.
  out.stoppedAt = whole.error();
  const nrbf::PartialGraph partial = nrbf::readPartial(bytes, GameDataReaderOptions());
  const nrbf::Object* root = partial.graph.root();
  const nrbf::ClassObject* record = root ? root->asClass() : nullptr;
  // Without a recognizable root the result holds initial values only, and `recovered` stays empty.
  if (!record || !record->metadata || record->metadata->name != "GameData") return out;
  for (const IntField& f : kIntFields) {
    const auto index = record->metadata->memberIndex(f.name);
    // Each member is judged alone: one that is missing, not reached or of a wrong type keeps its
    // initial value, and the loop goes on to the next.
    if (!index || *index >= record->members.size()) continue;
    const auto* primitive = std::get_if<nrbf::Primitive>(&record->members[*index]);
    const std::int32_t* number = primitive ? std::get_if<std::int32_t>(primitive) : nullptr;
    if (!number) continue;
    out.data.*f.member = *number;
    out.recovered.emplace_back(f.name);
  }
  salvageCars(partial.graph, *record, out);
  return out;
}

std::vector<std::string> SalvagedGameData::initialValues() const {
  std::vector<std::string> names;
  // The answer is whatever `recovered` does not list. Names are matched as text, so "carData[2]"
  // must be spelled here exactly as the salvage code spells it.
  const auto recoveredName = [&](const std::string& name) {
    return std::find(recovered.begin(), recovered.end(), name) != recovered.end();
  };
  for (const IntField& f : kIntFields)
    if (!recoveredName(f.name)) names.emplace_back(f.name);
  // Runs over the slots of the final record, so slots added to fill up a short array are reported
  // as well.
  for (std::size_t i = 0; i < data.carData.size(); ++i) {
    const std::string name = "carData[" + std::to_string(i) + "]";
    if (!recoveredName(name)) names.push_back(name);
  }
  return names;
}

}  // namespace torvane
