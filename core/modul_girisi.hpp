#pragma once
// Marks the one entry function of a module that the program loads at run time.

#if defined(_WIN32)
#define DORVELIN_MODUL_GIRISI extern "C" __declspec(dllexport)
#else
#define DORVELIN_MODUL_GIRISI extern "C" __attribute__((visibility("default")))
#endif
