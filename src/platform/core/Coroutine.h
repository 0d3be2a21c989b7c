#pragma once
// The coroutine library under one name, `tether::co`: the standard header, or
// the experimental one where the C++ library has only that (libc++ 13 of the
// browser toolchain).
#if __has_include(<coroutine>)
#include <coroutine>
namespace tether::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
} // namespace tether::co
#else
#include <experimental/coroutine>
namespace tether::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace tether::co
#endif
