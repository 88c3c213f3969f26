// The generic graph reader on streams of the reference serializer, and read-then-write identity.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "TestSupport.h"
#include "nrbf/Reader.h"
#include "nrbf/Writer.h"

namespace torvane::nrbftest {
namespace {

namespace nrbf = torvane::nrbf;
using nrbf::Primitive;
using nrbf::Value;

// The reference points into the result, so the result must outlive it and must have succeeded.
const nrbf::Graph& graphOf(const nrbf::Result<nrbf::ReadGraph>& read) { return read->graph; }

// Names and values run in parallel, so the index found in the metadata also selects the value. An
// unknown name fails the test and then falls back to index 0, because a function that returns a
// value cannot use ASSERT.
const Value& member(const nrbf::Graph& graph, const nrbf::Object& object, std::string_view name) {
  const nrbf::ClassObject* c = object.asClass();
  EXPECT_NE(c, nullptr);
  const auto index = c->metadata->memberIndex(name);
  EXPECT_TRUE(index) << name;
  return c->members.at(index.value_or(0));
}

// T must be exactly the stored alternative, as nothing is converted: asking for int32_t where the
// stream held an Int16 fails the test and yields T{}. That way each check also proves the type
// that was read.
template <typename T>
T primitive(const Value& value) {
  const auto* p = std::get_if<Primitive>(&value);
  EXPECT_NE(p, nullptr);
  const T* t = p ? std::get_if<T>(p) : nullptr;
  EXPECT_NE(t, nullptr);
  return t ? *t : T{};
}

// Follows a reference to the object it names. A null or a primitive makes std::get throw, so
// callers test for null first where one is possible.
const nrbf::Object& target(const nrbf::Graph& graph, const Value& value) {
  const auto& reference = std::get<nrbf::Reference>(value);
  const nrbf::Object* object = graph.find(reference.id);
  EXPECT_NE(object, nullptr) << reference.id;
  return *object;
}

// The member types of every class in a typed stream: what a receiver knows of those classes.
nrbf::MemberTypeResolver resolverFrom(const nrbf::Graph& typed) {
  // Keyed by class name alone; if a name occurs more than once, the types of the last object win.
  std::map<std::string, std::vector<nrbf::MemberType>, std::less<>> known;
  for (const nrbf::Object& object : typed.objects()) {
    if (const auto* c = object.asClass()) known[c->metadata->name] = c->metadata->memberTypes;
  }
  // The map is captured by value, so the resolver stays usable after this function has returned
  // and the typed graph is gone. A class it has not seen gives nullopt, which leaves the reader
  // without types for it.
  return [known](const nrbf::ClassMetadata& metadata, std::string_view) -> std::optional<std::vector<nrbf::MemberType>> {
    auto it = known.find(metadata.name);
    if (it == known.end()) return std::nullopt;
    return it->second;
  };
}

TEST(NrbfReader, ReadsEveryKindOfValueTheReferenceWrites) {
  const auto read = nrbf::read(loadFixture("kinds"));
  ASSERT_TRUE(read) << read.error().describe();
  const nrbf::Graph& g = graphOf(read);
  const nrbf::Object& root = *g.root();
  ASSERT_EQ(root.asClass()->metadata->name, "Kinds");
  ASSERT_EQ(g.libraries().size(), 1u);
  EXPECT_EQ(g.libraries()[0].name, kGameDataLibraryName);

  EXPECT_EQ(primitive<bool>(member(g, root, "b")), true);
  EXPECT_EQ(primitive<std::uint8_t>(member(g, root, "u8")), 200);
  // One UTF-16 code unit is compared, not its UTF-8 bytes.
  EXPECT_EQ(primitive<nrbf::Char>(member(g, root, "c")).unit, u'\u20ac');
  // The decimal is kept as text, so no rounding through a floating-point type can creep in.
  EXPECT_EQ(primitive<nrbf::Decimal>(member(g, root, "m")).text, "-12.5");
  EXPECT_EQ(primitive<double>(member(g, root, "d")), 1.5);
  EXPECT_EQ(primitive<std::int16_t>(member(g, root, "i16")), -2);
  EXPECT_EQ(primitive<std::int32_t>(member(g, root, "i32")), -3);
  // The extreme values here and below would expose a wrong width or a signed type in place of an
  // unsigned one.
  EXPECT_EQ(primitive<std::int64_t>(member(g, root, "i64")), INT64_MIN);
  EXPECT_EQ(primitive<std::int8_t>(member(g, root, "i8")), -4);
  EXPECT_EQ(primitive<float>(member(g, root, "f")), 2.25f);
  // A tick is 100 nanoseconds, so this is one second.
  EXPECT_EQ(primitive<nrbf::TimeSpan>(member(g, root, "ts")).ticks, 10'000'000);
  const auto dt = primitive<nrbf::DateTime>(member(g, root, "dt"));
  // The format packs the kind into the top two bits of the same 64-bit word, so ticks() has to
  // leave those bits out.
  EXPECT_EQ(dt.ticks(), 637135310450000000);
  EXPECT_EQ(dt.kind(), 1);  // UTC
  EXPECT_EQ(primitive<std::uint16_t>(member(g, root, "u16")), 65535);
  EXPECT_EQ(primitive<std::uint32_t>(member(g, root, "u32")), 4000000000u);
  EXPECT_EQ(primitive<std::uint64_t>(member(g, root, "u64")), UINT64_MAX);

  // One string written in place, then referred to; a null string.
  const auto& s = std::get<nrbf::Reference>(member(g, root, "s"));
  const auto& s2 = std::get<nrbf::Reference>(member(g, root, "s2"));
  // Both members share one id; only the flag tells which of them carried the record. The writer
  // needs that to put the string back in the same place.
  EXPECT_TRUE(s.inlineRecord);
  EXPECT_FALSE(s2.inlineRecord);
  EXPECT_EQ(s.id, s2.id);
  // The accented letter takes two bytes in UTF-8, so five characters become six bytes.
  EXPECT_EQ(target(g, s).asString()->value, "h\xC3\xA9llo");
  EXPECT_TRUE(std::holds_alternative<nrbf::Null>(member(g, root, "nul")));
  // A boxed number in an Object member comes back as the primitive itself, with no object to
  // follow.
  EXPECT_EQ(primitive<std::int32_t>(member(g, root, "boxed")), 42);
  EXPECT_EQ(primitive<double>(member(g, root, "boxedD")), 3.0);

  const nrbf::ArrayObject& ints = *target(g, member(g, root, "ints")).asArray();
  EXPECT_EQ(ints.record, nrbf::ArrayRecord::SinglePrimitive);
  // The literals are int, so the comparison also requires each element to be an Int32.
  EXPECT_EQ(ints.elements, (std::vector<Value>{Primitive{1}, Primitive{2}, Primitive{3}}));

  const nrbf::ArrayObject& strs = *target(g, member(g, root, "strs")).asArray();
  EXPECT_EQ(strs.record, nrbf::ArrayRecord::SingleString);
  // A run of nulls is spread out to one element each, which keeps "b" at index 3.
  ASSERT_EQ(strs.elements.size(), 4u);
  EXPECT_EQ(target(g, strs.elements[0]).asString()->value, "a");
  EXPECT_TRUE(std::holds_alternative<nrbf::Null>(strs.elements[1]));
  EXPECT_TRUE(std::holds_alternative<nrbf::Null>(strs.elements[2]));
  EXPECT_EQ(target(g, strs.elements[3]).asString()->value, "b");

  const nrbf::ArrayObject& objs = *target(g, member(g, root, "objs")).asArray();
  EXPECT_EQ(objs.record, nrbf::ArrayRecord::SingleObject);
  ASSERT_EQ(objs.elements.size(), 5u);
  EXPECT_EQ(primitive<std::int32_t>(objs.elements[0]), 1);
  EXPECT_EQ(target(g, objs.elements[1]).asString()->value, "x");
  EXPECT_TRUE(std::holds_alternative<nrbf::Null>(objs.elements[2]));
  // The array element and the member s name the same string object, so identity holds across
  // containers.
  EXPECT_EQ(std::get<nrbf::Reference>(objs.elements[3]).id, s.id);
  const nrbf::Object& boxedPt = target(g, objs.elements[4]);
  EXPECT_EQ(boxedPt.asClass()->metadata->name, "Pt");

  // A struct: written in place, with a negative id; the boxed one reuses its metadata.
  const nrbf::Object& pt = target(g, member(g, root, "pt"));
  EXPECT_LT(pt.id, 0);
  EXPECT_EQ(boxedPt.asClass()->metadataId, pt.id);
  EXPECT_EQ(primitive<std::int32_t>(member(g, pt, "x")), 5);
  EXPECT_EQ(primitive<std::int16_t>(member(g, pt, "y")), 6);

  const nrbf::Object& list = target(g, member(g, root, "list"));
  EXPECT_FALSE(list.asClass()->metadata->libraryId);  // a system class
  // A list's backing array may be longer than its content. _size gives the number in use, so only
  // the first two items are checked.
  EXPECT_EQ(primitive<std::int32_t>(member(g, list, "_size")), 2);
  const nrbf::ArrayObject& items = *target(g, member(g, list, "_items")).asArray();
  EXPECT_EQ(primitive<std::int32_t>(items.elements[0]), 7);
  EXPECT_EQ(primitive<std::int32_t>(items.elements[1]), 8);

  const nrbf::ArrayObject& grid = *target(g, member(g, root, "grid")).asArray();
  EXPECT_EQ(grid.arrayType, nrbf::BinaryArrayType::Rectangular);
  EXPECT_EQ(grid.lengths, (std::vector<std::int32_t>{2, 3}));
  // Elements of a rectangular array lie flat with the last index running fastest: 2 times 3 gives
  // six, and index 5 is row 1, column 2 (1 * 3 + 2).
  ASSERT_EQ(grid.elements.size(), 6u);
  EXPECT_EQ(primitive<std::int32_t>(grid.elements[5]), 9);

  const nrbf::ArrayObject& jag = *target(g, member(g, root, "jag")).asArray();
  EXPECT_EQ(jag.arrayType, nrbf::BinaryArrayType::Jagged);
  // Each element is an array of its own, so it is held as a reference or a null, never as a
  // number.
  EXPECT_EQ(jag.elementType.binaryType, nrbf::BinaryType::PrimitiveArray);
  EXPECT_EQ(primitive<std::int32_t>(target(g, jag.elements[0]).asArray()->elements[0]), 1);
  EXPECT_TRUE(std::holds_alternative<nrbf::Null>(jag.elements[1]));
}

TEST(NrbfReader, ClassesWithoutMemberTypesNeedTheReceiversKnowledge) {
  const auto typed = nrbf::read(loadFixture("kinds"));
  ASSERT_TRUE(typed);
  const Bytes untyped = loadFixture("kinds_untyped");

  // Without the types the reader cannot know how many bytes a member takes, so it must stop with
  // an error instead of guessing.
  const auto unknown = nrbf::read(untyped);
  ASSERT_FALSE(unknown);
  EXPECT_EQ(unknown.error().offset, 85u);
  EXPECT_THAT(unknown.error().message, testing::HasSubstr("class 'Kinds' is written without member types"));

  nrbf::ReaderOptions options;
  // The typed stream supplies the knowledge a receiving program would have of its own classes.
  options.resolveMemberTypes = resolverFrom(graphOf(typed));
  const auto known = nrbf::read(untyped, options);
  ASSERT_TRUE(known) << known.error().describe();
  const nrbf::Object& root = *graphOf(known).root();
  // The types are now known, but the metadata remembers that they were not in the stream.
  // Otherwise writing the graph back would add them and change the bytes.
  EXPECT_FALSE(root.asClass()->metadata->typesInStream);
  EXPECT_EQ(primitive<std::int64_t>(member(graphOf(known), root, "i64")), INT64_MIN);
  EXPECT_EQ(primitive<std::int32_t>(member(graphOf(known), root, "boxed")), 42);
}

TEST(NrbfReader, SharedElementsAndNullsOfTheCarArray) {
  const auto read = nrbf::read(loadFixture("shared_reference"));
  ASSERT_TRUE(read) << read.error().describe();
  const nrbf::Graph& g = graphOf(read);
  const nrbf::ArrayObject& cars = *target(g, member(g, *g.root(), "carData")).asArray();
  ASSERT_EQ(cars.elements.size(), 5u);
  // Ids are compared, not contents: two separate cars with equal values would not satisfy these
  // checks.
  const auto id = [&](std::size_t i) { return std::get<nrbf::Reference>(cars.elements[i]).id; };
  EXPECT_EQ(id(3), id(1));
  EXPECT_EQ(id(4), id(0));
  EXPECT_EQ(g.objects().size(), 2u + 3u);  // root, array, three distinct cars
  // Slot 3 is the same object as slot 1, so it shows the unlocked state set there.
  EXPECT_EQ(primitive<bool>(member(g, *g.find(id(3)), "unlocked")), true);

  const auto holes = nrbf::read(loadFixture("null_runs"));
  ASSERT_TRUE(holes) << holes.error().describe();
  const nrbf::Graph& h = graphOf(holes);
  const nrbf::ArrayObject& sparse = *target(h, member(h, *h.root(), "carData")).asArray();
  std::string pattern;
  // The runs have one, two, three and two nulls, so both a lone null and longer runs are read,
  // including one at the end of the array.
  for (const Value& e : sparse.elements) pattern += std::holds_alternative<nrbf::Null>(e) ? '.' : 'C';
  EXPECT_EQ(pattern, "C.C..C...C..");
}

std::vector<std::string> allFixtures() {
  std::vector<std::string> names;
  // A new .bin file becomes a test case without a change here. The directory is read while the
  // tests are being registered, so it must exist by then.
  for (const auto& entry : std::filesystem::directory_iterator(TORVANE_NRBF_FIXTURES)) {
    if (entry.path().extension() == ".bin") names.push_back(entry.path().stem().string());
  }
  // Directory order is unspecified; sorting keeps the order of the cases stable.
  std::sort(names.begin(), names.end());
  return names;
}

class EveryFixture : public testing::TestWithParam<std::string> {};

TEST_P(EveryFixture, WritesBackByteForByte) {
  const Bytes bytes = loadFixture(GetParam());
  nrbf::ReaderOptions options;
  if (GetParam().ends_with("untyped")) {
    // An untyped stream borrows its types from a typed one with the same classes: "untyped" from
    // "defaults", "kinds_untyped" from "kinds".
    const auto typed = nrbf::read(loadFixture(GetParam() == "untyped" ? "defaults" : "kinds"));
    ASSERT_TRUE(typed);
    options.resolveMemberTypes = resolverFrom(graphOf(typed));
  }
  const auto read = nrbf::read(bytes, options);
  ASSERT_TRUE(read) << read.error().describe();
  // Bytes left over after the end record would show up here.
  EXPECT_EQ(read->bytesRead, bytes.size());
  const auto written = nrbf::write(read->graph);
  ASSERT_TRUE(written) << written.error().describe();
  // Equality of the bytes requires the graph to keep more than values: record forms, ids, null
  // runs and places of inline records all have to survive.
  EXPECT_EQ(*written, bytes);
}

// The file stem becomes the test's name, so it may hold only letters, digits and underscores and
// must be unique.
INSTANTIATE_TEST_SUITE_P(Nrbf, EveryFixture, testing::ValuesIn(allFixtures()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace torvane::nrbftest
