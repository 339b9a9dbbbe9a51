#pragma once
// The rush building, for the code that only needs to know whether a unit is one (the feature help).
#include "social/rush/rush.h"
