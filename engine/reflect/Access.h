#pragma once
// The light part of reflection a class header needs: REFLECTED(Class) in the
// class body lets the class's registration (REFLECT_CLASS in its .cpp) name
// its private fields and methods.
namespace engine::reflect {

struct Registration;

// Specialised by REFLECT_CLASS / REFLECT_RECORD for each registered type.
template <class T>
struct Access {
  static const Registration registration;
};

}  // namespace engine::reflect

// Grants every registration access; the argument names the class for readers.
#define REFLECTED(...) template <class> friend struct ::engine::reflect::Access
