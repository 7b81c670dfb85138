#pragma once
// How a part of the sprint editor reads and writes the editor's sprint: the part never keeps a
// copy of its own, so it always works on the sprint as the other parts left it.

#include "records.h"

#include <functional>

struct SprintBinding {
    std::function<records::Sprint()> get;
    std::function<void(const records::Sprint &)> set;
};
