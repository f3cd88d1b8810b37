// SPDX-License-Identifier: MIT
// How searches end where they cannot succeed: ends that are no bracket, objectives that give no
// number, values that go flat, and objectives that stop the search.
#include "golden_section_min.h"

#include <gtest/gtest.h>
