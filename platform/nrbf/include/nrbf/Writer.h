#pragma once
// Writes a Graph as one MS-NRBF stream, in the record forms the .NET BinaryFormatter uses.
//
// Layout: the header, then, in the graph's order, every object that no inline reference names. An
// object named by an inline reference is written in that place (the first such place, if several);
// every other reference is a MemberReference. The records of a graph read from a stream thus come
// out in the stream's order. A class object whose metadataId is its own
// id gets a full class record (with or without member types, system or not, as its metadata says),
// any other a ClassWithId. A library record goes right before the first record that needs it.
// Runs of null elements: ObjectNull for one, ObjectNullMultiple256 up to 255, else ObjectNullMultiple.

#include <cstdint>
#include <vector>

#include "nrbf/Graph.h"
#include "nrbf/Result.h"

namespace torvane::nrbf {

struct WriterOptions {
  std::size_t maxDepth = 64;  // deepest chain of nested records
};

// Appends the stream to `out`. On error `out` holds a partial stream; the error's offset is where
// in it the faulty record would go.
Result<std::monostate> writeTo(const Graph& graph, std::vector<std::uint8_t>& out,
                               const WriterOptions& options = {});

Result<std::vector<std::uint8_t>> write(const Graph& graph, const WriterOptions& options = {});

}  // namespace torvane::nrbf
