// The fixed-capacity stacks of the expression language. A push beyond the capacity or a pop from an
// empty stack is refused and reported, so a long or corrupt expression fails instead of overrunning.
#pragma once

#include <array>
#include <cstdint>

#include "engine/expr/expr_codes.h"

template <typename T>
struct BoundedStack {
    static constexpr std::int32_t capacity = ExpressionStackCapacity;
    std::int32_t count = 0;
    std::array<T, capacity> items;

    [[nodiscard]] bool push(const T& v) {
        if (count >= capacity) return false;
        items[count++] = v;
        return true;
    }
    [[nodiscard]] bool pop(T& out) {
        if (count <= 0) return false;
        out = items[--count];
        return true;
    }
    bool empty() const { return count == 0; }
    const T& top() const { return items[count - 1]; }  // only when !empty()
};

using pila_double = BoundedStack<double>;      // evaluation values
using pila_int = BoundedStack<std::int32_t>;   // operator codes of the infix-to-postfix conversion
