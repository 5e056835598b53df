// Forced into every source of the browser build: what its C++ library lacks of C++20, on the
// compiler's builtins.
#pragma once

#include <bit>
#include <type_traits>

#if defined(_LIBCPP_VERSION) && !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

// Three-way comparison of vectors of integers (the library has only the two-way operators).
#include <compare>
#include <vector>
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 16000
namespace std {
template <class T, class A>
requires is_integral_v<T> strong_ordering operator<=>(const vector<T, A>& a, const vector<T, A>& b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return a[i] < b[i] ? strong_ordering::less : strong_ordering::greater;
    return a.size() <=> b.size();
}
}  // namespace std
#endif
