#pragma once
// Libraries that only some runs use (sound, PNG files, fonts) are opened the first time one
// of their functions is needed instead of at start: each one the program links pulls its
// own dependencies in, and loading and relocating them all is most of a short run's start.
// The page links them in and fills the same tables from its own symbols.
//
// A table is a struct with one pointer per function, from a list macro:
//   #define FOO_FUNCTIONS(F) F(Foo_Init) F(Foo_Quit)
//   struct FooLibrary { FOO_FUNCTIONS(SCRIBBALL_LIBRARY_SLOT) };
// filled once, in the one function that hands it out, by
//   static const auto foo = OpenOnDemand<FooLibrary>("libfoo.so.1", [](FooLibrary& table) {
//     return std::vector<LibrarySymbol>{FOO_FUNCTIONS(SCRIBBALL_LIBRARY_ENTRY)};
//   });
#include <string>
#include <vector>

#define SCRIBBALL_LIBRARY_SLOT(name) decltype(&::name) name = nullptr;
#ifdef __EMSCRIPTEN__
#define SCRIBBALL_LIBRARY_ENTRY(name) \
  {#name, reinterpret_cast<void**>(&table.name), reinterpret_cast<void*>(&::name)},
#else
#define SCRIBBALL_LIBRARY_ENTRY(name) {#name, reinterpret_cast<void**>(&table.name), nullptr},
#endif

namespace engine {

struct LibrarySymbol {
  const char* name;
  void** slot;
  void* linked;  // the page's own function; null where the library is opened
};

// Opens `soname` (kept open for the life of the process) and fills every slot, or says in
// `error` which library or function is missing and leaves the slots empty.
bool OpenLibrary(const char* soname, const std::vector<LibrarySymbol>& symbols, std::string& error);

template <class Table>
struct OpenedLibrary {
  Table table;
  bool ok = false;
  std::string error;  // why it could not be opened
  const Table* get() const { return ok ? &table : nullptr; }
};

template <class Table, class Symbols>
OpenedLibrary<Table> OpenOnDemand(const char* soname, Symbols symbols) {
  OpenedLibrary<Table> opened;
  opened.ok = OpenLibrary(soname, symbols(opened.table), opened.error);
  return opened;
}

}  // namespace engine
