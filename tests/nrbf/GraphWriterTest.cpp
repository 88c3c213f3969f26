// The writer on graphs built by hand: record forms it chooses, and graphs it refuses.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "nrbf/Reader.h"
#include "nrbf/Writer.h"

namespace torvane::nrbftest {
namespace {

namespace nrbf = torvane::nrbf;
using testing::HasSubstr;

// The parameter has the type of the body variant, so a class, string or array object can be passed
// directly.
nrbf::Object object(std::int32_t id, decltype(nrbf::Object::body) body) {
  nrbf::Object o;
  o.id = id;
  o.body = std::move(body);
  return o;
}

// A system class "Pair" with a String member and an Object member, and a string.
nrbf::Graph pairGraph() {
  auto metadata = std::make_shared<nrbf::ClassMetadata>();
  metadata->name = "Pair";
  // Names, types and the values given to the object below match by position and must stay equal in
  // number.
  metadata->memberNames = {"name", "other"};
  metadata->memberTypes = {nrbf::MemberType::of(nrbf::BinaryType::String), nrbf::MemberType::of(nrbf::BinaryType::Object)};
  nrbf::Graph g;
  g.rootId = 1;
  // The object names itself as the source of its class, so the full description is written with
  // it. Both members refer to object 2, and the flag on the first asks for the string record to be
  // written there.
  g.add(object(1, nrbf::ClassObject{1, metadata, {nrbf::Reference{2, true}, nrbf::Reference{2}}}));
  g.add(object(2, nrbf::StringObject{"shared"}));
  return g;
}

TEST(NrbfWriter, WritesAStringInPlaceOnceAndRefersToItAfterwards) {
  const auto bytes = nrbf::write(pairGraph());
  ASSERT_TRUE(bytes) << bytes.error().describe();
  // In order: the header with root id 1, the class description, the string in full as the first
  // member, a bare reference as the second, and the end record. Library id -1 and version 1.0 fill
  // out the header.
  const Bytes expected = concat({{0x00}, le32(1), le32(-1), le32(1), le32(0),
                                 {0x04}, le32(1), {4}, text("Pair"), le32(2), {4}, text("name"), {5}, text("other"),
                                 {0x01, 0x02},
                                 {0x06}, le32(2), {6}, text("shared"),
                                 {0x09}, le32(2),
                                 {0x0B}});
  EXPECT_EQ(*bytes, expected);
  const auto back = nrbf::read(*bytes);
  ASSERT_TRUE(back) << back.error().describe();
  // Two objects, not three: the second mention did not become another string.
  EXPECT_EQ(back->graph.objects().size(), 2u);
}

TEST(NrbfWriter, WritesBackArraysWithAZeroLengthBehindHugeOnes) {
  // Rank 3, lengths 2^31-1, 2^31-1, 0: no elements, though the first two alone overflow.
  const Bytes stream = concat({{0x00}, le32(1), le32(-1), le32(1), le32(0),
                               {0x07}, le32(1), {0x02}, le32(3), le32(INT32_MAX), le32(INT32_MAX), le32(0), {0x00, 0x08},
                               {0x0B}});
  const auto read = nrbf::read(stream);
  ASSERT_TRUE(read) << read.error().describe();
  // The product is zero, but multiplying from the left passes through about 2^62 first, so a size
  // limit applied to the running product would refuse this array.
  EXPECT_TRUE(read->graph.root()->asArray()->elements.empty());
  const auto written = nrbf::write(read->graph);
  ASSERT_TRUE(written) << written.error().describe();
  // With no elements to count, the lengths can only come back from the stored dimensions.
  EXPECT_EQ(*written, stream);
}

TEST(NrbfWriter, RefusesGraphsItCannotWrite) {
  struct Case {
    const char* what;
    std::function<void(nrbf::Graph&)> damage;
    const char* message;
  };
  // Returns a reference into the graph, so the cases change object 1 in place.
  const auto root = [](nrbf::Graph& g) -> nrbf::ClassObject& { return std::get<nrbf::ClassObject>(g.find(1)->body); };
  // Each case breaks one rule of an otherwise writable graph and names a part of the message
  // expected for it. In several of them the root never refers to the added object 3, so the writer
  // has to check unreferenced objects too.
  const Case cases[] = {
      {"no root", [](nrbf::Graph& g) { g.rootId = 9; }, "the root object 9 is not in the graph"},
      {"a dangling reference", [&](nrbf::Graph& g) { root(g).members[1] = nrbf::Reference{42}; },
       "reference to object 42, which is not in the graph"},
      {"a string member that is a number", [&](nrbf::Graph& g) { root(g).members[0] = nrbf::Primitive{1}; },
       "a primitive value where a string is expected"},
      {"a string member naming a class",
       [&](nrbf::Graph& g) { root(g).members[0] = nrbf::Reference{1}; }, "string member refers to object 1"},
      {"too few values", [&](nrbf::Graph& g) { root(g).members.pop_back(); }, "differ in number"},
      {"a class named before it is written",
       [&](nrbf::Graph& g) {
         // Object 3 borrows its class from object 4, which does not exist. The metadata pointer
         // itself is valid, so the check has to go by the id.
         g.add(object(3, nrbf::ClassObject{4, root(g).metadata, {nrbf::Null{}, nrbf::Null{}}}));
         root(g).members[1] = nrbf::Reference{3};
       },
       "takes its class from object 4, which is no class record written before it"},
      {"a typed member of another type",
       [](nrbf::Graph& g) {
         // The value 1 would fit an Int16, but it is held as an Int32. The stored type has to
         // match; the writer does not narrow.
         auto m = std::make_shared<nrbf::ClassMetadata>();
         m->name = "N";
         m->memberNames = {"n"};
         m->memberTypes = {nrbf::MemberType::ofPrimitive(nrbf::PrimitiveType::Int16)};
         g.add(object(3, nrbf::ClassObject{3, m, {nrbf::Primitive{std::int32_t{1}}}}));
       },
       "member 'n' of 'N' must hold a value of type Int16"},
      {"an unknown library",
       [](nrbf::Graph& g) {
         // The library id is set without adding a library to the graph, which leaves it pointing
         // at nothing.
         auto m = std::make_shared<nrbf::ClassMetadata>();
         m->name = "L";
         m->libraryId = 5;
         g.add(object(3, nrbf::ClassObject{3, m, {}}));
       },
       "library id 5 is not in the graph"},
      {"lengths that do not match the elements",
       [](nrbf::Graph& g) {
         // A length of 3 promises three elements while one is given, and a reader would run on
         // into the next record.
         nrbf::ArrayObject a;
         a.lengths = {3};
         a.elements = {nrbf::Null{}};
         g.add(object(3, std::move(a)));
       },
       "the element count is not the product of its lengths"},
      {"a null in a primitive array",
       [](nrbf::Graph& g) {
         // Primitive arrays store raw values without a record for each element, so there is no way
         // to express a null in one.
         nrbf::ArrayObject a;
         a.record = nrbf::ArrayRecord::SinglePrimitive;
         a.elementType = nrbf::MemberType::ofPrimitive(nrbf::PrimitiveType::Byte);
         a.lengths = {1};
         a.elements = {nrbf::Null{}};
         g.add(object(3, std::move(a)));
       },
       "an element of array 3 must hold a value of type Byte"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new graph with new metadata for each case, so one case's damage cannot reach the next.
    nrbf::Graph g = pairGraph();
    c.damage(g);
    const auto bytes = nrbf::write(g);
    ASSERT_FALSE(bytes);
    // Only a substring is compared, which leaves the writer free to add context around it.
    EXPECT_THAT(bytes.error().message, HasSubstr(c.message));
  }
}

}  // namespace
}  // namespace torvane::nrbftest
