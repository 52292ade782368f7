#pragma once

// The calls of a shared library loaded while the program runs, so that a machine without
// it still starts the game: a table of function pointers, each found by its own name.

#include <dlfcn.h>

// Within a find: fills field name of calls from library; complete stays true while each
// call is found.
#define VORN_FIND_CALL(name)                                                                       \
    calls.name = reinterpret_cast<decltype(calls.name)>(dlsym(library, #name));                    \
    complete = complete && calls.name;

// The find that loadCalls takes for a table of the calls that list names: list(X) gives
// X(name) for each.
#define VORN_FIND_CALLS(list)                                                                      \
    [](void* library, auto& calls) {                                                               \
        bool complete = true;                                                                      \
        list(VORN_FIND_CALL) return complete;                                                      \
    }

// Opens the library of that name and fills a table by find(library, table), false where a
// call is missing; calls gets the table only when every call was found.
template <typename Calls, typename Find> bool loadCalls(const char* name, Calls& calls, Find find) {
    void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!library) return false;
    Calls found;
    if (!find(library, found)) {
        dlclose(library);
        return false;
    }
    calls = found;
    return true;
}
