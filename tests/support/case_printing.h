#pragma once
// How a parameterised test's case reads in failure messages and in the list of tests. For a struct
// with no printer of its own, gtest shows a dump of its bytes, pointers included, which differ from
// one run to the next; the suite's case structs print as their names instead. A test file takes the
// printer into the namespace of its case structs with OUTPOST_PRINT_CASES_BY_NAME(); a struct
// without a `name` member gets a PrintTo of its own beside it.
#include <ostream>
#include <string_view>

namespace outpost::testing {

template <class T>
concept NamedCase = requires(const T& c) {
    std::string_view(c.name);
};

}  // namespace outpost::testing

// Found by argument-dependent lookup, so it must stand in the case structs' own namespace.
#define OUTPOST_PRINT_CASES_BY_NAME()         \
    template <class T>                        \
    requires ::outpost::testing::NamedCase<T> \
    [[maybe_unused]] void PrintTo(const T& c, std::ostream* os) { *os << c.name; }
