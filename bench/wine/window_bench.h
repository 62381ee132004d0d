#pragma once
// Shared steps of the benchmarks that time the real main window under Wine.

#include <windows.h>

#include "app/code_app.h"

// The benchmark's application object.
CCodeApp& BenchApp();

// The window reads and writes its settings: for the life of this object they
// go to a key of the benchmark's own, not the user's.
class IsolatedUserRegistry {
public:
    IsolatedUserRegistry();
    ~IsolatedUserRegistry();
    IsolatedUserRegistry(const IsolatedUserRegistry&) = delete;
    IsolatedUserRegistry& operator=(const IsolatedUserRegistry&) = delete;

private:
    HKEY m_root = nullptr;
};

// Seconds from a fixed start, at the performance counter's resolution.
double Now();
inline double Milliseconds(double since) {
    return (Now() - since) * 1000.0;
}

// Dispatches everything waiting, as the program's loop would.
void Pump();
