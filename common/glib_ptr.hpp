// Ownership of GObject references and GLib allocations, visible at each call:
// take_ref adopts a reference the caller was given, make_ref adds one.
#pragma once

#include <glib-object.h>

#include <memory>

namespace pimola {

struct ObjectUnref {
  void operator()(void* objet) const noexcept {
    if (objet) g_object_unref(objet);
  }
};

template <typename T>
using RefPtr = std::unique_ptr<T, ObjectUnref>;

template <typename T>
RefPtr<T> take_ref(T* objet) noexcept {
  return RefPtr<T>(objet);
}

template <typename T>
RefPtr<T> make_ref(T* objet) noexcept {
  if (objet) g_object_ref(objet);
  return RefPtr<T>(objet);
}

struct GFreeDeleter {
  void operator()(void* p) const noexcept { g_free(p); }
};
using GCharPtr = std::unique_ptr<char, GFreeDeleter>;

struct GErrorDeleter {
  void operator()(GError* e) const noexcept {
    if (e) g_error_free(e);
  }
};
using GErrorPtr = std::unique_ptr<GError, GErrorDeleter>;

struct GBytesUnref {
  void operator()(GBytes* b) const noexcept {
    if (b) g_bytes_unref(b);
  }
};
using GBytesPtr = std::unique_ptr<GBytes, GBytesUnref>;

}  // namespace pimola
